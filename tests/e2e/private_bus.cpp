#include "private_bus.h"

#include "session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace mgx::e2e {

std::string accessibilityBusOf(const std::string& busAddress, Millis limit)
{
    const CommandResult reply =
        runCommand({"dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"},
                   {{"DBUS_SESSION_BUS_ADDRESS", busAddress}}, limit);
    if (!reply.ok())
        return "";
    const size_t start = reply.out.find_first_not_of(" \t\n");
    const size_t end = reply.out.find_last_not_of(" \t\n");
    return start == std::string::npos ? "" : reply.out.substr(start, end + 1 - start);
}

PrivateBus::PrivateBus(const std::string& scratch)
{
    // The address is written whole, then renamed: never read half written.
    const std::string addressFile = scratch + "-address";
    std::remove(addressFile.c_str());
    const std::string runtime = scratch + "-runtime";
    mkdir(runtime.c_str(), 0700);
    SpawnOptions options;
    // The bus lasts as long as this test program, even one that crashed and
    // never ended it: dbus-run-session ends its bus when the shell ends.
    options.argv = {"dbus-run-session", "--", "sh", "-c",
                    "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" + addressFile + ".part' && mv '" + addressFile +
                        ".part' '" + addressFile + "' && while kill -0 " + std::to_string(getpid()) +
                        " 2>/dev/null; do sleep 1; done"};
    // What the bus starts (the accessibility bus, its registry) inherits these.
    options.environment = {{"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", Session::desktop().display()}};
    options.outputFile = scratch + ".out";
    process_ = std::make_unique<ChildProcess>(options);
    waitUntil(
        [&] {
            std::ifstream in(addressFile);
            return static_cast<bool>(std::getline(in, address_)) && !address_.empty();
        },
        15000ms);
    if (!address_.empty())
        accessibilityAddress_ = accessibilityBusOf(address_);
}

Environment PrivateBus::environment() const
{
    return {{"DBUS_SESSION_BUS_ADDRESS", address_}, {"AT_SPI_BUS_ADDRESS", accessibilityAddress_}};
}

} // namespace mgx::e2e
