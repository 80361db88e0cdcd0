#pragma once
// The toolkit's UTF-8 (and UTF-32) decoders let through values that are no
// Unicode characters, such as F4 90 80 80 for "U+110000" or ED A0 80 for a
// lone surrogate, and its UTF-8 encoder then asserts on the first kind (in
// the program: a blocking dialog). Text read from outside is checked with
// this before it is encoded again.

#include <wx/string.h>

namespace mgx {

// True when every character of text is a Unicode scalar value.
inline bool holdsOnlyUnicode(const wxString& text)
{
    for (const wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

} // namespace mgx
