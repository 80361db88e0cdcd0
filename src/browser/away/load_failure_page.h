#pragma once
// The page a tab shows when a page cannot be loaded: in the chosen language
// (right to left in Arabic), naming the server and saying in words what
// happened, with a button that tries again. A server that cannot be reached
// is tried again by itself: the page counts down to the next attempt. On a
// server installation it also tells whether the local servers run, with a
// button that starts them. Any other failure shows the engine's own text.
// A form that could not be sent is not tried again by itself: the page says
// that it waits for the user's click.

#include "error_category.h"

#include <wx/string.h>

#include <optional>

namespace mgx {

// The local database and web servers of a server installation.
struct LocalServersState {
    bool database = false;
    bool web = false;
};

struct LoadFailure {
    wxString url;                  // the address that failed
    Unreachable reason = Unreachable::No;
    wxString engineText;           // the engine's message, shown for other failures
    int retrySeconds = 0;          // until the next attempt; 0 when none is planned
    bool formWaits = false;        // the failed load sent a form: only the user's click tries again
    std::optional<LocalServersState> localServers; // on a server installation
};

// "host" or "host:port" of an address; the address itself when it has no host.
wxString serverNameOf(const wxString& url);

// What happened, in words of the chosen language.
wxString unreachableWords(Unreachable reason);

wxString loadFailurePageHtml(const LoadFailure& failure);

// What screen readers are told once as the page shows: its title and what
// happened (for a server that cannot be reached, not the count of seconds;
// for other failures, the engine's text).
wxString loadFailureNews(const LoadFailure& failure);

// The page's buttons post these to the shell (engine::Client::OnPlaceholderCommand).
inline const char* const startServersCommandName = "START_SERVER";

} // namespace mgx
