// The descriptor "app.xml" rules and the server-installation marker.
#include "descriptor.h"
#include "globals.h"
#include "origins.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <optional>
#include <string>

using mgx::test::TempDir;
using mgx::test::writeFile;

namespace {

class DescriptorTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = wxGetCwd();
        wxSetWorkingDirectory(dir.path());
    }
    void TearDown() override { wxSetWorkingDirectory(previous); }
    TempDir dir;
    wxString previous;
};

TEST_F(DescriptorTest, ReadsAllAttributes)
{
    writeFile(dir / "app.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<app name=\"Gestion\" company=\"Soci\xc3\xa9t\xc3\xa9\" mail=\"a@b.c\" phone=\"0102\" domain=\"example.org\" port=\"8800\"/>");
    ASSERT_TRUE(mgx::readDescriptor());
    EXPECT_EQ(mgx::appName, "Gestion");
    EXPECT_EQ(mgx::appCompany, wxString::FromUTF8("Société"));
    EXPECT_EQ(mgx::appMail, "a@b.c");
    EXPECT_EQ(mgx::appPhone, "0102");
    EXPECT_EQ(mgx::appDomain, "example.org");
    EXPECT_EQ(mgx::siteUrl, "http://example.org");
    EXPECT_EQ(mgx::serverAddress, "http://example.org");
    EXPECT_EQ(mgx::webServerPort, 8800);
}

TEST_F(DescriptorTest, AbsentAttributesBecomeEmpty)
{
    writeFile(dir / "app.xml", "<app name=\"Only\"><child domain=\"ignored\"/></app>");
    ASSERT_TRUE(mgx::readDescriptor());
    EXPECT_EQ(mgx::appName, "Only");
    EXPECT_EQ(mgx::appCompany, "");
    EXPECT_EQ(mgx::appMail, "");
    EXPECT_EQ(mgx::appPhone, "");
    EXPECT_EQ(mgx::appDomain, "");
    EXPECT_EQ(mgx::siteUrl, "http://");
    EXPECT_EQ(mgx::serverAddress, "http://");
    EXPECT_EQ(mgx::webServerPort, 800);
}

TEST_F(DescriptorTest, RefusedDescriptors)
{
    // Deep enough to overflow the stack if it were taken in.
    std::string deep = "<app name=\"x\">";
    for (int i = 0; i < 400000; ++i)
        deep += "<a>";
    for (int i = 0; i < 400000; ++i)
        deep += "</a>";
    deep += "</app>";

    struct Case {
        const char* what;
        std::optional<std::string> content; // none: no file
    } cases[] = {
        {"missing", std::nullopt},
        {"root differs in case", "<App name=\"x\"/>"},
        {"other root", "<application name=\"x\"/>"},
        {"not well-formed", "<app name=\"x\">"},
        {"empty", ""},
        {"nested 400 000 levels deep", deep},
    };
    for (const Case& c : cases) {
        wxRemoveFile(dir / "app.xml");
        if (c.content)
            writeFile(dir / "app.xml", *c.content);
        mgx::appName = "before";
        EXPECT_FALSE(mgx::readDescriptor()) << c.what;
        EXPECT_EQ(mgx::appName, "before") << c.what;
    }
}

TEST_F(DescriptorTest, BadPortFallsBackTo800)
{
    for (const char* port : {"0", "70000", "abc", "-5", ""}) {
        writeFile(dir / "app.xml", std::string("<app name=\"x\" port=\"") + port + "\"/>");
        ASSERT_TRUE(mgx::readDescriptor());
        EXPECT_EQ(mgx::webServerPort, 800) << port;
    }
}

TEST_F(DescriptorTest, OriginsListsOtherTrustedSitesAndSaysWhatIsNoOrigin)
{
    writeFile(dir / "app.xml",
              "<app name=\"x\" origins=\"https://login.example.com  sign.example http://127.0.0.1:9000/\"/>");
    mgx::test::CapturedLog log;
    ASSERT_TRUE(mgx::readDescriptor());
    EXPECT_TRUE(mgx::trustedOrigins.mayShow("https://login.example.com/auth"));
    EXPECT_TRUE(mgx::trustedOrigins.mayShow("http://127.0.0.1:9000/x"));
    EXPECT_FALSE(mgx::trustedOrigins.mayShow("http://sign.example/"));
    EXPECT_EQ(log.errors(), std::vector<wxString>{wxString::FromUTF8("E4620 Origine ignorée dans app.xml : sign.example")});

    // Without the attribute, no other site is trusted.
    writeFile(dir / "app.xml", "<app name=\"x\"/>");
    log.clear();
    ASSERT_TRUE(mgx::readDescriptor());
    EXPECT_FALSE(mgx::trustedOrigins.mayShow("https://login.example.com/auth"));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(DescriptorTest, PeekLeavesGlobalsAlone)
{
    writeFile(dir / "x/app.xml", "<app name=\"N\" company=\"C\"/>");
    mgx::appName = "unchanged";
    wxString company, name;
    ASSERT_TRUE(mgx::peekDescriptorNames(dir / "x/app.xml", company, name));
    EXPECT_EQ(company, "C");
    EXPECT_EQ(name, "N");
    EXPECT_EQ(mgx::appName, "unchanged");
    EXPECT_FALSE(mgx::peekDescriptorNames(dir / "none.xml", company, name));
}

} // namespace

namespace {

TEST(ServerMarker, OnlyARegularFileCounts)
{
    TempDir dir;
    EXPECT_FALSE(mgx::hasServerMarker(dir.path()));
    wxMkdir(dir / "server");
    EXPECT_FALSE(mgx::hasServerMarker(dir.path()));
    TempDir other;
    writeFile(other / "server", "");
    EXPECT_TRUE(mgx::hasServerMarker(other.path()));
}

} // namespace
