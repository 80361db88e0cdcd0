#pragma once
// EVT_PAGE_NEWS (wxCommandEvent): a page the shell shows in place of another
// has news for screen readers, to be told once and politely when its tab is
// the one shown; string: the words. It carries the view's id with the view
// as event object and travels up to the main window.

#include <wx/event.h>

namespace mgx {

wxDECLARE_EVENT(EVT_PAGE_NEWS, wxCommandEvent);

} // namespace mgx
