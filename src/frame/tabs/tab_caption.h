#pragma once
// The text of a tab for a page title.

#include <wx/string.h>

namespace mgx {

// A title holding "/" is really an address (a page without a title of its
// own goes by its address): its tab shows the application's name instead.
wxString tabCaption(const wxString& title, const wxString& appName);

} // namespace mgx
