/*
 * Defines the event type that carries a page's news upwards.
 */
#include "page_news_event.h"

namespace mgx {

wxDEFINE_EVENT(EVT_PAGE_NEWS, wxCommandEvent);

} // namespace mgx
