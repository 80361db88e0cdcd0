// Where save dialogs open, the name a PDF is proposed under and where a
// dialog is placed: the parts of saving that need no window.

#include "dialog_placement.h"
#include "pdf_file_name.h"
#include "save_folders.h"

#include <gtest/gtest.h>

#include <set>

namespace mgx {
namespace {

TEST(UserDirs, ReadsTheFolderOfAKey)
{
    const wxString home = wxString::FromUTF8("/home/léa");
    const struct {
        const char* text;
        const char* key;
        const char* folder;
    } cases[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n", "XDG_DOWNLOAD_DIR", "/home/léa/Téléchargements"},
        {"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n",
         "XDG_DOCUMENTS_DIR", "/home/léa/Documents"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "XDG_DOCUMENTS_DIR", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR = \"$HOME/Mes \\\"docs\\\"\"\n", "XDG_DOCUMENTS_DIR", "/home/léa/Mes \"docs\""},
        // Set to the home folder itself: none, as the XDG rules say.
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "XDG_DOWNLOAD_DIR", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", "XDG_DOWNLOAD_DIR", ""},
        // Not a valid value: relative, unquoted, unterminated, commented out.
        {"XDG_DOWNLOAD_DIR=\"Downloads\"\n", "XDG_DOWNLOAD_DIR", ""},
        {"XDG_DOWNLOAD_DIR=$HOME/Downloads\n", "XDG_DOWNLOAD_DIR", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\n", "XDG_DOWNLOAD_DIR", ""},
        {"#XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "XDG_DOWNLOAD_DIR", ""},
        // Another key that begins the same; Windows line ends.
        {"XDG_DOWNLOAD_DIRS=\"$HOME/x\"\r\nXDG_DOWNLOAD_DIR=\"$HOME/y\"\r\n", "XDG_DOWNLOAD_DIR", "/home/léa/y"},
        {"", "XDG_DOWNLOAD_DIR", ""},
        // A damaged line (a value beyond Unicode once decoded) is left out.
        {"XDG_DOWNLOAD_DIR=\"$HOME/ok\"\nXDG_DOWNLOAD_DIR=\"$HOME/a\xf4\x90\x80\x80\"\n", "XDG_DOWNLOAD_DIR",
         "/home/léa/ok"},
    };
    for (const auto& c : cases) // decoded as the file is read
        EXPECT_EQ(userDirFromText(wxString(c.text, wxConvUTF8), c.key, home), wxString::FromUTF8(c.folder)) << c.text;
}

TEST(SaveFolders, UserFolderThenLastUsedPerKindHomeWhenMissing)
{
    std::set<wxString> existing = {"/home/u", "/home/u/Downloads", "/home/u/Documents", "/data/a", "/data/b"};
    const auto exists = [&](const wxString& folder) { return existing.count(folder) > 0; };
    SaveFolders folders("/home/u", "/home/u/Downloads", "/home/u/Documents");
    EXPECT_EQ(folders.startFolder(SaveKind::Download, exists), "/home/u/Downloads");
    EXPECT_EQ(folders.startFolder(SaveKind::Pdf, exists), "/home/u/Documents");

    // Each kind keeps its own last folder.
    folders.remember(SaveKind::Pdf, "/data/a");
    EXPECT_EQ(folders.startFolder(SaveKind::Pdf, exists), "/data/a");
    EXPECT_EQ(folders.startFolder(SaveKind::Download, exists), "/home/u/Downloads");
    folders.remember(SaveKind::Download, "/data/b");
    EXPECT_EQ(folders.startFolder(SaveKind::Download, exists), "/data/b");

    // A folder gone meanwhile gives way to the next one.
    existing.erase("/data/a");
    EXPECT_EQ(folders.startFolder(SaveKind::Pdf, exists), "/home/u/Documents");
    existing.erase("/home/u/Documents");
    EXPECT_EQ(folders.startFolder(SaveKind::Pdf, exists), "/home/u");

    SaveFolders unset("/home/u", "", "");
    EXPECT_EQ(unset.startFolder(SaveKind::Download, exists), "/home/u");
    EXPECT_EQ(unset.startFolder(SaveKind::Pdf, exists), "/home/u");
}

TEST(PdfFileName, FromThePagesTitle)
{
    const struct {
        const wxString title;
        const wxString name;
    } cases[] = {
        {"Factures", "Factures.pdf"},
        {L"Été 2024 — clients", L"Été 2024 — clients.pdf"},
        {"Facture 12/2024", "Facture 12_2024.pdf"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.pdf"},
        {"  Tab\there  \n  ", "Tab here.pdf"},
        {"Rapport.PDF", "Rapport.pdf"},
        {"rapport.pdf", "rapport.pdf"},
        {"...", ""},
        {"..", ""},
        {"", ""},
        {"   ", ""},
        {".hidden", "hidden.pdf"},
        {"end.", "end.pdf"},
        {L"فاتورة", L"فاتورة.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pdfFileName(c.title), c.name) << c.title;
}

TEST(PdfFileName, CutToTheFileSystemsLimitAtACharacter)
{
    // 200 two-byte letters: 400 bytes.
    const wxString name = pdfFileName(wxString(L'é', 200));
    EXPECT_TRUE(name.EndsWith(".pdf"));
    EXPECT_LE(name.utf8_str().length(), 255u);
    EXPECT_GE(name.utf8_str().length(), 253u);
    EXPECT_EQ(name.Left(name.size() - 4), wxString(L'é', (name.size() - 4)));
}

TEST(DialogPlacement, CentredOnTheParentAndInsideTheWorkArea)
{
    const wxRect screen(0, 0, 1280, 800);
    const wxRect panelLeft(64, 0, 1216, 770); // a panel on the left, one at the bottom
    const struct {
        const char* what;
        wxSize dialog;
        wxRect parent;
        wxRect workArea;
        wxRect placed;
    } cases[] = {
        {"centred on the parent", {400, 300}, {100, 100, 800, 500}, screen, {300, 200, 400, 300}},
        {"no parent: centred on the work area", {400, 300}, {}, screen, {440, 250, 400, 300}},
        {"parent off the right edge", {400, 300}, {1100, 100, 800, 500}, screen, {880, 200, 400, 300}},
        {"parent above the top", {400, 300}, {0, -400, 800, 500}, screen, {200, 0, 400, 300}},
        {"taller than the work area", {400, 1000}, {0, 0, 1280, 800}, panelLeft, {440, 0, 400, 770}},
        {"wider than the work area", {1500, 300}, {0, 0, 800, 600}, panelLeft, {64, 150, 1216, 300}},
        {"kept right of a left panel", {400, 300}, {0, 0, 300, 300}, panelLeft, {64, 0, 400, 300}},
        {"a second screen", {400, 300}, {1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}, {2040, 390, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeDialog(c.dialog, c.parent, c.workArea), c.placed) << c.what;
}

} // namespace
} // namespace mgx
