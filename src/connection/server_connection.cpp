#include "server_connection.h"

#include "globals.h"
#include "http_get.h"
#include "interface_download.h"
#include "server_address_dialog.h"
#include "settings.h"
#include "translations.h"

#include <wx/log.h>

#include <algorithm>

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

TransferTimeouts localProbeTimeouts()
{
    // The local server is on this machine: when it does not accept within a
    // second, it is not there.
    const TransferTimeouts general = transferTimeouts();
    return {std::min(general.connect, std::chrono::milliseconds(1000)),
            std::min(general.total, std::chrono::milliseconds(5000))};
}

bool probeServer(std::optional<TransferTimeouts> timeouts)
{
    return httpGet(serverUrl("localhost") + "/robots.txt", std::nullopt, timeouts.value_or(localProbeTimeouts()))
        .succeeded();
}

void setServerAddressPrompt(ServerAddressPrompt replacement)
{
    prompt = replacement ? std::move(replacement) : ServerAddressPrompt(askServerAddress);
}

bool connectToServer(const BlockingStep& run)
{
    const auto download = [&run] { return run ? run(downloadInterface) : downloadInterface(); };
    if (download())
        return true;
    for (;;) {
        // A first run asks nobody; a user who gave up waiting is not asked either.
        if (firstRun || transfersAborted())
            return false;
        // What the download reported (a description refused for its size)
        // shows before the question, not on top of it.
        wxLog::FlushActive();
        wxString entered = serverAddress;
        if (!prompt(entered))
            return false;
        serverAddress = entered.empty() ? wxString("localhost") : entered;
        if (!download()) {
            wxString message = "Impossible de se connecter au serveur \"" + serverAddress + "\".";
            if (onlineMode) // set by the download just made, from the entered address
                message += " " + translate("Verifiez votre connexion internet puis reessayez.");
            wxLogMessage("%s", message);
            return false;
        }
        writeSetting("server", serverAddress);
        if (download())
            return true;
    }
}

} // namespace mgx
