// Where downloads go, from the name the server suggests.

#include "download_target.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

// Both "/" and "\" separate folders, whatever the platform: "a/b\c.xml" gives "c.xml". Leading
// dots alone do not spoil a name, so "..xml" is kept whole.
TEST(SafeFileName, KeepsOnlyTheLastPathComponent)
{
    const struct {
        const char* suggested;
        const char* safe;
    } cases[] = {
        {"menu.xml", "menu.xml"},
        {"../x.xml", "x.xml"},
        {"../../etc/passwd", "passwd"},
        {"/etc/cron.d/job.xml", "job.xml"},
        {"..\\..\\x.xml", "x.xml"},
        {"a/b\\c.xml", "c.xml"},
        {"..", ""},
        {".", ""},
        {"x/..", ""},
        {"dir/", ""},
        {"", ""},
        {".xml", ".xml"},
        {"..xml", "..xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(c.suggested), c.safe) << c.suggested;
}

TEST(DownloadTarget, XmlGoesUnderInstancesWithoutAsking)
{
    const DownloadTarget menu = downloadTarget("/opt/mgx", "menu.xml");
    EXPECT_FALSE(menu.askUser);
    EXPECT_FALSE(menu.refused);
    EXPECT_EQ(menu.path, "/opt/mgx/instances/menu.xml");

    // The suggested folders are dropped before the name is joined to instances, so neither "../"
    // nor an absolute path can lead out of it.
    EXPECT_EQ(downloadTarget("/opt/mgx", "../../x.xml").path, "/opt/mgx/instances/x.xml");
    EXPECT_EQ(downloadTarget("/opt/mgx", "/tmp/x.xml").path, "/opt/mgx/instances/x.xml");
    EXPECT_EQ(downloadTarget(wxString::FromUTF8("/home/zoé"), wxString::FromUTF8("menu-é.xml")).path,
              wxString::FromUTF8("/home/zoé/instances/menu-é.xml"));
}

// The ending must be exactly ".xml" in small letters and come last: "MENU.XML" and "menu.xml.exe"
// both ask. The path stays empty because the user has yet to choose it.
TEST(DownloadTarget, AnythingElseAsksTheUser)
{
    for (const char* name : {"MENU.XML", "menu.Xml", "report.csv", "menu.xml.exe", "menu.xmlx", "", ".."}) {
        const DownloadTarget target = downloadTarget("/opt/mgx", name);
        EXPECT_TRUE(target.askUser) << name;
        EXPECT_TRUE(target.path.empty()) << name;
    }
    // The name proposed to the user is cut to its last component as well.
    EXPECT_EQ(downloadTarget("/opt/mgx", "../report.csv").proposedName, "report.csv");
    EXPECT_EQ(downloadTarget("/opt/mgx", "..").proposedName, "");
}

} // namespace
} // namespace mgx
