#pragma once
// A session bus of the test's own (dbus-run-session): the program, the test
// and a screen reader meet on it, with at-spi2-core's accessibility bus
// started from it. Ended with the object.
//
// Every client is given the accessibility bus's address (AT_SPI_BUS_ADDRESS):
// otherwise AT-SPI looks first at the X display's root window, where the bus
// of another test program (or a dead one) may be named.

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
    // The accessibility bus (AT_SPI_BUS_ADDRESS); empty when it did not start.
    const std::string& accessibilityAddress() const { return accessibilityAddress_; }

private:
    std::unique_ptr<ChildProcess> process_;
    std::string address_;
    std::string accessibilityAddress_;
};

} // namespace mgx::e2e
