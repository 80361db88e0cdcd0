#pragma once
// The windows of an X display seen and driven from outside, through the
// usual X tools: xdotool (windows, keys, pointer), xwininfo and ImageMagick's
// import (screenshots).

#include "child_process.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace mgx::e2e {

using WindowId = unsigned long;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class Desktop {
public:
    explicit Desktop(std::string display) : display_(std::move(display)) {}

    const std::string& display() const { return display_; }

    // Mapped top-level windows of a process (by _NET_WM_PID).
    std::vector<WindowId> visibleWindowsOf(pid_t pid) const;
    // Mapped windows whose title is exactly `title`.
    std::vector<WindowId> visibleWindowsTitled(const std::string& title) const;
    std::optional<Geometry> geometry(WindowId window) const;
    std::string title(WindowId window) const;
    // The window tree of the whole display, for failure messages.
    std::string tree() const;

    bool focus(WindowId window) const;
    // Asks the window to close, as a window manager's close button does
    // (WM_DELETE_WINDOW); xdotool can only destroy it.
    bool close(WindowId window) const;
    bool key(const std::string& keys) const; // xdotool key names, e.g. "ctrl+shift+w"
    bool type(const std::string& text) const;
    bool click(int x, int y) const;          // screen coordinates
    bool movePointer(int x, int y) const;    // screen coordinates
    bool clickIn(WindowId window, int x, int y) const; // coordinates inside the window
    bool contextClickIn(WindowId window, int x, int y) const; // the right button
    bool contextClick(int x, int y) const;                    // the right button, screen coordinates

    bool screenshot(WindowId window, const std::string& pngPath) const;
    bool screenshotRoot(const std::string& pngPath) const;

private:
    CommandResult run(const std::vector<std::string>& argv) const;

    std::string display_;
};

} // namespace mgx::e2e
