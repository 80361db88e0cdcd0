// Folders for their owner's eyes only.

#include "private_folder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace mgx {
namespace {

mode_t modeOf(const wxString& path)
{
    struct stat info {};
    return ::stat(path.utf8_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(PrivateFolder, MakesOrClosesAFolderAndRefusesWhatIsNone)
{
    test::TempDir dir;
    ::mkdir((dir / "open").utf8_str(), 0755);
    test::writeFile(dir / "open/old.xml", "<x/>");
    ::chmod((dir / "open/old.xml").utf8_str(), 0644);
    ::mkdir((dir / "target").utf8_str(), 0777);
    ::chmod((dir / "target").utf8_str(), 0777);
    ::symlink((dir / "target").utf8_str(), (dir / "link").utf8_str());
    test::writeFile(dir / "file", "x");
    ::symlink((dir / "nowhere").utf8_str(), (dir / "dangling").utf8_str());
    const mode_t umaskBefore = ::umask(0); // the widest a process could ask for

    const struct {
        const char* path;     // under dir
        bool made;
        const char* modeOf;   // under dir: the folder whose mode becomes 0700
    } cases[] = {
        {"absent", true, "absent"},
        {"parent/and/child", true, "parent/and/child"},
        {"open", true, "open"},
        {"link", true, "target"}, // a cache kept elsewhere through a link
        {"file", false, nullptr},
        {"dangling", false, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makePrivateFolder(dir / c.path), c.made) << c.path;
        if (c.modeOf)
            EXPECT_EQ(modeOf(dir / c.modeOf), 0700u) << c.path;
    }
    ::umask(umaskBefore);
    // What was inside stays, and a plain file is left as it was.
    EXPECT_EQ(test::readFile(dir / "open/old.xml"), "<x/>");
    EXPECT_EQ(test::readFile(dir / "file"), "x");
    EXPECT_FALSE(makePrivateFolder(""));
}

} // namespace
} // namespace mgx
