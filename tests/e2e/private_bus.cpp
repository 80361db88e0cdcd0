#include "private_bus.h"

#include <cstdio>
#include <fstream>

namespace mgx::e2e {

PrivateBus::PrivateBus(const std::string& scratch)
{
    // The address is written whole, then renamed: never read half written.
    const std::string addressFile = scratch + "-address";
    std::remove(addressFile.c_str());
    SpawnOptions options;
    options.argv = {"dbus-run-session", "--", "sh", "-c",
                    "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" + addressFile + ".part' && mv '" + addressFile +
                        ".part' '" + addressFile + "' && exec sleep 3600"};
    options.outputFile = scratch + ".out";
    process_ = std::make_unique<ChildProcess>(options);
    waitUntil(
        [&] {
            std::ifstream in(addressFile);
            return static_cast<bool>(std::getline(in, address_)) && !address_.empty();
        },
        15000ms);
}

} // namespace mgx::e2e
