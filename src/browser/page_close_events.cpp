/*
 * Gives the page-closing event types their one definition, which linking needs.
 */
#include "page_close_events.h"

namespace mgx {

wxDEFINE_EVENT(EVT_PAGE_MAY_CLOSE, wxCommandEvent);
wxDEFINE_EVENT(EVT_PAGE_STAYS, wxCommandEvent);
wxDEFINE_EVENT(EVT_PAGE_ASKS, wxCommandEvent);

} // namespace mgx
