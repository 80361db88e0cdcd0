#pragma once
// Turning the text of an interface description into an XML document, and
// reading a downloaded description from disk. No window involved.

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <atomic>
#include <string>

namespace mgx {

// Parses text (as UTF-8) into doc. True when the result has a root element.
// The toolkit's own parser messages are kept back: the caller reports a bad
// description with its own coded message.
bool parseInterfaceText(const wxString& text, wxXmlDocument& doc);

// The same, giving up (false) soon after stop is set.
bool parseInterfaceText(const wxString& text, wxXmlDocument& doc, const std::atomic<bool>& stop);

// Whether parsing text needs one of the toolkit's character set converters:
// its XML declaration names an encoding the XML parser does not know itself
// (it knows UTF-8, UTF-16, ISO-8859-1 and US-ASCII), or one it cannot tell.
// Those converters use shared state of the toolkit; away from the GUI
// thread only texts that need none are parsed.
bool needsEncodingConverter(const wxString& text);

// The whole file as text: a byte-order mark decides the encoding, else UTF-8,
// else Latin-1. Empty when the file cannot be read.
wxString readDownloadedText(const wxString& path);

// readDownloadedText in two steps: the file's bytes (empty when it cannot be
// read), then their text. decodeDownloadedText uses no shared state.
std::string readDownloadedBytes(const wxString& path);
wxString decodeDownloadedText(const std::string& bytes);

// Whether a finished download is a new ribbon ("menu.xml", case-sensitive).
bool isMenuDownload(const wxString& path);

} // namespace mgx
