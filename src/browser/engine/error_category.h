#pragma once
// Which of the web view's navigation-error groups an engine error falls in.

#include <wx/string.h>
#include <wx/webview.h>

namespace mgx {

// domain: the error domain's name as the engine gives it (for example
// "soup-http-error-quark"); code: the error's code within that domain.
// Errors the table does not know are wxWEBVIEW_NAV_ERR_OTHER.
wxWebViewNavigationError navigationErrorCategory(const wxString& domain, int code);

// Why a server could not be reached, when an error says it could not.
enum class Unreachable {
    No,              // the error is of another kind
    Refused,         // nothing accepts connections at the address
    Reset,           // the connection broke off
    TimedOut,        // the server did not answer in time
    NameNotResolved, // the server's name is unknown
    NoNetwork,       // the machine has no network that leads there
};

// networkAvailable: whether the machine has a network that leads outside
// (the system's network monitor); without one, a server that cannot be
// reached is reported as no network.
Unreachable unreachableReason(const wxString& domain, int code, bool networkAvailable);

} // namespace mgx
