#pragma once
// A Wayland compositor (Debian's weston) on the test's X server: its X11
// back end shows the compositor's one output as a full-screen X window, so
// that its pictures are taken as screenshots of the X screen and xdotool's
// keys and clicks reach the Wayland client under them (its pointer is
// brought to the X pointer at start, see alignPointer). The program is then
// run as a Wayland client (GDK_BACKEND=wayland) with environment().

#include "child_process.h"
#include "desktop.h"

#include <memory>
#include <string>
#include <vector>

namespace mgx::e2e {

// A surface on the compositor's output, as its scene graph tells it.
struct WaylandView {
    std::string role;        // "xdg_toplevel", "xdg_popup", ...
    long pid = 0;            // of the client
    std::string description; // "top-level window 'title' of app-id", ...
    Geometry geometry;       // on the output, shadows included
};

class Weston {
public:
    // Starts it on display and waits until its socket answers and its
    // output covers the screen; throws std::runtime_error when it does not.
    // scratch: a folder for its runtime files and log.
    Weston(const std::string& display, const std::string& scratch);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    pid_t pid() const { return process_->pid(); }
    // What a client needs to find the compositor (its socket by name, in its
    // runtime folder).
    Environment environment() const;
    // Its log, for failure messages.
    std::string log() const;
    // The surfaces shown now (through weston-debug's scene graph).
    std::vector<WaylandView> views() const;
    // Those of one client with the given role.
    std::vector<WaylandView> viewsOf(long pid, const std::string& role) const;
    // The output's size.
    static constexpr int width = 1280;
    static constexpr int height = 800;

private:
    // Brings the compositor's pointer to where the X pointer is, so that
    // xdotool's clicks land where they are aimed.
    void alignPointer(const Desktop& desktop) const;

    std::string runtime_;
    std::string socket_;
    std::string logFile_;
    std::unique_ptr<ChildProcess> process_;
};

} // namespace mgx::e2e
