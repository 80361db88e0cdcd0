#include "interface_download.h"

#include "globals.h"
#include "http_get.h"
#include "origins.h"
#include "server_connection.h"
#include "translations.h"
#include "unicode_text.h"
#include "xml_loading.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace mgx {

bool downloadInterface()
{
    // Compared before serverUrl trims serverAddress: an address typed with
    // trailing spaces is not the web site.
    onlineMode = serverAddress == siteUrl;

    const wxString url =
        serverUrl() + "/default/" + currentLanguage.Left(2) + "/client-" + moduleLetter + ".xml";
    const HttpResponse response = httpGet(url, maxInterfaceBytes);
    if (response.tooLarge) {
        wxLogError(L"E4601 Description de l'interface refusée : plus de %d Mo (%s)",
                   static_cast<int>(maxInterfaceBytes / (1024 * 1024)), url);
        return false;
    }
    if (response.untrustedCertificate) {
        // Not the generic failure: the remedy is the system's trust store.
        const wxString host = url.AfterFirst('/').AfterFirst('/').BeforeFirst('/');
        wxLogMessage("%s", translate(L"Le certificat de sécurité du serveur n'est pas reconnu :") + " " + host + ". " +
                               translate(L"Faites ajouter son autorité de certification au magasin de "
                                         L"certificats du système, puis réessayez."));
    }
    if (!response.succeeded())
        return false;

    interfaceText = wxString::FromUTF8(response.body.data(), response.body.size());
    if (!holdsOnlyUnicode(interfaceText))
        return false; // no XML, and the toolkit could not encode it

    // A broken description leaves the previous document.
    const wxScopedCharBuffer utf8 = interfaceText.utf8_str();
    wxMemoryInputStream input(utf8.data(), utf8.length());
    switch (loadXml(input, interfaceDocument)) {
    case XmlLoad::Loaded:
        // The server that answered is the one the shell trusts.
        trustedOrigins.setServer(serverUrl());
        return true;
    case XmlLoad::TooDeep:
        wxLogError(L"E4602 Description de l'interface refusée : plus de %d niveaux d'imbrication (%s)",
                   maxXmlDepth, url);
        return false;
    case XmlLoad::Malformed:
        break;
    }
    return false;
}

} // namespace mgx
