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

// The major version of the HTTP library under the engine: 2 (WebKitGTK 4.0,
// libsoup 2) or 3 (4.1, libsoup 3). libsoup 2 reports transport failures in
// its own domain ("soup-http-error-quark"), libsoup 3 as GIO's errors.
int engineSoupVersion();

// networkAvailable: whether the machine has a network that leads outside
// (the system's network monitor); without one, a server that cannot be
// reached is reported as no network.
Unreachable unreachableReason(const wxString& domain, int code, bool networkAvailable);

} // namespace mgx
