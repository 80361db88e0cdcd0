#include "interface_text.h"

#include "unicode_text.h"
#include "xml_loading.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace mgx {

bool parseInterfaceText(const wxString& text, wxXmlDocument& doc)
{
    if (!holdsOnlyUnicode(text))
        return false; // no XML, and the toolkit could not encode it
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxMemoryInputStream stream(bytes.data(), bytes.length());
    wxLogNull quiet;
    if (loadXml(stream, doc) != XmlLoad::Loaded)
        return false;
    return doc.GetRoot() != nullptr;
}

wxString readDownloadedText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvAuto(wxFONTENCODING_ISO8859_1));
    return text;
}

bool isMenuDownload(const wxString& path)
{
    return path.EndsWith("menu.xml");
}

} // namespace mgx
