/*
 * Sends a window a synthetic motion event at the pointer's current position, or a leave event when
 * it is hidden or the pointer is outside its client area.
 */
#include "ribbon_hover.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace mgx {

void refreshPointerHover(wxWindow* window)
{
    const wxPoint at = window->ScreenToClient(wxGetMousePosition());
    const bool over = window->IsShownOnScreen() && window->GetClientRect().Contains(at);
    wxMouseEvent event(over ? wxEVT_MOTION : wxEVT_LEAVE_WINDOW);
    event.SetPosition(at);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace mgx
