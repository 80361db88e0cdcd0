#include "private_bus.h"

#include <cstdio>
#include <sys/stat.h>
#include <fstream>

namespace mgx::e2e {

PrivateBus::PrivateBus(const std::string& scratch)
{
    // The addresses are written whole, then renamed: never read half written.
    // The accessibility bus puts its socket in the runtime folder, at a fixed
    // name: one folder of its own, or the bus of the next test program that
    // shares the folder takes its place. And it knows no X display, so that
    // nothing of it lands on a display another test uses.
    const std::string addressFile = scratch + "-address";
    std::remove(addressFile.c_str());
    const std::string runtime = scratch + "-runtime";
    mkdir(runtime.c_str(), 0700);
    SpawnOptions options;
    options.argv = {"/usr/bin/env", "-u", "DISPLAY", "XDG_RUNTIME_DIR=" + runtime, "dbus-run-session", "--", "sh", "-c",
                    "{ echo \"$DBUS_SESSION_BUS_ADDRESS\"; dbus-send --session --print-reply=literal "
                    "--dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' '; } > '" +
                        addressFile + ".part' && mv '" + addressFile + ".part' '" + addressFile +
                        "' && exec sleep 3600"};
    options.outputFile = scratch + ".out";
    process_ = std::make_unique<ChildProcess>(options);
    waitUntil(
        [&] {
            std::ifstream in(addressFile);
            return static_cast<bool>(std::getline(in, address_)) && !address_.empty() &&
                   std::getline(in, accessibilityAddress_);
        },
        15000ms);
}

} // namespace mgx::e2e
