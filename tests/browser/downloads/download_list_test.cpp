// The run's downloads to the user's folders: written under a temporary name,
// taking the chosen name only when complete; what the list says of each.

#include "download_list.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>

namespace mgx::test {
namespace {

// Hidden files are included, so a temporary left behind under a dotted name would show. Sorted
// because a folder is listed in no fixed order.
std::vector<wxString> namesIn(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    std::vector<wxString> names;
    for (const wxString& f : files)
        names.push_back(wxFileName(f).GetFullName());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DownloadList, OnlyACompleteDownloadTakesItsName)
{
    struct Case {
        DownloadStatus end;
        // Whether the chosen name holds the new content afterwards; if not, the old file must have
        // survived.
        bool named;
    } cases[] = {{DownloadStatus::Complete, true}, {DownloadStatus::Failed, false}, {DownloadStatus::Canceled, false}};
    for (const Case& c : cases) {
        TempDir folder;
        // A file the user chose to replace stays whole until the end.
        writeFile(folder / "ledger.pdf", "old");
        DownloadList list;
        const wxString temporary = list.start(1, folder / "ledger.pdf", {});
        EXPECT_NE(temporary, folder / "ledger.pdf");
        // In the same folder, the final rename stays on one file system and need not copy.
        EXPECT_EQ(wxFileName(temporary).GetPath(), folder.path());
        writeFile(temporary, "new");
        // All 3 of 3 bytes are in, yet the old file must still stand: only end() finishes a
        // download, not a full count.
        list.progress(1, 3, 3, 0);
        EXPECT_EQ(readFile(folder / "ledger.pdf"), "old");
        list.end(1, c.end, "boom");
        EXPECT_EQ(readFile(folder / "ledger.pdf"), c.named ? "new" : "old");
        EXPECT_EQ(namesIn(folder.path()), std::vector<wxString>{"ledger.pdf"}) << "the temporary is gone";
        EXPECT_EQ(list.find(1)->status, c.end);
        EXPECT_EQ(list.runningCount(), 0);
        // Only the completed case has its news checked here; "new" is 3 bytes long, hence "3
        // octets".
        if (c.named)
            EXPECT_EQ(list.endNews(*list.find(1), ProgressWords()),
                      wxString::FromUTF8("Téléchargement terminé : ledger.pdf, 3 octets"));
    }
}

TEST(DownloadList, ARenameThatFailsIsAFailureThatSaysSo)
{
    TempDir folder;
    DownloadList list;
    // The folder "gone" is never made, so there is neither a temporary file nor a place to rename
    // it to.
    list.start(1, folder / "gone/ledger.pdf", {});
    // Nothing was written (the folder went): the rename cannot be done.
    list.end(1, DownloadStatus::Complete);
    // The engine reported Complete, but the list must record what became of the file.
    EXPECT_EQ(list.find(1)->status, DownloadStatus::Failed);
    EXPECT_FALSE(list.find(1)->failure.empty());
}

TEST(DownloadList, CancelAsksTheEngineAndCancelAllEndsThemAll)
{
    TempDir folder;
    DownloadList list;
    // Counts the calls of both cancel callbacks, which stand for the engine here.
    int asked = 0;
    const wxString a = list.start(1, folder / "a.csv", [&] { ++asked; });
    const wxString b = list.start(2, folder / "b.csv", [&] { ++asked; });
    writeFile(a, "a");
    writeFile(b, "b");
    EXPECT_EQ(list.runningCount(), 2);
    // cancel() only passes the request on; the status changes when end() is called.
    list.cancel(1);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(list.find(1)->running()) << "its end comes from the engine";
    list.end(1, DownloadStatus::Canceled);
    list.cancel(1);
    EXPECT_EQ(asked, 1) << "an ended download is not asked again";
    // Only download 2 still runs, so the count goes from 1 to 2. Unlike cancel(), this ends the
    // download at once, without waiting for the engine.
    list.cancelAll();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(list.runningCount(), 0);
    // The first temporary went with end(1), the second with cancelAll().
    EXPECT_TRUE(namesIn(folder.path()).empty());
    // The engine's own end, coming after, changes nothing.
    list.end(2, DownloadStatus::Complete);
    // The first end counts: a late Complete must not turn a cancelled download into a saved one.
    EXPECT_EQ(list.find(2)->status, DownloadStatus::Canceled);
}

TEST(DownloadList, WhatTheListSaysAndWhoIsTold)
{
    TempDir folder;
    DownloadList list;
    std::vector<int> told;
    const int token = list.listen([&](int id) { told.push_back(id); });
    const ProgressWords fr;
    list.start(7, folder / "export.csv", {});
    EXPECT_EQ(list.find(7)->name(), "export.csv");
    list.progress(7, 0, 24 * 1024 * 1024, 10.0);
    // 2 MB came in the second between 10.0 and 11.0, so the 22 MB left take 11 seconds.
    list.progress(7, 2 * 1024 * 1024, 24 * 1024 * 1024, 11.0);
    EXPECT_EQ(list.statusText(*list.find(7), fr), "2 Mo sur 24 Mo, 11 s restantes");
    list.end(7, DownloadStatus::Failed, "connexion perdue");
    EXPECT_EQ(list.statusText(*list.find(7), fr), wxString::FromUTF8("Échec : connexion perdue"));
    list.start(8, folder / "b.csv", {});
    list.end(8, DownloadStatus::Canceled);
    EXPECT_EQ(list.statusText(*list.find(8), fr), wxString::FromUTF8("Annulé"));
    // What a screen reader is told of each end; nothing while one runs.
    EXPECT_EQ(list.endNews(*list.find(7), fr), wxString::FromUTF8("Téléchargement échoué : export.csv, Échec : connexion perdue"));
    EXPECT_EQ(list.endNews(*list.find(8), fr), wxString::FromUTF8("Téléchargement annulé : b.csv"));
    // Download 7 tells of its start, two progress reports and its end; download 8 of its start and
    // end. That makes six calls, in order.
    EXPECT_EQ(told, (std::vector<int>{7, 7, 7, 7, 8, 8}));
    list.stopListening(token);
    list.start(9, folder / "c.csv", {});
    // Still six: the start of download 9 reaches nobody after stopListening().
    EXPECT_EQ(told.size(), 6u);
    // Ended downloads stay in the list: 7 failed and 8 was cancelled, yet both are counted beside
    // 9.
    ASSERT_EQ(list.entries().size(), 3u);
    EXPECT_EQ(list.entries().front().id, 7) << "oldest first";
}

} // namespace
} // namespace mgx::test
