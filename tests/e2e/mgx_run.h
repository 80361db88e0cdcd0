#pragma once
// One run of the real mgx program of an installation, started as a user of
// its own (UserProfile) on the session's X server, and watched from outside.
// Stopping it ends the program, what it started in its process group, and the
// servers its settings name (when they run from the installation).

#include "child_process.h"
#include "desktop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mgx::e2e {

class DemoInstall;
class UserProfile;

class MgxRun {
public:
    // launcher: a program that runs the shell as its own child (its command
    // line, the shell's path and arguments follow), for example strace; pid()
    // is then the launcher's. environment: variables set on top of the
    // profile's (a desktop's LANG, for instance).
    MgxRun(const DemoInstall& install, const UserProfile& profile, std::vector<std::string> arguments = {},
           std::vector<std::string> launcher = {}, const Environment& environment = {});
    ~MgxRun();
    MgxRun(const MgxRun&) = delete;
    MgxRun& operator=(const MgxRun&) = delete;

    pid_t pid() const { return child_->pid(); }
    bool running() { return child_->running(); }
    bool waitExit(Millis limit) { return child_->waitExit(limit); }
    std::optional<int> waitStatus() const { return child_->waitStatus(); }

    // The main window: the first large window of the program that is mapped.
    std::optional<WindowId> waitForFrame(Millis limit = 90000ms);
    WindowId frame() const { return frame_; }
    // A mapped window of the program other than those given (a dialog); the
    // start-up window is never taken for one.
    std::optional<WindowId> waitForWindowOtherThan(const std::vector<WindowId>& known, Millis limit = 30000ms);
    // The small window start-up shows while it waits, titled with the
    // application's name.
    std::optional<WindowId> waitForStartupWindow(Millis limit);
    bool isStartupWindow(WindowId window) const;
    std::vector<WindowId> visibleWindows() const;

    // The file that receives its standard output and error.
    const std::string& outputFile() const { return outputFile_; }
    // Its output and the display's windows, for failure messages.
    std::string describe() const;

    void stop();

private:
    const DemoInstall& install_;
    const UserProfile& profile_;
    std::string outputFile_;
    std::unique_ptr<ChildProcess> child_;
    WindowId frame_ = 0;
};

} // namespace mgx::e2e
