#pragma once
// Orca listening on a session bus of the test's own, for a shell started on
// the same buses (shellEnvironment()). What it logged is kept beside the
// screenshots when it stops (keptLog()), for a person to read.

#include "child_process.h"
#include "private_bus.h"
#include "screen_reader.h"

#include <memory>
#include <string>

namespace mgx::e2e {

class DemoInstall;

class ListeningOrca {
public:
    // The bus and Orca in the install's scratch folder under `name`; a fatal
    // failure of the test when either does not come up.
    void start(const DemoInstall& install, const std::string& name);
    // Keeps Orca's log, then ends Orca and the bus. Nothing when not started.
    void stop();

    ScreenReader* reader() const { return reader_.get(); }
    // The buses, with the toolkit's accessibility bridge on.
    Environment shellEnvironment() const;
    // <build>/e2e-screens/<suite>.<test>-orca.log
    static std::string keptLog();

private:
    std::unique_ptr<PrivateBus> bus_;
    std::unique_ptr<ScreenReader> reader_;
};

} // namespace mgx::e2e
