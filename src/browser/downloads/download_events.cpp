/*
 * Defines the two event types that the header declares.
 */
#include "download_events.h"

namespace mgx {

wxDEFINE_EVENT(EVT_DOWNLOAD_STARTED, wxCommandEvent);
wxDEFINE_EVENT(EVT_DOWNLOAD_COMPLETED, wxCommandEvent);

} // namespace mgx
