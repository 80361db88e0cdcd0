#pragma once
// Text put into the pages the shell makes itself.

#include <wx/string.h>

namespace mgx {

// text with &, <, > and " written as HTML entities: safe in an element's text
// and inside a double-quoted attribute.
wxString htmlEscaped(const wxString& text);

} // namespace mgx
