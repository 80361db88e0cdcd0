/*
 * Defines the event type once, so every includer shares one identifier.
 */
#include "page_command_event.h"

namespace mgx {

wxDEFINE_EVENT(EVT_PAGE_COMMAND, wxCommandEvent);

} // namespace mgx
