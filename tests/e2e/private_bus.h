#pragma once
// A session bus of the test's own (dbus-run-session): the program, the test
// and a screen reader meet on it, with at-spi2-core's accessibility bus,
// which its launcher starts on it (asked for here, so that it is up before
// anyone comes). Ended with the object.
//
// The launcher names its bus's socket after the user's runtime folder and
// the display ("$XDG_RUNTIME_DIR/at-spi/bus_N"), and writes the address on
// the display's root window: two buses of the same folder and display share
// one socket path, and the one that ends last removes the other's socket.
// Each bus here has a runtime folder of its own and the test's display, and
// whoever joins it is given its accessibility bus's address outright
// (environment()), not left to find one on the root window.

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
    // The accessibility bus's address, empty when its launcher did not answer.
    const std::string& accessibilityAddress() const { return accessibilityAddress_; }
    // DBUS_SESSION_BUS_ADDRESS and AT_SPI_BUS_ADDRESS of a process on this bus.
    Environment environment() const;

private:
    std::unique_ptr<ChildProcess> process_;
    std::string address_;
    std::string accessibilityAddress_;
};

// The accessibility bus's address that the launcher on the session bus at
// busAddress gives, started by the question if need be; empty when none
// answered within limit.
std::string accessibilityBusOf(const std::string& busAddress, Millis limit = 15000ms);

} // namespace mgx::e2e
