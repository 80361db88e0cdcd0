#include "weston.h"

#include "file_access.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace mgx::e2e {

namespace {

// Whether something accepts connections on the socket at path.
bool answers(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

Weston::Weston(const std::string& display, const std::string& scratch)
{
    runtime_ = scratch + "/weston-runtime";
    const std::string& runtime = runtime_;
    ::mkdir(runtime.c_str(), 0700);
    socket_ = runtime + "/wayland-mgx";
    logFile_ = scratch + "/weston.log";
    // No animations, no screen lock, no idle blanking: what the tests see is
    // the windows as they are.
    const std::string config = scratch + "/weston.ini";
    std::ofstream(config) << "[core]\nidle-time=0\n"
                             "[shell]\nlocking=false\nanimation=none\nstartup-animation=none\n"
                             "close-animation=none\nfocus-animation=none\n";
    SpawnOptions options;
    // --debug lets weston-debug read the scene graph (where each window is).
    // The output as large as the screen, its window full-screen over it.
    options.argv = {"weston",
                    "--backend=x11-backend.so",
                    "--socket=wayland-mgx",
                    "--fullscreen",
                    "--width=" + std::to_string(width),
                    "--height=" + std::to_string(height),
                    "--use-pixman",
                    "--debug",
                    "--config=" + config,
                    "--log=" + logFile_};
    options.environment = {{"DISPLAY", display}, {"XDG_RUNTIME_DIR", runtime}};
    options.outputFile = scratch + "/weston.out";
    process_ = std::make_unique<ChildProcess>(options);
    const bool ready = waitUntil([&] { return answers(socket_); }, 30000ms, 50ms);
    if (!ready)
        throw std::runtime_error("weston did not start (is it installed?)\n" + log());
    // The desktop shell's panel and background come a moment after the socket.
    const bool shell = waitUntil([&] { return log().find("launching '") != std::string::npos; }, 10000ms, 50ms);
    if (!shell)
        throw std::runtime_error("weston's shell did not start\n" + log());
    alignPointer(Desktop(display));
}

void Weston::alignPointer(const Desktop& desktop) const
{
    // The output's X window, full-screen: only then does all of the X
    // pointer's motion reach the compositor. (xdotool's search by name does
    // not see it: its title is in _NET_WM_NAME only.)
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "+0+0";
    const bool covering = waitUntil(
        [&] {
            std::istringstream tree(desktop.tree());
            for (std::string line; std::getline(tree, line);)
                if (line.find("\"Weston Compositor - screen0\"") != std::string::npos &&
                    line.find(" " + size + " ") != std::string::npos)
                    return true;
            return false;
        },
        10000ms, 50ms);
    if (!covering)
        throw std::runtime_error("weston's output does not cover the screen\n" + desktop.tree());
    // The X11 back end moves its pointer by the X pointer's steps and learns
    // where the X pointer is only when it enters the window. The window came
    // up under the pointer, so the two start apart (weston's at the output's
    // corner, the X one in the middle of the screen), and every step that
    // weston stops at its output's edge moves them further apart: clicks
    // would land off their mark. A sweep to the far corner and back to the
    // origin takes weston's pointer against its own edge, there where the X
    // one is; from then on they move as one.
    const int cx = width / 2, cy = height / 2;
    if (!desktop.movePointer(width - 1, height - 1) || !desktop.movePointer(0, 0) || !desktop.movePointer(cx, cy))
        throw std::runtime_error("xdotool could not move the pointer");
    // The shell's background then shows its cursor at the pointer: the
    // cursor's picture holds the pointer's spot, near its top-left corner.
    const auto atCentre = [&](const WaylandView& v) {
        const Geometry& g = v.geometry;
        return v.role == "wl_pointer-cursor" && g.x <= cx && g.y <= cy && g.x + g.width > cx &&
               g.y + g.height > cy && g.x > cx - 32 && g.y > cy - 32;
    };
    const bool together = waitUntil(
        [&] {
            const std::vector<WaylandView> shown = views();
            return std::any_of(shown.begin(), shown.end(), atCentre);
        },
        10000ms, 100ms);
    if (!together) {
        std::string shown;
        for (const WaylandView& v : views())
            shown += v.role + " " + v.description + " at " + std::to_string(v.geometry.x) + "," +
                     std::to_string(v.geometry.y) + "\n";
        throw std::runtime_error("weston's pointer is not where the X pointer is (" + std::to_string(cx) + "," +
                                 std::to_string(cy) + ")\n" + shown);
    }
}

Weston::~Weston() = default; // ChildProcess ends it

Environment Weston::environment() const
{
    // As in a desktop session: the compositor's socket by its name in the
    // runtime folder the clients share (WebKit's sandbox gives the web
    // process that socket, and only when named so). DISPLAY is left out so
    // that nothing falls back to X11 unnoticed.
    return {{"GDK_BACKEND", "wayland"}, {"WAYLAND_DISPLAY", "wayland-mgx"}, {"XDG_RUNTIME_DIR", runtime_},
            {"DISPLAY", ""}};
}

std::string Weston::log() const
{
    const std::string text = readAll(logFile_);
    return text.empty() ? std::string("(no weston log)") : text;
}

std::vector<WaylandView> Weston::views() const
{
    std::vector<WaylandView> found;
    const CommandResult dump = runCommand({"weston-debug", "scene-graph"},
                                          {{"WAYLAND_DISPLAY", socket_}, {"XDG_RUNTIME_DIR", "/nonexistent"}}, 10000ms);
    // View 0 (role xdg_toplevel, PID 20008, surface ID 3, top-level window 'x' of y, 0x5...):
    //         position: (273, 400) -> (523, 650)
    static const std::regex view(R"(View \d+ \(role ([^,]*), PID (\d+), surface ID \d+, (.*), 0x[0-9a-f]+\):)");
    static const std::regex position(R"(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
    std::istringstream lines(dump.out);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, match, view)) {
            found.push_back({match[1], std::stol(match[2]), match[3], {}});
        } else if (!found.empty() && std::regex_search(line, match, position)) {
            Geometry& g = found.back().geometry;
            g.x = std::stoi(match[1]);
            g.y = std::stoi(match[2]);
            g.width = std::stoi(match[3]) - g.x;
            g.height = std::stoi(match[4]) - g.y;
        }
    }
    return found;
}

std::vector<WaylandView> Weston::viewsOf(long pid, const std::string& role) const
{
    std::vector<WaylandView> found;
    for (const WaylandView& v : views())
        if (v.pid == pid && v.role == role)
            found.push_back(v);
    return found;
}

} // namespace mgx::e2e
