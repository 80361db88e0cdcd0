#include "find_events.h"

namespace mgx {

wxDEFINE_EVENT(EVT_FIND_RESULT, wxCommandEvent);

} // namespace mgx
