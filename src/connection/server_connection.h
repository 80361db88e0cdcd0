#pragma once
// The server address, the reachability probe of the local web server, and
// the start-up step that obtains the interface description.

#include "http_get.h"

#include <wx/string.h>

#include <functional>
#include <optional>

namespace mgx {

// Base URL of address (serverAddress when empty), without a trailing slash.
wxString serverUrl(const wxString& address = wxString());

// True when the local web server answers "/robots.txt" with a 2xx status.
// Without timeouts a short connect time-out applies: the server is local.
bool probeServer(std::optional<TransferTimeouts> timeouts = std::nullopt);
TransferTimeouts localProbeTimeouts();

// Runs a blocking step (a download) to its end and returns its result. Start-up
// passes one that keeps its progress window painting meanwhile; an empty one
// runs the step in place.
using BlockingStep = std::function<bool(const std::function<bool()>& step)>;

// Downloads the interface description; on failure asks for another server
// address (not in a first run) and stores one that worked under "server".
bool connectToServer(const BlockingStep& run = {});

// How connectToServer asks for an address: called with serverAddress, it
// returns false when the user cancels, else true with the entered text in
// address. The default is the modal server address dialog; passing an empty
// function restores it.
using ServerAddressPrompt = std::function<bool(wxString& address)>;
void setServerAddressPrompt(ServerAddressPrompt prompt);

} // namespace mgx
