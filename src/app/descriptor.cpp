#include "descriptor.h"

#include "globals.h"
#include "origins.h"
#include "xml_loading.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace mgx {

namespace {

bool loadApp(const wxString& path, wxXmlDocument& doc)
{
    // A missing or broken descriptor is reported by the caller's outcome, not
    // by the XML library's message box.
    wxLogNull quiet;
    if (!wxFileName::FileExists(path))
        return false;
    wxFileInputStream input(path);
    if (!input.IsOk() || loadXml(input, doc) != XmlLoad::Loaded)
        return false;
    return doc.GetRoot() && doc.GetRoot()->GetName() == "app";
}

long portFrom(const wxXmlNode* root)
{
    long port = 0;
    wxString text;
    if (root->GetAttribute("port", &text) && text.ToLong(&port) && port > 0 && port < 65536)
        return port;
    return 800;
}

} // namespace

bool readDescriptor()
{
    wxXmlDocument doc;
    if (!loadApp("app.xml", doc))
        return false;
    const wxXmlNode* root = doc.GetRoot();
    appName = root->GetAttribute("name", wxString());
    appCompany = root->GetAttribute("company", wxString());
    appMail = root->GetAttribute("mail", wxString());
    appPhone = root->GetAttribute("phone", wxString());
    appDomain = root->GetAttribute("domain", wxString());
    siteUrl = "http://" + appDomain;
    serverAddress = siteUrl;
    webServerPort = portFrom(root);
    // Sites besides the server whose pages may show in tabs. An entry that is
    // no origin is said and left out: it trusts nothing.
    for (const wxString& entry : trustedOrigins.setListed(root->GetAttribute("origins", wxString())))
        wxLogError(L"E4620 Origine ignor\u00e9e dans app.xml : %s", entry);
    return true;
}

bool hasServerMarker(const wxString& dir)
{
    return wxFileName::FileExists(dir + "/server");
}

bool peekDescriptorNames(const wxString& path, wxString& company, wxString& name)
{
    wxXmlDocument doc;
    if (!loadApp(path, doc))
        return false;
    company = doc.GetRoot()->GetAttribute("company", wxString());
    name = doc.GetRoot()->GetAttribute("name", wxString());
    return true;
}

} // namespace mgx
