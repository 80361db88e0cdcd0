#pragma once
// Loading XML that comes from outside: the descriptor, the interface
// descriptions, "menu.xml". The toolkit frees a document's tree recursively,
// a few stack frames per level, so some 300 000 nested elements (2 MB of
// text, well under the download limit) overflow the stack when the document
// goes. No real document comes near maxXmlDepth: deeper ones are refused and
// their tree is taken apart without recursion.

#include <wx/stream.h>
#include <wx/xml/xml.h>

#include <cstddef>

namespace mgx {

constexpr int maxXmlDepth = 1000;

// An interface description larger than this is refused rather than held in
// memory, whether downloaded at start-up or handed over as "menu.xml".
constexpr std::size_t maxInterfaceBytes = 8 * 1024 * 1024;

enum class XmlLoad {
    Loaded,
    Malformed, // not well-formed (the toolkit logs why, unless the caller silenced it)
    TooDeep,   // elements nested deeper than maxXmlDepth; doc is left empty
};

// Parses input as UTF-8 into doc. doc is changed only when the result is Loaded.
XmlLoad loadXml(wxInputStream& input, wxXmlDocument& doc);

} // namespace mgx
