// A finished download that may replace the ribbon ("menu.xml").
#include "control_ids.h"
#include "download_events.h"
#include "frame_fixture.h"
#include "interface_download.h"

#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>

using namespace mgx;
using mgx::test::exists;
using mgx::test::FrameTest;
using mgx::test::fixtureText;
using mgx::test::writeFile;

namespace {

class AfterDownloadTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        makeFrame(fixtureText("example.xml"));
    }

    // Saves bytes where the browser would and reports the finished download.
    void download(const wxString& name, const std::string& bytes)
    {
        path = install / ("instances/" + name);
        writeFile(path, bytes);
        wxCommandEvent done(EVT_DOWNLOAD_COMPLETED, wxID_ANY);
        done.SetString(path);
        frame->GetEventHandler()->ProcessEvent(done);
        waitForReadings();
    }

    // Saves bytes and reports the download, without waiting for its reading.
    void downloadNoWait(const std::string& bytes)
    {
        path = install / "instances/menu.xml";
        writeFile(path, bytes);
        wxCommandEvent done(EVT_DOWNLOAD_COMPLETED, wxID_ANY);
        done.SetString(path);
        frame->GetEventHandler()->ProcessEvent(done);
    }

    size_t pages() { return frame->ribbon().bar() ? frame->ribbon().bar()->GetPageCount() : 0; }

    // The label of the first page shown, or "".
    wxString shownPage()
    {
        wxRibbonBar* ribbon = frame->ribbon().bar();
        for (size_t i = 0; ribbon && i < ribbon->GetPageCount(); ++i)
            if (ribbon->IsPageShown(i))
                return ribbon->GetPage(i)->GetLabel();
        return wxString();
    }

    wxString path;
};

TEST_F(AfterDownloadTest, TheSameTextTwiceRebuildsOnce)
{
    const std::string skips = mgx::test::readFile(mgx::test::fixturePath("skips.xml"));
    download("menu.xml", skips);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(pages(), 3u); // the replaced pages are gone
    EXPECT_EQ(frame->ribbon().currentInterface(), wxString::FromUTF8(skips));

    const int ids = mgx::nextControlId;
    download("menu.xml", skips);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(pages(), 3u);
    EXPECT_EQ(mgx::nextControlId, ids);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AfterDownloadTest, TheStartUpTextIsNotAppliedAgain)
{
    download("menu.xml", mgx::test::readFile(mgx::test::fixturePath("example.xml")));
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(pages(), 2u);
}

TEST_F(AfterDownloadTest, OtherFilesAreLeftAlone)
{
    for (const char* name : {"report.xml", "MENU.XML", "menu.xml.part", "menu.xmlx"}) {
        download(name, "<broken");
        EXPECT_TRUE(exists(path)) << name;
    }
    EXPECT_EQ(pages(), 2u);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(frame->ribbon().currentInterface(), fixtureText("example.xml"));

    download("othermenu.xml", mgx::test::readFile(mgx::test::fixturePath("faults.xml")));
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(frame->ribbon().bar()->GetPage(1)->GetLabel(), L"Tr\u00e9sorerie");
}

TEST_F(AfterDownloadTest, BrokenTextIsReportedOnceAndNotRetried)
{
    download("menu.xml", "<ui><page>");
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(log.errors(), std::vector<wxString>{"E4559 Noeud invailde"});
    EXPECT_EQ(frame->ribbon().currentInterface(), "<ui><page>");

    download("menu.xml", "<ui><page>");
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(pages(), 2u);

    // A description without main/ui is remembered as well.
    log.clear();
    download("menu.xml", "<r/>");
    download("menu.xml", "<r/>");
    EXPECT_EQ(log.errors(),
              std::vector<wxString>{"Erreur 5223:  Impossible de charger l'interface de l'application."});

    // A good one afterwards is applied.
    download("menu.xml", mgx::test::readFile(mgx::test::fixturePath("faults.xml")));
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(frame->ribbon().bar()->GetPage(1)->GetLabel(), L"Tr\u00e9sorerie");
}

// Over the start-up download's limit, or nested beyond any real description:
// refused with a message, the file removed, the ribbon kept.
TEST_F(AfterDownloadTest, OversizedOrDeeplyNestedFilesAreRefused)
{
    std::string large = "<r><main><ui><page ui='1' label='L' img='b'><panel label='P'>";
    while (large.size() <= maxInterfaceBytes)
        large += "<button label='B' img='b' sid='/t'/>\n";
    large += "</panel></page></ui></main></r>";
    std::string deep = "<r><main><ui>";
    for (int i = 0; i < 500000; ++i)
        deep += "<x>";
    for (int i = 0; i < 500000; ++i)
        deep += "</x>";
    deep += "</ui></main></r>";

    const struct {
        const char* what;
        const std::string& bytes;
        wxString error;
    } cases[] = {
        {"oversized", large, L"E4603 Fichier menu.xml refus\u00e9 : plus de 8 Mo"},
        {"nested 500 000 levels deep", deep, "E4559 Noeud invailde"},
    };
    for (const auto& c : cases) {
        log.clear();
        download("menu.xml", c.bytes);
        EXPECT_FALSE(exists(path)) << c.what;
        EXPECT_EQ(log.errors(), std::vector<wxString>{c.error}) << c.what;
        EXPECT_EQ(pages(), 2u) << c.what;
    }
}

// Latin-1 files are read as such; a description declaring an encoding of
// the toolkit's converters is applied all the same.
TEST_F(AfterDownloadTest, Latin1FilesAreRead)
{
    const struct {
        std::string bytes;
        wxString label;
    } cases[] = {
        {"<r><main><ui><page ui='1' label='Tr\xe9sorerie' img='b'>"
         "<panel label='P'><button label='B' img='b' sid='/t'/></panel></page></ui></main></r>",
         L"Tr\u00e9sorerie"},
        {"<?xml version='1.0' encoding='windows-1252'?><r><main><ui><page ui='1' label='Caisse' img='b'>"
         "<panel label='P'><button label='B' img='b' sid='/t'/></panel></page></ui></main></r>",
         "Caisse"},
    };
    for (const auto& c : cases) {
        download("menu.xml", c.bytes);
        ASSERT_EQ(pages(), 1u);
        EXPECT_EQ(frame->ribbon().bar()->GetPage(0)->GetLabel(), c.label);
        EXPECT_TRUE(log.entries().empty());
    }
}

// Several megabytes: pages named name, each with a drop-down button holding
// thousands of buttons (registered, never shown; fewer than the ids there
// are), so that reading it takes long and building it does not.
std::string largeDescription(const std::string& name)
{
    const std::string words(300, 'x');
    std::string text = "<r><main><ui>";
    for (int page = 0; page < 4; ++page) {
        text += "<page ui='1' label='" + name + "' img='b'><panel label='P'>"
                "<dropButton label='D' img='b' sid='/d'>";
        for (int i = 0; i < 2500; ++i)
            text += "<button label='Bouton " + std::to_string(i) + " " + words + "' img='b' sid='/page/" +
                    std::to_string(i) + "'/>\n";
        text += "</dropButton></panel></page>";
    }
    return text + "</ui></main></r>";
}

std::string smallDescription(const std::string& name)
{
    return "<r><main><ui><page ui='1' label='" + name +
           "' img='b'><panel label='P'><button label='B' img='b' sid='/b'/></panel></page></ui></main></r>";
}

// The window keeps serving its events while a large description is read:
// a timer of the GUI thread fires many times between the download and the
// new ribbon.
TEST_F(AfterDownloadTest, ALargeDescriptionIsReadWhileTheWindowServesEvents)
{
    const std::string large = largeDescription("Grande");
    ASSERT_GT(large.size(), 3u * 1024 * 1024);
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    timer.Start(5);
    downloadNoWait(large);
    EXPECT_FALSE(exists(path)); // consumed as it arrived, as before
    const int ticksBefore = ticks;
    ASSERT_TRUE(mgx::test::pumpUntil([&] { return shownPage() == "Grande"; }));
    const int ticksDuring = ticks - ticksBefore;
    timer.Stop();
    EXPECT_GE(ticksDuring, 5);
    waitForReadings();
    EXPECT_EQ(pages(), 4u);
    EXPECT_EQ(frame->ribbon().currentInterface(), wxString::FromUTF8(large));
    size_t pageCommands = 0;
    for (const auto& entry : frame->commands().commandMap())
        pageCommands += entry.second.StartsWith("/page/");
    EXPECT_EQ(pageCommands, 4u * 2500);
    EXPECT_TRUE(log.entries().empty());
}

// Descriptions downloaded one right after the other are applied in the order
// they arrived, whatever each takes to read: the last one stays, and each
// one's messages are shown.
TEST_F(AfterDownloadTest, DescriptionsInQuickSuccessionEndWithTheLast)
{
    const std::string large = largeDescription("Grande");
    const struct {
        const char* what;
        std::vector<std::string> downloads;
        wxString shown;
        std::vector<wxString> errors;
    } cases[] = {
        {"large, then small", {large, smallDescription("Petite")}, "Petite", {}},
        {"small, then large", {smallDescription("Petite"), large}, "Grande", {}},
        {"large, then broken", {large, "<ui><page>"}, "Grande", {"E4559 Noeud invailde"}},
        {"broken, small, the same broken", {"<r>", smallDescription("Petite"), "<r>"}, "Petite",
         {"E4559 Noeud invailde", "E4559 Noeud invailde"}},
        {"small twice", {smallDescription("Seconde"), smallDescription("Seconde")}, "Seconde", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        for (const std::string& bytes : c.downloads)
            downloadNoWait(bytes);
        waitForReadings();
        EXPECT_EQ(shownPage(), c.shown);
        EXPECT_EQ(frame->ribbon().currentInterface(), wxString::FromUTF8(c.downloads.back()));
        EXPECT_EQ(log.errors(), c.errors);
        mgx::test::destroyNow(frame);
        makeFrame(fixtureText("example.xml"));
    }
}

// Closing the window while a description is being read: the reading is
// dropped, nothing is left behind.
TEST_F(AfterDownloadTest, ClosingWhileReadingDropsTheReading)
{
    downloadNoWait(largeDescription("Grande"));
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(frame->ribbon().readingDescriptions());
    mgx::test::destroyNow(frame);
    EXPECT_FALSE(frame);
    runIdle();
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
