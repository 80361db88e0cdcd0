/*
 * Runs openbox as a child process on a given X display and reads back what it publishes in window
 * properties. The constructor returns only once those properties show that the screen is managed.
 * Each query opens and closes its own display connection, so no X state is kept between calls, and
 * a display that cannot be opened reads like a missing property.
 */
#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace mgx::e2e {

namespace {

// The values of a 32-bit property of a window, empty when it has none.
std::vector<unsigned long> property(const std::string& displayName, WindowId window, const char* name,
                                    Atom type)
{
    std::vector<unsigned long> values;
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return values;
    // Window 0 stands for the root window, which is how the callers read desktop-wide properties.
    if (window == 0)
        window = DefaultRootWindow(display);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, but with format 0, so the format check keeps values
    // empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return values;
}

std::vector<unsigned long> atoms(const std::string& displayName, std::initializer_list<const char*> names)
{
    std::vector<unsigned long> out;
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return out;
    // False makes the server create an unknown atom, so an open display gives one value per name.
    // Atom numbers belong to the server, not the connection, so they can be compared with those
    // property() read.
    for (const char* name : names)
        out.push_back(XInternAtom(display, name, False));
    XCloseDisplay(display);
    return out;
}

} // namespace

WindowManager::WindowManager(const std::string& display, const std::string& scratch)
{
    SpawnOptions options;
    // Debian's own configuration, not one of the user running the tests:
    // click to focus, new windows focused, dialogs over their parent.
    options.argv = {"openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"};
    options.environment = {{"DISPLAY", display},
                           {"HOME", scratch},
                           {"XDG_CONFIG_HOME", scratch + "/config"},
                           {"XDG_CACHE_HOME", scratch + "/cache"},
                           {"XDG_DATA_HOME", scratch + "/data"}};
    options.outputFile = scratch + "/openbox.out";
    process_ = std::make_unique<ChildProcess>(options);
    // It manages the screen once it names its check window on the root.
    const bool managing = waitUntil(
        [&] {
            return !property(display, 0, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty() &&
                   workArea(display).has_value();
        },
        20000ms, 50ms);
    // Throwing here skips the destructor of WindowManager, but process_ is already built and is
    // still destroyed.
    if (!managing)
        throw std::runtime_error("openbox did not start (is it installed?)");
}

WindowManager::~WindowManager() = default; // ChildProcess ends it

std::optional<Geometry> workArea(const std::string& display)
{
    const std::vector<unsigned long> values = property(display, 0, "_NET_WORKAREA", XA_CARDINAL);
    // The property holds four numbers per desktop: with eight values for two desktops, only the
    // first four make the Geometry.
    if (values.size() < 4)
        return std::nullopt;
    return Geometry{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                    static_cast<int>(values[3])};
}

bool isMaximized(const std::string& display, WindowId window)
{
    const std::vector<unsigned long> state = property(display, window, "_NET_WM_STATE", XA_ATOM);
    const std::vector<unsigned long> wanted =
        atoms(display, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
    for (unsigned long atom : wanted)
        if (std::find(state.begin(), state.end(), atom) == state.end())
            return false;
    // If atoms() could not open the display, wanted is empty and the loop checks nothing; the size
    // test then gives false.
    return wanted.size() == 2;
}

WindowId activeWindow(const std::string& display)
{
    const std::vector<unsigned long> values = property(display, 0, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return values.empty() ? 0 : values[0];
}

} // namespace mgx::e2e
