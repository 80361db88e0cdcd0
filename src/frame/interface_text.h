#pragma once
// Turning the text of an interface description into an XML document, and
// reading a downloaded description from disk. No window involved.

#include <wx/string.h>
#include <wx/xml/xml.h>

namespace mgx {

// Parses text (as UTF-8) into doc. True when the result has a root element.
// The toolkit's own parser messages are kept back: the caller reports a bad
// description with its own coded message.
bool parseInterfaceText(const wxString& text, wxXmlDocument& doc);

// The whole file as text: a byte-order mark decides the encoding, else UTF-8,
// else Latin-1. Empty when the file cannot be read.
wxString readDownloadedText(const wxString& path);

// Whether a finished download is a new ribbon ("menu.xml", case-sensitive).
bool isMenuDownload(const wxString& path);

} // namespace mgx
