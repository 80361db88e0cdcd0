// Pictures of the installation and their fallback.
#include "frame_fixture.h"
#include "picture.h"

#include <wx/ribbon/bar.h>

using namespace mgx;
using mgx::test::TempDir;
using mgx::test::writeFile;
using mgx::test::writePng;

namespace {

// Reads the pixel at half the width and height, for a 24 by 20 picture (12, 10). Callers check
// IsOk first, as an invalid bitmap has no pixels to convert.
wxColour centre(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class PicturesTest : public testing::Test {
protected:
    void SetUp() override { installDir = dir.path(); }
    // Declared first, so it is built before SetUp changes installDir and destroyed after the other
    // members.
    mgx::test::SavedGlobals saved;
    mgx::test::CapturedLog log;
    TempDir dir;
};

TEST_F(PicturesTest, NamedPictureElseTheFallback)
{
    // The fallback differs from print.png in both size and colour, so the checks below can tell
    // which of the two was loaded.
    writePng(dir / "img/a.png", 32, 32, *wxBLUE);
    writePng(dir / "img/print.png", 24, 20, *wxRED);
    writeFile(dir / "img/broken.png", "not a png");
    // Writing a file below it makes folder.png a directory: the path exists but holds no picture,
    // which has to end in the fallback like a missing file.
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
    // No a.png is written here, so a missing name has nothing to fall back to and the result is
    // invalid instead of an error in the log.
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

// An installation without pictures still gets its ribbon.
class NoPicturesTest : public mgx::test::FrameTest {
protected:
    // FrameTest::SetUp is not called. Only the folder is set, to one this test does not create,
    // and that must happen before makeFrame builds the ribbon.
    void SetUp() override { installDir = install / "no-pictures"; }
};

// A global counter, because wxSetAssertHandler takes a plain function pointer, which cannot carry
// state of its own.
int asserts = 0;
void countAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++asserts; }

TEST_F(NoPicturesTest, RibbonIsBuiltWithoutAnyPicture)
{
    asserts = 0;
    // Installed before the frame is made, so that assertions raised while the ribbon is being
    // built are counted as well as those from drawing it.
    wxAssertHandler_t previous = wxSetAssertHandler(countAssert);
    makeFrame(mgx::test::fixtureText("example.xml"));
    ASSERT_NE(frame->getRibbon(), nullptr);
    EXPECT_EQ(frame->getRibbon()->GetPageCount(), 2u);
    // Showing, updating and a few idle rounds give layout and painting a chance to use the invalid
    // bitmaps while assertions are still counted.
    frame->Show();
    frame->Update();
    for (int i = 0; i < 5; ++i)
        wxTheApp->ProcessIdle();
    wxSetAssertHandler(previous);
    EXPECT_EQ(asserts, 0);
}

} // namespace
