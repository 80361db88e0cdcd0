#pragma once
// What becomes of a navigation when it starts, before its request leaves the
// shell: a form sent again asks the user first, and a link or a form the user
// sends from the tab's page to another site never reaches that site from
// here. What is left goes on, and its response is judged as before
// (pageDestination): redirects and navigations no click started.
//
// The engine does not tell which frame navigates: a navigation counts as the
// page's own when its asking origin (askingOrigin) is the origin of the page
// the tab shows. A frame of another site keeps its own links.

#include "origins.h"

#include <wx/string.h>

namespace mgx {

enum class NavigationKind { Link, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct NavigationStart {
    NavigationKind kind = NavigationKind::Other;
    wxString url;
    bool sendsForm = false;   // a POST: the request carries a form's data
    bool userGesture = false; // a click or a key press started it
    bool redirect = false;    // the server answered the last request with a redirect
    Origin asking;            // askingOrigin() of the request
    Origin page;              // of the page the tab shows; empty before its first page
};

enum class NavigationChoice {
    Go,             // it goes; its response is judged as before
    AskToResend,    // it would send a form again: the user says first
    DesktopBrowser, // the desktop's browser gets the address; nothing leaves the shell
    RefuseForm,     // a form sent by POST to another site: not sent, and the tab says so
};

NavigationChoice navigationChoice(const OriginRules& rules, const NavigationStart& start);

} // namespace mgx
