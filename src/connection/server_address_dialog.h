#pragma once
// The modal dialog that asks the user for a server address.

#include <wx/string.h>

namespace mgx {

// Shows the dialog, centred and without a parent, with address as its initial
// text. True with the entered text in address when it ends with OK.
bool askServerAddress(wxString& address);

} // namespace mgx
