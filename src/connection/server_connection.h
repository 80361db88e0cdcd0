#pragma once
// The server address, the reachability probe of the local web server, and
// the start-up step that obtains the interface description.

#include <wx/string.h>

namespace mgx {

// Base URL of address (serverAddress when empty), without a trailing slash.
wxString serverUrl(const wxString& address = wxString());

// True when the local web server answers "/robots.txt" with a 2xx status.
bool probeServer();

// Downloads the interface description; on failure asks for another server
// address (not in a first run) and stores one that worked under "server".
bool connectToServer();

} // namespace mgx
