#pragma once
// The page a tab shows when the web process that showed its page has ended:
// what happened, in the chosen language, and a button that loads the page
// again.

#include "engine.h"

#include <wx/colour.h>
#include <wx/string.h>

namespace mgx {

// The page's HTML, its texts passed through translate; right to left in Arabic.
wxString stoppedPageHtml(engine::ProcessEnd reason);

// Its text and background: fixed, whatever the theme, as a pair.
struct StoppedPageColours {
    wxColour text, background;
};
StoppedPageColours stoppedPageColours();

// What screen readers are told as the page shows: its title and why.
wxString stoppedPageNews(engine::ProcessEnd reason);

} // namespace mgx
