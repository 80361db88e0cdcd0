#include "desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace mgx::e2e {

namespace {

std::vector<WindowId> parseIds(const std::string& text)
{
    std::vector<WindowId> ids;
    std::istringstream in(text);
    WindowId id;
    while (in >> id)
        ids.push_back(id);
    return ids;
}

std::string hex(WindowId window)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", window);
    return buffer;
}

// The code points of UTF-8 text.
std::vector<unsigned> codePoints(const std::string& text)
{
    std::vector<unsigned> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        unsigned point = length == 1 ? c : c & (0x3f >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        points.push_back(point);
        i += length;
    }
    return points;
}

// X's keysym for a character: Latin-1's are their code points, the others
// Unicode keysyms.
KeySym keysymOf(unsigned point)
{
    return point < 0x100 ? point : 0x01000000 | point;
}

} // namespace

CommandResult Desktop::run(const std::vector<std::string>& argv) const
{
    return runCommand(argv, {{"DISPLAY", display_}}, 30000ms);
}

std::vector<WindowId> Desktop::visibleWindowsOf(pid_t pid) const
{
    return parseIds(run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}).out);
}

std::vector<WindowId> Desktop::visibleWindowsTitled(const std::string& title) const
{
    std::vector<WindowId> out;
    // xdotool takes a regular expression: compare the titles exactly here.
    for (WindowId id : parseIds(run({"xdotool", "search", "--onlyvisible", "--name", "."}).out))
        if (this->title(id) == title)
            out.push_back(id);
    return out;
}

std::optional<Geometry> Desktop::geometry(WindowId window) const
{
    const CommandResult r = run({"xwininfo", "-id", hex(window)});
    if (!r.ok())
        return std::nullopt;
    Geometry g;
    int found = 0;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        int value;
        if (std::sscanf(line.c_str(), " Absolute upper-left X: %d", &value) == 1)
            g.x = value, ++found;
        else if (std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &value) == 1)
            g.y = value, ++found;
        else if (std::sscanf(line.c_str(), " Width: %d", &value) == 1)
            g.width = value, ++found;
        else if (std::sscanf(line.c_str(), " Height: %d", &value) == 1)
            g.height = value, ++found;
    }
    if (found != 4)
        return std::nullopt;
    return g;
}

std::string Desktop::title(WindowId window) const
{
    std::string name = run({"xdotool", "getwindowname", std::to_string(window)}).out;
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

std::string Desktop::tree() const
{
    return run({"xwininfo", "-root", "-tree"}).out;
}

bool Desktop::focus(WindowId window) const
{
    // The window manager gives a new window the focus, but the tests also
    // send keys to windows that already had it and lost it to another.
    return run({"xdotool", "windowfocus", "--sync", std::to_string(window)}).ok();
}

bool Desktop::close(WindowId window) const
{
    Display* display = XOpenDisplay(display_.c_str());
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0;
}

bool Desktop::key(const std::string& keys) const
{
    return run({"xdotool", "key", "--clearmodifiers", keys}).ok();
}

bool Desktop::type(const std::string& text) const
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return run({"xdotool", "type", "--delay", "25", text}).ok();
    // xdotool types a character the layout lacks by binding it to a spare
    // key and taking the binding back a moment later: a program busy at that
    // moment reads the key after, as something else or nothing. Each such
    // character gets a key of its own here, for the rest of the session.
    Display* x = XOpenDisplay(display_.c_str());
    if (!x)
        return false;
    int first = 0, last = 0, width = 0;
    XDisplayKeycodes(x, &first, &last);
    KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &width);
    const auto symbolAt = [&](int code, int level) { return map[(code - first) * width + level]; };
    bool ok = map && width >= 2;
    std::vector<KeyCode> keys;
    for (const unsigned point : codePoints(text)) {
        if (!ok)
            break;
        const KeySym wanted = keysymOf(point);
        int code = first;
        while (code <= last && symbolAt(code, 0) != wanted)
            ++code;
        if (code > last) {
            // A key bound to nothing takes it, at its first two levels.
            code = first;
            const auto unbound = [&](int c) {
                for (int level = 0; level < width; ++level)
                    if (symbolAt(c, level) != NoSymbol)
                        return false;
                return true;
            };
            while (code <= last && !unbound(code))
                ++code;
            if (code > last) {
                ok = false;
                break;
            }
            KeySym both[2] = {wanted, wanted};
            XChangeKeyboardMapping(x, code, 2, both, 1);
            map[(code - first) * width] = wanted;
            map[(code - first) * width + 1] = wanted;
        }
        keys.push_back(static_cast<KeyCode>(code));
    }
    XSync(x, False);
    for (const KeyCode key : keys) {
        if (!ok)
            break;
        ok = XTestFakeKeyEvent(x, key, True, CurrentTime) && XTestFakeKeyEvent(x, key, False, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (map)
        XFree(map);
    XCloseDisplay(x);
    return ok;
}

bool Desktop::click(int x, int y) const
{
    // The pointer moves first and the click follows once the toolkit has seen
    // it arrive (the ribbon tracks the hovered button).
    return run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.15", "click", "1"}).ok();
}

bool Desktop::movePointer(int x, int y) const
{
    return run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}).ok();
}

bool Desktop::clickIn(WindowId window, int x, int y) const
{
    const std::optional<Geometry> g = geometry(window);
    return g && click(g->x + x, g->y + y);
}

bool Desktop::contextClickIn(WindowId window, int x, int y) const
{
    const std::optional<Geometry> g = geometry(window);
    return g && contextClick(g->x + x, g->y + y);
}

bool Desktop::contextClick(int x, int y) const
{
    return run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.15", "click", "3"}).ok();
}

bool Desktop::screenshot(WindowId window, const std::string& pngPath) const
{
    return run({"import", "-window", hex(window), pngPath}).ok();
}

bool Desktop::screenshotRoot(const std::string& pngPath) const
{
    return run({"import", "-window", "root", pngPath}).ok();
}

} // namespace mgx::e2e
