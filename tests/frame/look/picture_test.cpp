// Pictures of the installation and their fallback.
#include "frame_fixture.h"
#include "picture.h"

#include <wx/ribbon/bar.h>

using namespace mgx;
using mgx::test::TempDir;
using mgx::test::writeFile;
using mgx::test::writePng;

namespace {

wxColour centre(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class PicturesTest : public testing::Test {
protected:
    void SetUp() override { installDir = dir.path(); }
    mgx::test::SavedGlobals saved;
    mgx::test::CapturedLog log;
    TempDir dir;
};

TEST_F(PicturesTest, NamedPictureElseTheFallback)
{
    writePng(dir / "img/a.png", 32, 32, *wxBLUE);
    writePng(dir / "img/print.png", 24, 20, *wxRED);
    writeFile(dir / "img/broken.png", "not a png");
    writeFile(dir / "img/folder.png/inside", "");

    struct Case {
        const char* name;
        wxSize size;
        wxColour colour;
    };
    const Case cases[] = {
        {"print", wxSize(24, 20), *wxRED},  {"missing", wxSize(32, 32), *wxBLUE},
        {"broken", wxSize(32, 32), *wxBLUE}, {"folder", wxSize(32, 32), *wxBLUE},
        {"", wxSize(32, 32), *wxBLUE},      {"a", wxSize(32, 32), *wxBLUE},
    };
    for (const Case& c : cases) {
        const wxBitmap bitmap = loadBitmap(c.name);
        ASSERT_TRUE(bitmap.IsOk()) << c.name;
        EXPECT_EQ(bitmap.GetSize(), c.size) << c.name;
        EXPECT_EQ(centre(bitmap), c.colour) << c.name;
        const wxIcon icon = loadIcon(c.name);
        ASSERT_TRUE(icon.IsOk()) << c.name;
        EXPECT_EQ(icon.GetSize(), c.size) << c.name;
    }
    EXPECT_TRUE(log.entries().empty()); // a missing picture is nobody's business
}

TEST_F(PicturesTest, NoFallbackGivesAnInvalidPicture)
{
    writePng(dir / "img/print.png", 24, 20, *wxRED);
    EXPECT_TRUE(loadBitmap("print").IsOk());
    EXPECT_FALSE(loadBitmap("missing").IsOk());
    EXPECT_FALSE(loadIcon("a").IsOk());
    installDir = dir / "nowhere";
    EXPECT_FALSE(loadIcon("a").IsOk());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PicturesTest, PathUsesThePlatformSeparator)
{
    installDir = "/opt/mgx";
    EXPECT_EQ(picturePath("a"), wxString("/opt/mgx") + wxFILE_SEP_PATH + "img" + wxFILE_SEP_PATH + "a.png");
}

// A picture at each screen scale, from the files the installation has: the
// file made for the scale as it is, else the largest scaled smoothly; its
// size in the window always that of the 1x picture.
TEST_F(PicturesTest, PictureForTheScreensScale)
{
    // 1x red, 2x green, 3x blue: the colour tells which file was read.
    writePng(dir / "img/all.png", 32, 32, *wxRED);
    writePng(dir / "img/all@2x.png", 64, 64, *wxGREEN);
    writePng(dir / "img/all@3x.png", 96, 96, *wxBLUE);
    writePng(dir / "img/two.png", 32, 32, *wxRED);
    writePng(dir / "img/two@2x.png", 64, 64, *wxGREEN);
    writePng(dir / "img/only2x@2x.png", 48, 40, *wxGREEN); // no 1x file: 24 x 20 in the window
    writePng(dir / "img/one.png", 16, 16, *wxRED);
    writeFile(dir / "img/broken2x@2x.png", "not a png");
    writePng(dir / "img/broken2x.png", 32, 32, *wxRED);
    writePng(dir / "img/a.png", 32, 32, *wxBLACK);
    writePng(dir / "img/a@2x.png", 64, 64, *wxWHITE);

    struct Case {
        const char* name;
        double scale;
        wxSize pixels;
        wxColour colour;
    };
    const Case cases[] = {
        {"all", 1, wxSize(32, 32), *wxRED},
        {"all", 2, wxSize(64, 64), *wxGREEN},
        {"all", 3, wxSize(96, 96), *wxBLUE},
        {"all", 1.25, wxSize(40, 40), *wxBLUE}, // between files: the largest, scaled down
        {"all", 1.5, wxSize(48, 48), *wxBLUE},
        {"two", 3, wxSize(96, 96), *wxGREEN},   // no 3x: the 2x scaled up
        {"two", 1.5, wxSize(48, 48), *wxGREEN},
        {"two", 1, wxSize(32, 32), *wxRED},
        {"only2x", 1, wxSize(24, 20), *wxGREEN}, // no 1x: the 2x scaled down
        {"only2x", 2, wxSize(48, 40), *wxGREEN},
        {"one", 2, wxSize(32, 32), *wxRED},      // only 1x: scaled up
        {"one", 1, wxSize(16, 16), *wxRED},
        {"broken2x", 2, wxSize(64, 64), *wxRED}, // the 2x does not decode: the 1x
        {"missing", 1, wxSize(32, 32), *wxBLACK}, // the fallback, at the scale too
        {"missing", 2, wxSize(64, 64), *wxWHITE},
        {"missing", 3, wxSize(96, 96), *wxWHITE},
    };
    for (const Case& c : cases) {
        const wxBitmap bitmap = loadBitmap(c.name, c.scale);
        const std::string what = std::string(c.name) + " at " + std::to_string(c.scale);
        ASSERT_TRUE(bitmap.IsOk()) << what;
        EXPECT_EQ(bitmap.GetSize(), c.pixels) << what;
        EXPECT_DOUBLE_EQ(bitmap.GetScaleFactor(), c.scale) << what;
        EXPECT_NEAR(bitmap.GetLogicalWidth(), c.pixels.x / c.scale, 0.01) << what;
        EXPECT_EQ(centre(bitmap), c.colour) << what;
    }
    // The small form comes from the same file at half the size.
    const PictureFile file = readPicture("all", 2);
    EXPECT_EQ(file.scale, 2);
    const wxBitmap small = pictureBitmap(file, 2, 0.5);
    EXPECT_EQ(small.GetSize(), wxSize(32, 32));
    EXPECT_EQ(centre(small), *wxGREEN);
    EXPECT_TRUE(log.entries().empty());

    // The window icon in every size the installation has.
    const wxIconBundle icons = loadIconBundle("a");
    EXPECT_EQ(icons.GetIconCount(), 2u);
    EXPECT_TRUE(icons.GetIcon(wxSize(64, 64), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_TRUE(icons.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE).IsOk());
}

// An installation without pictures still gets its ribbon.
class NoPicturesTest : public mgx::test::FrameTest {
protected:
    void SetUp() override { installDir = install / "no-pictures"; }
};

int asserts = 0;
void countAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++asserts; }

TEST_F(NoPicturesTest, RibbonIsBuiltWithoutAnyPicture)
{
    asserts = 0;
    wxAssertHandler_t previous = wxSetAssertHandler(countAssert);
    makeFrame(mgx::test::fixtureText("example.xml"));
    ASSERT_NE(frame->ribbon().bar(), nullptr);
    EXPECT_EQ(frame->ribbon().bar()->GetPageCount(), 2u);
    frame->Show();
    frame->Update();
    for (int i = 0; i < 5; ++i)
        wxTheApp->ProcessIdle();
    wxSetAssertHandler(previous);
    EXPECT_EQ(asserts, 0);
}

// Pictures one pixel wide or high, or both, as button pictures (the first of
// a bar sets the bar's size), page icons and panel icons: built, drawn wide
// and narrow (where buttons show their small, halved pictures) and rebuilt
// without a single assertion.
class ThinPicturesTest : public mgx::test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        writePng(install / "img/tall.png", 1, 40, *wxRED);
        writePng(install / "img/wide.png", 40, 1, *wxRED);
        writePng(install / "img/dot.png", 1, 1, *wxRED);
        previous = wxSetAssertHandler(failOnAssert);
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        wxSetAssertHandler(previous);
    }

    static void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                             const wxString& msg)
    {
        ADD_FAILURE() << "assertion at " << file << ":" << line << " in " << func << ": " << cond << " " << msg;
    }

    static void runIdle()
    {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
    }

    wxAssertHandler_t previous = nullptr;
};

TEST_F(ThinPicturesTest, ScaledWithoutAssertions)
{
    const char* description =
        "<r><main><ui>"
        "<page ui='1' label='Haute' img='tall'>"
        "<panel label='Hautes' img='tall'><button label='H' img='tall' sid='/h'/><button label='L' img='wide' sid=''/>"
        "<button label='B' img='b' sid=''/><dropButton label='D' img='dot' sid='/d'/></panel>"
        "<panel label='Larges' img='wide'><button label='L' img='wide' sid=''/><button label='H' img='tall' sid=''/></panel>"
        "<panel label='Points' img='dot'><button label='P' img='dot' sid=''/><button label='B' img='b' sid=''/></panel>"
        "<panel label='Normales' img='b'><button label='B' img='b' sid=''/><button label='P' img='dot' sid=''/></panel>"
        "</page>"
        "<page ui='1' label='Large' img='wide'><panel label='W' img='wide'><button label='W' img='wide' sid=''/></panel></page>"
        "<page ui='1' label='Point' img='dot'><panel label='P' img='dot'><button label='P' img='dot' sid=''/></panel></page>"
        "</ui></main></r>";
    makeFrame(description);
    ASSERT_NE(frame->ribbon().bar(), nullptr);
    frame->Show();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Wide, then narrow: large buttons, then small ones.
        for (const wxSize size : {wxSize(1000, 500), wxSize(160, 500)}) {
            frame->SetSize(size);
            frame->Layout();
            frame->getContentPanel()->Layout();
            for (size_t page = 0; page < frame->ribbon().bar()->GetPageCount(); ++page) {
                if (!frame->ribbon().bar()->IsPageShown(page))
                    continue;
                frame->ribbon().bar()->SetActivePage(page);
                frame->Update();
                runIdle();
            }
        }
        ASSERT_TRUE(frame->ribbon().setupUI(wxString(description)));
        runIdle();
    }
    EXPECT_TRUE(log.errors().empty());
}

} // namespace
