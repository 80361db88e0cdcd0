// A file replaced through a temporary beside it: whole or not at all.

#include "file_replacement.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace mgx::test {
namespace {

// Looks only at the folder itself, since without wxDIR_DIRS the listing does not go into
// subfolders. Hidden files are asked for because a temporary's name begins with a dot and a
// leftover one would otherwise go unseen. Sorting makes the result independent of directory order.
std::vector<wxString> filesIn(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    files.Sort();
    return std::vector<wxString>(files.begin(), files.end());
}

TEST(FileReplacement, TheTemporaryIsHiddenBesideTheTarget)
{
    TempDir folder;
    FileReplacement a(folder / "out.pdf");
    FileReplacement b(folder / "out.pdf");
    EXPECT_EQ(wxFileName(a.temporary()).GetPath(), folder.path());
    EXPECT_TRUE(wxFileName(a.temporary()).GetFullName().StartsWith("."));
    EXPECT_NE(a.temporary(), a.target());
    // Two replacements of one target must not share a temporary, or one would write into the
    // other's unfinished file.
    EXPECT_NE(a.temporary(), b.temporary());
}

TEST(FileReplacement, CommitReplacesTheOldFileAndKeepsItsPermissions)
{
    TempDir folder;
    const wxString target = folder / "out.pdf";
    writeFile(target, "old");
    ::chmod(target.utf8_str(), 0640);
    FileReplacement replacement(target);
    // The caller writes the temporary itself; commit() only puts it in the target's place.
    writeFile(replacement.temporary(), "new");
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(readFile(target), "new");
    struct stat st;
    ASSERT_EQ(::stat(target.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The exact list also proves that the temporary is gone after the commit.
    EXPECT_EQ(filesIn(folder.path()), std::vector<wxString>{target});
}

TEST(FileReplacement, FailuresLeaveTheOldFileAndNoTemporary)
{
    TempDir folder;
    const wxString target = folder / "out.pdf";
    writeFile(target, "old");
    {
        // Discarded on purpose.
        FileReplacement replacement(target);
        writeFile(replacement.temporary(), "partial");
        replacement.discard();
    }
    {
        // Never committed: goes with the object.
        FileReplacement replacement(target);
        writeFile(replacement.temporary(), "partial");
    }
    {
        // Nothing was written: nothing to commit.
        FileReplacement replacement(target);
        // With no temporary on disk commit() must report failure, not remove or empty the target.
        EXPECT_FALSE(replacement.commit());
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(filesIn(folder.path()), std::vector<wxString>{target});

    // A target the temporary cannot be renamed over (a folder with files).
    const wxString taken = folder / "taken.pdf";
    ASSERT_TRUE(wxFileName::Mkdir(taken));
    writeFile(taken + "/inside", "kept");
    FileReplacement replacement(taken);
    writeFile(replacement.temporary(), "new");
    EXPECT_FALSE(replacement.commit());
    EXPECT_EQ(readFile(taken + "/inside"), "kept");
    // Checked while the replacement still exists, so it is the failed commit() that removed the
    // temporary, not the destructor.
    EXPECT_FALSE(wxFileName::FileExists(replacement.temporary()));
}

} // namespace
} // namespace mgx::test
