#pragma once
// Where a dialog goes: centred on its parent window (on the work area when
// it has none) and kept inside the screen's work area, the part of the
// screen that panels and docks leave free; shrunk when larger than it.

#include <wx/gdicmn.h>

namespace mgx {

// parent may be empty (no parent window).
wxRect placeDialog(const wxSize& dialog, const wxRect& parent, const wxRect& workArea);

} // namespace mgx
