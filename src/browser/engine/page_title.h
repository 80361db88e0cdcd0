#pragma once
// The title a loaded page goes by.

#include <wx/string.h>

namespace mgx {

// The page's own title; a page without one goes by its address, as in
// Chromium, so that its tab does not keep the previous page's title.
wxString pageTitle(const wxString& ownTitle, const wxString& url);

} // namespace mgx
