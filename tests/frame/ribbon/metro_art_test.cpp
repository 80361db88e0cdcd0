// The ribbon's flat art: scheme, metrics and the surfaces it paints.
#include "draw_support.h"
#include "frame_fixture.h"
#include "metro_art_provider.h"

#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/image.h>
#include <wx/settings.h>

using namespace mgx;
using mgx::test::drawn;
using mgx::test::FrameTest;
using mgx::test::pixel;

namespace {

// A colour that no expected surface below has, so finding it in an image means the art painted
// nothing at that pixel.
const wxColour untouched(1, 2, 3); // what drawn() starts from

TEST(MetroArt, SchemeFontsAndMetrics)
{
    wxRibbonMetroArtProvider art;
    wxColour primary, secondary, tertiary;
    art.GetColourScheme(&primary, &secondary, &tertiary);
    EXPECT_EQ(primary, wxColour(255, 255, 255));
    EXPECT_EQ(secondary, wxColour(120, 174, 229));
    EXPECT_EQ(tertiary, wxColour(0, 0, 0));

    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // The three label fonts must equal the system's GUI font, so the expectation follows the
    // machine the test runs on instead of naming a face or size.
    for (int id : {wxRIBBON_ART_TAB_LABEL_FONT, wxRIBBON_ART_BUTTON_BAR_LABEL_FONT, wxRIBBON_ART_PANEL_LABEL_FONT})
        EXPECT_EQ(art.GetFont(id), gui) << id;

    // The page borders are uneven from top to bottom, 1 against 3, so swapping those two values
    // would fail here; left and right are both 2 and would not show it.
    const std::pair<int, int> metrics[] = {
        {wxRIBBON_ART_TAB_SEPARATION_SIZE, 3},
        {wxRIBBON_ART_PAGE_BORDER_LEFT_SIZE, 2},
        {wxRIBBON_ART_PAGE_BORDER_TOP_SIZE, 1},
        {wxRIBBON_ART_PAGE_BORDER_RIGHT_SIZE, 2},
        {wxRIBBON_ART_PAGE_BORDER_BOTTOM_SIZE, 3},
        {wxRIBBON_ART_PANEL_X_SEPARATION_SIZE, 2},
        {wxRIBBON_ART_PANEL_Y_SEPARATION_SIZE, 1},
        {wxRIBBON_ART_TOOL_GROUP_SEPARATION_SIZE, 3},
        {wxRIBBON_ART_GALLERY_BITMAP_PADDING_LEFT_SIZE, 4},
        {wxRIBBON_ART_GALLERY_BITMAP_PADDING_RIGHT_SIZE, 4},
        {wxRIBBON_ART_GALLERY_BITMAP_PADDING_TOP_SIZE, 4},
        {wxRIBBON_ART_GALLERY_BITMAP_PADDING_BOTTOM_SIZE, 4},
    };
    for (const auto& [id, value] : metrics)
        EXPECT_EQ(art.GetMetric(id), value) << id;
}

TEST(MetroArt, FlatSurfaces)
{
    wxRibbonMetroArtProvider original;
    std::unique_ptr<wxRibbonArtProvider> clone(original.Clone());
    // A Clone inherited from a base provider would return that base type and paint its look. The
    // cast proves that the copy is still the flat art.
    ASSERT_NE(dynamic_cast<wxRibbonMetroArtProvider*>(clone.get()), nullptr);

    // The same drawing checks run on the original and on its clone, so a colour lost in copying
    // shows up. The static_cast gives both list entries the one pointer type that the braced list
    // needs.
    for (wxRibbonArtProvider* art : {static_cast<wxRibbonArtProvider*>(&original), clone.get()}) {
        wxImage image = drawn(wxSize(100, 30), [&](wxDC& dc) { art->DrawTabCtrlBackground(dc, nullptr, wxRect(0, 0, 100, 30)); });
        EXPECT_EQ(pixel(image, 50, 10), wxColour(254, 254, 254));
        // The area is 30 high, so row 29 is its last one: the line that closes the tab area at the
        // bottom.
        EXPECT_EQ(pixel(image, 50, 29), wxColour(218, 219, 220));

        image = drawn(wxSize(100, 60), [&](wxDC& dc) { art->DrawPageBackground(dc, nullptr, wxRect(0, 0, 100, 60)); });
        EXPECT_EQ(pixel(image, 50, 30), wxColour(245, 246, 247));
        EXPECT_EQ(pixel(image, 0, 0), wxColour(245, 246, 247)); // no gradient, no rounded corner
        EXPECT_EQ(pixel(image, 50, 59), wxColour(218, 219, 220));

        struct Case {
            long state;
            wxColour border, fill;
        };
        // The states build on each other: a large button at rest paints neither border nor fill,
        // the hovered flag brings the light pair, and the active flag added to hovered has to win
        // with the stronger pair.
        const Case cases[] = {
            {wxRIBBON_BUTTONBAR_BUTTON_LARGE, untouched, untouched},
            {wxRIBBON_BUTTONBAR_BUTTON_LARGE | wxRIBBON_BUTTONBAR_BUTTON_NORMAL_HOVERED, wxColour(164, 206, 249),
             wxColour(232, 239, 247)},
            {wxRIBBON_BUTTONBAR_BUTTON_LARGE | wxRIBBON_BUTTONBAR_BUTTON_NORMAL_HOVERED |
                 wxRIBBON_BUTTONBAR_BUTTON_NORMAL_ACTIVE,
             wxColour(102, 167, 232), wxColour(209, 232, 255)},
        };
        for (const Case& c : cases) {
            image = drawn(wxSize(80, 80), [&](wxDC& dc) {
                // The rectangle starts at 10 and is 50 wide, so its last column is 10 + 50 - 1 =
                // 59, which is where the right edge is sampled below. The empty label keeps text
                // away from the sampled pixels.
                art->DrawButtonBarButton(dc, nullptr, wxRect(10, 10, 50, 60), wxRIBBON_BUTTON_NORMAL, c.state, "",
                                         wxBitmap(wxImage(8, 8)), wxNullBitmap);
            });
            EXPECT_EQ(pixel(image, 30, 10), c.border) << c.state; // top edge
            EXPECT_EQ(pixel(image, 10, 40), c.border) << c.state; // left edge
            EXPECT_EQ(pixel(image, 59, 40), c.border) << c.state; // right edge
            // Two pixels in from the corner, which is past the one-pixel border and still clear of
            // the icon.
            EXPECT_EQ(pixel(image, 12, 12), c.fill) << c.state;
        }
    }
}

// Tabs and panels are drawn from real pages and panels, so these tests use the provider of a
// ribbon built from the example description rather than one standing alone.
class MetroArtInRibbonTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        makeFrame(mgx::test::fixtureText("example.xml"));
        ASSERT_NE(frame->ribbon().bar(), nullptr);
        // The bar keeps ownership of its provider, so this pointer is good only while the frame
        // lives and must not be deleted here. If the cast fails, the assertion after it keeps the
        // test body from running.
        art = dynamic_cast<wxRibbonMetroArtProvider*>(frame->ribbon().bar()->GetArtProvider());
        ASSERT_NE(art, nullptr);
    }
    wxRibbonMetroArtProvider* art = nullptr;
};

TEST_F(MetroArtInRibbonTest, PageTabs)
{
    struct Case {
        bool active, hovered;
        wxColour fill, outline;
    };
    // The active tab has the same fill as the page background, so the two run together; a hovered
    // one is slightly lighter, and a tab that is neither leaves the tab area showing through.
    const Case cases[] = {
        {true, false, wxColour(245, 246, 247), wxColour(218, 219, 220)},
        {false, true, wxColour(253, 253, 253), wxColour(218, 219, 220)},
        {false, false, untouched, untouched},
    };
    for (const Case& c : cases) {
        // A plain record that the ribbon bar normally fills in, so the flags and the rectangle are
        // set by hand for each case.
        wxRibbonPageTabInfo tab;
        tab.rect = wxRect(10, 5, 120, 25);
        tab.page = frame->ribbon().bar()->GetPage(0);
        tab.active = c.active;
        tab.hovered = c.hovered;
        tab.highlight = false;
        tab.shown = true;
        const wxImage image = drawn(wxSize(150, 40), [&](wxDC& dc) { art->DrawTab(dc, frame->ribbon().bar(), tab); });
        // The tab covers x 10 to 129 and y 5 to 29. This point lies just inside the top left
        // corner, while the next three lie on the outline itself. The bottom edge is not checked.
        EXPECT_EQ(pixel(image, 12, 8), c.fill) << c.active << c.hovered;
        EXPECT_EQ(pixel(image, 10, 15), c.outline);  // left
        EXPECT_EQ(pixel(image, 70, 5), c.outline);   // top
        EXPECT_EQ(pixel(image, 129, 15), c.outline); // right
    }
}

TEST_F(MetroArtInRibbonTest, PanelShowsThePageWithALineOnItsRight)
{
    // Relies on the first page of example.xml having a panel as its first child.
    auto* panel = dynamic_cast<wxRibbonPanel*>(frame->ribbon().bar()->GetPage(0)->GetChildren()[0]);
    ASSERT_NE(panel, nullptr);
    const wxSize size(180, 90);
    const wxImage image = drawn(size, [&](wxDC& dc) { art->DrawPanelBackground(dc, panel, wxRect(size)); });
    EXPECT_EQ(pixel(image, 2, 5), wxColour(245, 246, 247));
    // With a width of 180 the line is at x = 179. The next check finds the page colour again at
    // 178, which proves the line is one pixel wide.
    EXPECT_EQ(pixel(image, size.x - 1, size.y / 2), wxColour(226, 227, 228));
    EXPECT_EQ(pixel(image, size.x - 2, size.y / 2), wxColour(245, 246, 247));
}

} // namespace
