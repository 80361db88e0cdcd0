#pragma once
// A session bus of the test's own (dbus-run-session): the program, the test
// and a screen reader meet on it, and at-spi2-core's accessibility bus is
// started on it when the first of them asks for it. Ended with the object.

#include "child_process.h"

#include <memory>
#include <string>

namespace mgx::e2e {

class PrivateBus {
public:
    // scratch: a name for the bus's files in a folder that exists. An empty
    // address() when the bus did not come up.
    explicit PrivateBus(const std::string& scratch);

    const std::string& address() const { return address_; }

private:
    std::unique_ptr<ChildProcess> process_;
    std::string address_;
};

} // namespace mgx::e2e
