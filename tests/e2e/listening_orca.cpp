/*
 * Brings up a private session bus, then a screen reader that is given its address, and takes them
 * down in reverse. The shell's environment is read from that bus, so ask for it only between start
 * and stop.
 */
#include "listening_orca.h"

#include "demo_install.h"
#include "session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace mgx::e2e {

void ListeningOrca::start(const DemoInstall& install, const std::string& name)
{
    bus_ = std::make_unique<PrivateBus>(install.scratch(name + "-bus"));
    // A failed ASSERT only returns from this function; the caller must check for it before going
    // on.
    ASSERT_FALSE(bus_->address().empty()) << "no session bus";
    ASSERT_FALSE(bus_->accessibilityAddress().empty()) << "no accessibility bus";
    ASSERT_EQ(access("/usr/bin/orca", X_OK), 0) << "Orca is not installed (scripts/setup installs it)";
    reader_ = std::make_unique<ScreenReader>(install.scratch(name), bus_->address());
    ASSERT_TRUE(reader_->ready()) << "Orca did not start; its log: " << keptLog();
}

void ListeningOrca::stop()
{
    // Also true when Orca never became ready, so a failed start keeps its log too.
    if (reader_) {
        std::ifstream in(reader_->logPath(), std::ios::binary);
        std::ofstream(keptLog(), std::ios::binary) << in.rdbuf();
    }
    reader_.reset();
    bus_.reset();
}

Environment ListeningOrca::shellEnvironment() const
{
    Environment environment = bus_->environment();
    environment["NO_AT_BRIDGE"] = "0";
    return environment;
}

std::string ListeningOrca::keptLog()
{
    // The path must end in a three-letter extension, as its last four characters are swapped.
    std::string path = Session::screenshotPath("orca");
    return path.replace(path.size() - 4, 4, ".log");
}

} // namespace mgx::e2e
