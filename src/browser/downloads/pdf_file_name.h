#pragma once
// The file name a PDF of a page is proposed under: the page's title made a
// valid file name on this system and on the Windows shares users save to.

#include <wx/string.h>

namespace mgx {

// Characters no file name may hold (path separators, Windows' reserved ones,
// control characters) become "_"; runs of blanks become one space; blanks
// and dots leave both ends; the name is cut to fit a file system's 255 bytes;
// ".pdf" is added unless it ends so. "" when nothing is left.
wxString pdfFileName(const wxString& title);

} // namespace mgx
