/*
 * Builds the name in one pass over the title's characters, then takes off an existing extension,
 * shortens the rest and puts the extension back. Trimming follows each step that may leave a blank
 * or dot at an end.
 */
#include "pdf_file_name.h"

namespace mgx {

namespace {

bool forbidden(wxUniChar c)
{
    return c < 0x20 || c == 0x7F || wxString("/\\:*?\"<>|").Find(c) != wxNOT_FOUND;
}

bool blank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == 0xA0;
}

wxString trimmed(const wxString& name)
{
    size_t begin = 0, end = name.size();
    while (begin < end && (name[begin] == ' ' || name[begin] == '.'))
        ++begin;
    while (end > begin && (name[end - 1] == ' ' || name[end - 1] == '.'))
        --end;
    return name.Mid(begin, end - begin);
}

} // namespace

wxString pdfFileName(const wxString& title)
{
    wxString name;
    bool lastBlank = false;
    for (wxUniChar c : title) {
        // Tabs and the like are blanks, not forbidden marks.
        if (blank(c) || c == '\n' || c == '\r') {
            if (!lastBlank)
                name += ' ';
            lastBlank = true;
            continue;
        }
        lastBlank = false;
        name += forbidden(c) ? wxUniChar('_') : c;
    }
    name = trimmed(name);
    // Compared in lower case: "Plan .PDF" loses four characters, then the space, and comes out as
    // "Plan.pdf".
    const bool hasExtension = name.Lower().EndsWith(".pdf");
    if (hasExtension)
        name = trimmed(name.Left(name.size() - 4));
    if (name.empty())
        return wxString();
    // 255 bytes with the extension, cut at a character.
    while (name.utf8_str().length() + 4 > 255)
        name.RemoveLast();
    // The cut to 251 bytes may have left a space or dot at the end.
    name = trimmed(name);
    if (name.empty())
        return wxString();
    return name + ".pdf";
}

} // namespace mgx
