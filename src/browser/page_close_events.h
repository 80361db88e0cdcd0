#pragma once
// What the web view tells of its page's closing (wxCommandEvent, with the
// view's id and the view as event object, travelling up to the main window):
//   EVT_PAGE_MAY_CLOSE  the page agreed to close (after TryClose, or it called
//                       window.close()): whoever holds the view may destroy it
//   EVT_PAGE_STAYS      after TryClose the user chose to stay on the page
//   EVT_PAGE_ASKS       the page is about to ask the user something (alert,
//                       confirm, prompt, the leave-page question): its tab
//                       should be the one shown

#include <wx/event.h>

namespace mgx {

wxDECLARE_EVENT(EVT_PAGE_MAY_CLOSE, wxCommandEvent);
wxDECLARE_EVENT(EVT_PAGE_STAYS, wxCommandEvent);
wxDECLARE_EVENT(EVT_PAGE_ASKS, wxCommandEvent);

} // namespace mgx
