#pragma once
// Events of the web view's downloads. Both are command events, so they travel
// up from the web view through the notebook to the frame.
//   EVT_DOWNLOAD_STARTED    its string is the address being downloaded
//   EVT_DOWNLOAD_COMPLETED  its string is the full path of the saved file

#include <wx/event.h>

namespace mgx {

wxDECLARE_EVENT(EVT_DOWNLOAD_STARTED, wxCommandEvent);
wxDECLARE_EVENT(EVT_DOWNLOAD_COMPLETED, wxCommandEvent);

} // namespace mgx
