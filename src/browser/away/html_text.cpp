/*
 * Escapes text in a single pass over its characters, so the ampersand of an entity just written is
 * not escaped again.
 */
#include "html_text.h"

namespace mgx {

wxString htmlEscaped(const wxString& text)
{
    wxString out;
    for (const wxUniChar c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

} // namespace mgx
