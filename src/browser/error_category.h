#pragma once
// Which of the web view's navigation-error groups an engine error falls in.

#include <wx/string.h>
#include <wx/webview.h>

namespace mgx {

// domain: the error domain's name as the engine gives it (for example
// "soup-http-error-quark"); code: the error's code within that domain.
// Errors the table does not know are wxWEBVIEW_NAV_ERR_OTHER.
wxWebViewNavigationError navigationErrorCategory(const wxString& domain, int code);

} // namespace mgx
