#include "paint_under_views.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <algorithm>

namespace mgx {

bool coveredByViews(const wxRegion& update, const std::vector<wxRect>& views)
{
    if (update.IsEmpty() || views.empty())
        return false;
    // A region lies inside a rectangle when its bounds do: the usual case
    // (one view, a redraw inside it) is told without a region made.
    const wxRect bounds = update.GetBox();
    for (const wxRect& view : views)
        if (view.Contains(bounds))
            return true;
    if (views.size() == 1)
        return false;
    wxRegion left(update);
    for (const wxRect& view : views)
        left.Subtract(view);
    return left.IsEmpty();
}

namespace {

std::vector<wxWindow*>& pageViews()
{
    static std::vector<wxWindow*> views;
    return views;
}

// VIEW's rectangle in WINDOW's coordinates (those of its update region,
// which start at its border, the client area's at a top-level window) when
// WINDOW holds it (or is it) and it is on screen; an empty one otherwise.
// Summed from the windows' positions: asking the screen would cost the X
// server a round trip on every paint.
wxRect viewIn(const wxWindow* window, wxWindow* view)
{
    if (!view->IsShownOnScreen())
        return wxRect();
    wxPoint at;
    for (const wxWindow* w = view; w;) {
        if (w == window)
            return wxRect(at, view->GetSize());
        if (w->IsTopLevel())
            break;
        at += w->GetPosition(); // in the parent's client area
        w = w->GetParent();
        if (w && !w->IsTopLevel()) {
            const wxSize border = (w->GetSize() - w->GetClientSize()) / 2;
            at += wxPoint(border.x, border.y);
        }
    }
    return wxRect();
}

class PaintFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_PAINT && type != wxEVT_ERASE_BACKGROUND)
            return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!window)
            return Event_Skip;
        std::vector<wxRect> views;
        for (wxWindow* view : pageViews()) {
            const wxRect r = viewIn(window, view);
            if (!r.IsEmpty())
                views.push_back(r);
        }
        return coveredByViews(window->GetUpdateRegion(), views) ? Event_Processed : Event_Skip;
    }
};

} // namespace

void registerPageView(wxWindow* view)
{
    static PaintFilter filter;
    static bool added = false;
    if (!added) {
        wxEvtHandler::AddFilter(&filter);
        added = true;
    }
    pageViews().push_back(view);
}

void unregisterPageView(wxWindow* view)
{
    auto& views = pageViews();
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

} // namespace mgx
