#pragma once
// The scripts the shell runs in a page of the web application.

#include <wx/string.h>

namespace mgx {

// getPage("<address>"); with the address as a double-quoted JavaScript string.
wxString pageScript(const wxString& address);
// showDialog('<address>');  with the address as a single-quoted JavaScript string.
wxString dialogScript(const wxString& address);

} // namespace mgx
