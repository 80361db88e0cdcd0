#include "interface_text.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace mgx {

bool parseInterfaceText(const wxString& text, wxXmlDocument& doc)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxMemoryInputStream stream(bytes.data(), bytes.length());
    wxLogNull quiet;
    if (!doc.Load(stream, "UTF-8"))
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
