#include "server_connection.h"

#include "globals.h"
#include "http_get.h"
#include "interface_download.h"
#include "server_address_dialog.h"
#include "settings.h"
#include "translations.h"

#include <wx/log.h>

namespace mgx {

namespace {

ServerAddressPrompt prompt = askServerAddress;

} // namespace

wxString serverUrl(const wxString& address)
{
    wxString url = address;
    if (url.empty()) {
        // Kept trimmed: an address stored with stray spaces still works.
        serverAddress.Trim(true).Trim(false);
        url = serverAddress;
    }
    // An address with its scheme keeps it and its own port, or none. Only the
    // scheme counts: a host named "httpd-box" is still a bare host.
    const wxString lower = url.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://"))
        return url;
    if (!url.Contains(":"))
        url << ":" << webServerPort;
    return "http://" + url;
}

bool probeServer()
{
    return httpGet(serverUrl("localhost") + "/robots.txt").succeeded();
}

void setServerAddressPrompt(ServerAddressPrompt replacement)
{
    prompt = replacement ? std::move(replacement) : ServerAddressPrompt(askServerAddress);
}

bool connectToServer()
{
    if (downloadInterface())
        return true;
    for (;;) {
        if (firstRun)
            return false;
        // What the download reported (a description refused for its size)
        // shows before the question, not on top of it.
        wxLog::FlushActive();
        wxString entered = serverAddress;
        if (!prompt(entered))
            return false;
        serverAddress = entered.empty() ? wxString("localhost") : entered;
        if (!downloadInterface()) {
            wxString message = "Impossible de se connecter au serveur \"" + serverAddress + "\".";
            if (onlineMode) // set by the download just made, from the entered address
                message += " " + translate("Verifiez votre connexion internet puis reessayez.");
            wxLogMessage("%s", message);
            return false;
        }
        writeSetting("server", serverAddress);
        if (downloadInterface())
            return true;
    }
}

} // namespace mgx
