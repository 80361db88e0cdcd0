#pragma once
// The windows that hold a page's view (the view's own control, the tab, the
// notebook, the frame) are asked by GTK to paint the area under the view
// each time the page redraws: a key typed in a field, a scroll, the scroll
// bar fading. The view covers that area whole, so those paints (the frame's
// goes through the docking manager and the theme's colours each time) are
// left out while it is shown; any paint reaching outside it goes as usual.

#include <wx/gdicmn.h>
#include <wx/region.h>

#include <vector>

class wxWindow;

namespace mgx {

// True when every part of UPDATE lies inside one of VIEWS (the same
// coordinates): nothing there would be seen.
bool coveredByViews(const wxRegion& update, const std::vector<wxRect>& views);

// The native widget of a page's view, shown inside its control, while it
// lives: registered once made, unregistered before it goes. The filter is
// installed with the first one.
void registerPageView(wxWindow* view);
void unregisterPageView(wxWindow* view);

} // namespace mgx
