#pragma once
// A window manager (openbox) on the test's X server, as on a desktop: it
// maximises the windows that ask for it, places dialogs over their parent,
// gives the keyboard focus to new windows and back to the main window when a
// dialog goes, and keeps the work area in _NET_WORKAREA. Without one, Xvfb
// maps every window where it asks to be and leaves the focus to the pointer.

#include "child_process.h"
#include "desktop.h"

#include <memory>
#include <optional>
#include <string>

namespace mgx::e2e {

class WindowManager {
public:
    // Starts it and waits until it manages the screen; throws
    // std::runtime_error when it does not. scratch: a folder for its files.
    WindowManager(const std::string& display, const std::string& scratch);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    pid_t pid() const { return process_->pid(); }

private:
    std::unique_ptr<ChildProcess> process_;
};

// What the window manager says of windows (EWMH properties).
// The root window's _NET_WORKAREA of the first desktop.
std::optional<Geometry> workArea(const std::string& display);
// Whether _NET_WM_STATE holds both maximised states.
bool isMaximized(const std::string& display, WindowId window);
// _NET_ACTIVE_WINDOW of the root window (0 when none).
WindowId activeWindow(const std::string& display);

} // namespace mgx::e2e
