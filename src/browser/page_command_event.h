#pragma once
// EVT_PAGE_COMMAND (wxCommandEvent): a button of a page the shell shows in
// place of another asks for a command of the shell; string: the command's
// name (for example "START_SERVER"). It carries the view's id with the view
// as event object and travels up to the main window, which decides.

#include <wx/event.h>

namespace mgx {

wxDECLARE_EVENT(EVT_PAGE_COMMAND, wxCommandEvent);

} // namespace mgx
