#include "ribbon_hover.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace mgx {

namespace {

// The pointer over window, in its client coordinates; nothing when it is
// not over one of the program's windows. Asked of GTK for the window itself:
// under Wayland there is no pointer position on the screen to ask for, only
// one over a surface of the program.
bool pointerOver(wxWindow* window, wxPoint& at)
{
    GdkWindow* own = window->GTKGetDrawingWindow();
    GdkDisplay* display = gdk_display_get_default();
    if (!own || !display)
        return false;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    if (!pointer)
        return false;
    int x = 0, y = 0;
    if (!gdk_device_get_window_at_position(pointer, &x, &y))
        return false;
    gdk_window_get_device_position(own, pointer, &x, &y, nullptr);
    at = wxPoint(x, y);
    return true;
}

} // namespace

void refreshPointerHover(wxWindow* window)
{
    wxPoint at(-1, -1);
    const bool over = window->IsShownOnScreen() && pointerOver(window, at) && window->GetClientRect().Contains(at);
    wxMouseEvent event(over ? wxEVT_MOTION : wxEVT_LEAVE_WINDOW);
    event.SetPosition(at);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace mgx
