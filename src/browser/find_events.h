#pragma once
// The web view's find result (wxCommandEvent, with the view's id and the view
// as event object, travelling up to the main window): raised when the page
// has counted the matches of the text given to FindInPage; int: their number,
// 0 when the text is not in the page.

#include <wx/event.h>

namespace mgx {

wxDECLARE_EVENT(EVT_FIND_RESULT, wxCommandEvent);

} // namespace mgx
