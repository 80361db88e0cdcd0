#pragma once
// The web view's two download events (wxCommandEvent). Both carry the view's
// id with the view as event object, and travel up to the main window.
//   EVT_DOWNLOAD_STARTED    a download is about to start; string: its URL
//   EVT_DOWNLOAD_COMPLETED  a download is saved; string: the file's full path

#include <wx/event.h>

namespace mgx {

wxDECLARE_EVENT(EVT_DOWNLOAD_STARTED, wxCommandEvent);
wxDECLARE_EVENT(EVT_DOWNLOAD_COMPLETED, wxCommandEvent);

} // namespace mgx
