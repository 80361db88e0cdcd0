// What the save dialogs take from outside: the user's "user-dirs.dirs" (the
// folders downloads and PDFs start in) and a page's title (the PDF's proposed
// name). The input's first line is a page title, the rest a user-dirs.dirs.
// A folder read is absolute or nothing, never the home folder, never ends in
// "/", and comes from one line (a carriage return may be part of a name); a
// proposed name is one file name (no "/", no control character), fits a file
// system's 255 bytes, ends in ".pdf" and is proposed again as it is, or is
// nothing.
#include "fuzz_support.h"

#include "pdf_file_name.h"
#include "save_folders.h"
#include "unicode_text.h"

#include <string>

namespace {

using mgx::fuzz::check;

void checkFolder(const wxString& folder)
{
    if (folder.empty())
        return;
    check(folder.StartsWith("/"), "a folder is an absolute path");
    check(folder == "/" || !folder.EndsWith("/"), "a folder does not end in a slash");
    check(folder != "/home/user", "the home folder is no user folder");
    check(folder.find('\n') == wxString::npos, "a folder is read from one line");
    check(mgx::holdsOnlyUnicode(folder), "a folder holds only characters");
}

void checkName(const wxString& title)
{
    const wxString name = mgx::pdfFileName(title);
    if (name.empty())
        return;
    check(name.Lower().EndsWith(".pdf"), "the name ends in .pdf");
    check(name.find('/') == wxString::npos, "the name is one file name");
    for (const wxUniChar c : name)
        check(c >= 0x20 && c != 0x7F, "the name holds no control character");
    check(name.utf8_str().length() <= 255, "the name fits in 255 bytes");
    check(name != "." && name != "..", "the name is not a folder's");
    check(mgx::pdfFileName(name) == name, "a proposed name is proposed again as it is");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mgx::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t end = bytes.find('\n');
    // Decoded as the file is read; the engine hands over titles as Unicode.
    const wxString title(bytes.substr(0, end).c_str(), wxConvUTF8);
    const wxString dirs = end == std::string::npos ? wxString() : wxString(bytes.c_str() + end + 1, wxConvUTF8);

    if (mgx::holdsOnlyUnicode(title))
        checkName(title);
    for (const char* key : {"XDG_DOWNLOAD_DIR", "XDG_DOCUMENTS_DIR"})
        checkFolder(mgx::userDirFromText(dirs, key, "/home/user"));
    return 0;
}
