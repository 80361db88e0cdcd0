#include "page_scripts.h"

namespace mgx {

namespace {

// The contents of a JavaScript string literal quoted with quote. Beyond the
// quote, the backslash and the line feed, every other line break and the
// text "</" are escaped too: in a page the address must stay one string and
// can never end the script element it may be written into.
wxString jsStringContents(const wxString& text, wxUniChar quote)
{
    wxString out;
    out.reserve(text.length() + 8);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == quote || c == '\\')
            out << '\\' << c;
        else if (c == '\n')
            out << "\\n";
        else if (c == '\r')
            out << "\\r";
        else if (c == 0x2028)
            out << "\\u2028";
        else if (c == 0x2029)
            out << "\\u2029";
        else if (c == '<')
            out << "\\x3c";
        else
            out << c;
    }
    return out;
}

} // namespace

wxString pageScript(const wxString& address)
{
    return "getPage(\"" + jsStringContents(address, '"') + "\");";
}

wxString dialogScript(const wxString& address)
{
    return "showDialog('" + jsStringContents(address, '\'') + "'); ";
}

} // namespace mgx
