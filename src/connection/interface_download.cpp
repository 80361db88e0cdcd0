#include "interface_download.h"

#include "globals.h"
#include "http_get.h"
#include "server_connection.h"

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
    if (!response.succeeded())
        return false;

    interfaceText = wxString::FromUTF8(response.body.data(), response.body.size());

    // Parsed aside, so that a broken description leaves the previous document.
    const wxScopedCharBuffer utf8 = interfaceText.utf8_str();
    wxMemoryInputStream input(utf8.data(), utf8.length());
    wxXmlDocument document;
    if (!document.Load(input, "UTF-8"))
        return false;
    // The tree is handed over, not copied: the toolkit's copy takes minutes
    // on a large description.
    interfaceDocument.SetDocumentNode(document.DetachDocumentNode());
    interfaceDocument.SetVersion(document.GetVersion());
    interfaceDocument.SetFileEncoding(document.GetFileEncoding());
    return true;
}

} // namespace mgx
