// The notebook's tab art on memory bitmaps: sizes, buttons, colours.
#include "draw_support.h"
#include "frame_fixture.h"
#include "tab_art.h"
#include "tab_metrics.h"

#include <wx/dcclient.h>
#include <wx/frame.h>

using namespace mgx;
using mgx::test::drawn;
using mgx::test::pixel;
using mgx::test::samePixels;

namespace {

const wxColour skyBlue(50, 153, 204);
const wxColour lightBlue(191, 216, 216);

class TabArtTest : public testing::Test {
protected:
    void SetUp() override { window = new wxFrame(nullptr, wxID_ANY, "tabs"); }
    void TearDown() override { mgx::test::destroyNow(window); }

    // Text extent in the art's measuring font, as a memory DC sees it.
    wxSize extent(const wxString& text)
    {
        wxBitmap bitmap(10, 10);
        wxMemoryDC dc(bitmap);
        dc.SetFont(art.GetMeasuringFont());
        return dc.GetTextExtent(text);
    }

    wxSize tabSize(const wxString& caption, const wxBitmapBundle& bitmap, int closeState, int* x = nullptr)
    {
        wxBitmap target(10, 10);
        wxMemoryDC dc(target);
        int extent = 0;
        return art.GetTabSize(dc, window, caption, bitmap, false, closeState, x ? x : &extent);
    }

    mgx::test::CapturedLog log;
    vtcAuiTabArt art;
    wxFrame* window = nullptr;
};

TEST_F(TabArtTest, GlyphColoursComeFromTheColourDatabase)
{
    EXPECT_EQ(wxTheColourDatabase->Find("SKY BLUE"), skyBlue);
    EXPECT_EQ(wxTheColourDatabase->Find("LIGHT BLUE"), lightBlue);
}

TEST_F(TabArtTest, SizingInfo)
{
    struct Case {
        unsigned flags;
        wxSize strip;
        size_t tabs;
        int width;
    };
    const Case cases[] = {
        {0, wxSize(1000, 25), 0, 100},
        {0, wxSize(150, 25), 0, 70},
        {0, wxSize(1000, 25), 5, 198},
        {0, wxSize(1000, 25), 50, 100},
        {0, wxSize(100, 25), 50, 45},
        {wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_WINDOWLIST_BUTTON, wxSize(200, 31), 0, 79},
        {wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_WINDOWLIST_BUTTON, wxSize(400, 31), 2, 179},
        {wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_WINDOWLIST_BUTTON, wxSize(2000, 31), 3, 220},
    };
    for (const Case& c : cases) {
        art.SetFlags(c.flags);
        art.SetSizingInfo(c.strip, c.tabs, window);
        EXPECT_EQ(art.GetFixedTabWidth(), c.width) << c.strip.x << " " << c.tabs;
        EXPECT_EQ(art.GetTabCtrlHeight(), c.strip.y);
    }
}

TEST_F(TabArtTest, TabSize)
{
    const wxSize caption = extent("Factures");
    const int sample = extent("ABCDEFXj").y;
    const wxBitmapBundle tall(wxBitmap(20, 60));
    const wxBitmapBundle small(wxBitmap(20, 4));

    int x = 0;
    EXPECT_EQ(tabSize("Factures", wxBitmapBundle(), wxAUI_BUTTON_STATE_HIDDEN, &x),
              wxSize(caption.x + 16, sample + 10));
    EXPECT_EQ(x, caption.x + 16);
    EXPECT_EQ(tabSize("Factures", wxBitmapBundle(), wxAUI_BUTTON_STATE_NORMAL),
              wxSize(caption.x + 16 + 3 + 16, sample + 10));
    EXPECT_EQ(tabSize("Factures", small, wxAUI_BUTTON_STATE_HIDDEN), wxSize(caption.x + 23 + 16, sample + 10));
    EXPECT_EQ(tabSize("Factures", tall, wxAUI_BUTTON_STATE_HOVER), wxSize(caption.x + 19 + 23 + 16, 70));
    // The height is the sample text's whatever the caption.
    EXPECT_EQ(tabSize("", wxBitmapBundle(), wxAUI_BUTTON_STATE_HIDDEN), wxSize(16, sample + 10));

    art.SetFlags(wxAUI_NB_TAB_FIXED_WIDTH);
    art.SetSizingInfo(wxSize(1000, 30), 5, window);
    EXPECT_EQ(tabSize("Factures", tall, wxAUI_BUTTON_STATE_NORMAL, &x), wxSize(198, 70));
    EXPECT_EQ(x, 198);
}

TEST_F(TabArtTest, BestStripHeight)
{
    int sample = 0;
    {
        wxClientDC dc(window);
        dc.SetFont(art.GetMeasuringFont());
        sample = dc.GetTextExtent("ABCDEFXj").y;
    }
    auto page = [](const wxBitmapBundle& bitmap) {
        wxAuiNotebookPage p;
        p.window = nullptr;
        p.caption = "Page";
        p.bitmap = bitmap;
        p.active = false;
        p.hover = false;
        return p;
    };
    wxAuiNotebookPageArray pages;
    EXPECT_EQ(art.GetBestTabCtrlSize(window, pages, wxDefaultSize), 2);
    pages.Add(page(wxBitmapBundle()));
    EXPECT_EQ(art.GetBestTabCtrlSize(window, pages, wxDefaultSize), sample + 12);
    pages.Add(page(wxBitmapBundle(wxBitmap(16, 40))));
    EXPECT_EQ(art.GetBestTabCtrlSize(window, pages, wxDefaultSize), std::max(sample, 40) + 12);
    // A uniform size asked for stands in for every page's bitmap.
    EXPECT_EQ(art.GetBestTabCtrlSize(window, pages, wxSize(10, 50)), 62);
    EXPECT_EQ(art.GetBestTabCtrlSize(window, pages, wxSize(10, 2)), sample + 12);
    EXPECT_EQ(art.GetBestTabCtrlSize(window, pages, wxSize(-1, 50)), std::max(sample, 40) + 12);
}

TEST_F(TabArtTest, StripButtons)
{
    struct Case {
        int id;
        int state;
        int orientation;
        wxRect box;
        wxPoint drawn; // a glyph pixel, relative to the box
        wxColour colour;
    };
    // Glyphs sit at (y + height) / 2 - 8: 4 here, not y + height / 2 - 8.
    const wxRect in(10, 4, 60, 20);
    const Case cases[] = {
        {wxAUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_NORMAL, wxRIGHT, wxRect(54, 4, 16, 16), wxPoint(3, 4), skyBlue},
        {wxAUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_DISABLED, wxRIGHT, wxRect(54, 4, 16, 16), wxPoint(3, 4), lightBlue},
        {wxAUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_PRESSED, wxLEFT, wxRect(11, 5, 16, 16), wxPoint(3, 4), skyBlue},
        {wxAUI_BUTTON_WINDOWLIST, wxAUI_BUTTON_STATE_HOVER, wxRIGHT, wxRect(54, 4, 16, 16), wxPoint(4, 6), skyBlue},
        {wxAUI_BUTTON_LEFT, wxAUI_BUTTON_STATE_NORMAL, wxLEFT, wxRect(10, 4, 16, 16), wxPoint(8, 3), skyBlue},
        {wxAUI_BUTTON_RIGHT, wxAUI_BUTTON_STATE_DISABLED, wxRIGHT, wxRect(54, 4, 16, 16), wxPoint(5, 3), lightBlue},
    };
    for (const Case& c : cases) {
        wxRect out;
        const wxImage image =
            drawn(wxSize(80, 30), [&](wxDC& dc) { art.DrawButton(dc, window, in, c.id, c.state, c.orientation, &out); });
        EXPECT_EQ(out, c.box) << c.id << " state " << c.state;
        EXPECT_EQ(pixel(image, c.box.x + c.drawn.x, c.box.y + c.drawn.y), c.colour) << c.id << " state " << c.state;
        EXPECT_EQ(pixel(image, c.box.x, c.box.y), wxColour(1, 2, 3)) << "transparent corner";
    }
}

TEST_F(TabArtTest, UnknownButtonsDrawNothing)
{
    const wxImage blank = drawn(wxSize(80, 30), [](wxDC&) {});
    for (int id : {102, 103, 109, 0, 201}) {
        wxRect out(-7, -7, -7, -7);
        const wxImage image = drawn(wxSize(80, 30), [&](wxDC& dc) {
            art.DrawButton(dc, window, wxRect(0, 0, 80, 30), id, wxAUI_BUTTON_STATE_NORMAL, wxRIGHT, &out);
        });
        EXPECT_TRUE(samePixels(image, blank)) << id;
        EXPECT_EQ(out, wxRect(-7, -7, -7, -7)) << id;
    }
}

TEST_F(TabArtTest, ColoursCannotBeChanged)
{
    auto background = [&] {
        return drawn(wxSize(120, 30), [&](wxDC& dc) { art.DrawBackground(dc, window, wxRect(0, 0, 120, 30)); });
    };
    const wxImage before = background();
    art.SetColour(*wxRED);
    art.SetActiveColour(*wxGREEN);
    EXPECT_TRUE(samePixels(background(), before));
}

TEST_F(TabArtTest, BackgroundBandFollowsThePlacement)
{
    const wxColour base = art.GetBaseColour();
    art.SetFlags(wxAUI_NB_BOTTOM);
    wxImage image = drawn(wxSize(120, 30), [&](wxDC& dc) { art.DrawBackground(dc, window, wxRect(0, 0, 120, 30)); });
    EXPECT_EQ(pixel(image, 50, 0), lightnessStep(base, 75)); // the band's border
    EXPECT_EQ(pixel(image, 50, 2), lightnessStep(base, 170));

    art.SetFlags(0);
    image = drawn(wxSize(120, 30), [&](wxDC& dc) { art.DrawBackground(dc, window, wxRect(0, 0, 120, 30)); });
    EXPECT_EQ(pixel(image, 50, 29), lightnessStep(base, 75));
    EXPECT_EQ(pixel(image, 50, 27), base);
}

TEST_F(TabArtTest, SelectedTabJoinsThePages)
{
    const wxColour base = art.GetBaseColour();
    struct Case {
        unsigned flags;
        bool active;
        int row; // the row joining the tab to the pages
        wxColour colour;
    };
    // Strip 30 high: the tab is 27 high, from y 3.
    const Case cases[] = {
        {wxAUI_NB_BOTTOM, true, 3, lightnessStep(base, 170)},
        {wxAUI_NB_BOTTOM, false, 3, lightnessStep(base, 75)}, // only the outline
        {0, true, 26, base},
        {0, false, 26, lightnessStep(base, 75)},
    };
    for (const Case& c : cases) {
        art.SetFlags(c.flags | wxAUI_NB_CLOSE_BUTTON);
        art.SetSizingInfo(wxSize(400, 30), 1, window);
        wxAuiNotebookPage page;
        page.window = nullptr;
        page.caption = "Factures";
        page.active = c.active;
        page.hover = false;
        wxRect tab, button;
        int extent = 0;
        const wxImage image = drawn(wxSize(300, 30), [&](wxDC& dc) {
            art.DrawTab(dc, window, page, wxRect(0, 0, 300, 30), wxAUI_BUTTON_STATE_NORMAL, &tab, &button, &extent);
        });
        SCOPED_TRACE(wxString::Format("flags %u active %d", c.flags, c.active).utf8_string());
        EXPECT_EQ(pixel(image, 10, c.row), c.colour);
        EXPECT_EQ(tab, wxRect(0, 3, extent, 27));
        EXPECT_EQ(button, wxRect(extent - 16 - 1, 3 + 13 - 8, 16, 27));
        EXPECT_EQ(pixel(image, button.x + 3, button.y + 4), lightBlue); // a close glyph at rest is the pale one
    }
}

TEST_F(TabArtTest, CloneCopiesFontsOnly)
{
    const wxFont small(wxFontInfo(7).Family(wxFONTFAMILY_SWISS));
    art.SetNormalFont(small);
    art.SetSelectedFont(small.Bold());
    art.SetMeasuringFont(small.Italic());
    art.SetFlags(wxAUI_NB_BOTTOM | wxAUI_NB_TAB_FIXED_WIDTH);
    art.SetSizingInfo(wxSize(1000, 40), 5, window);

    std::unique_ptr<wxAuiTabArt> copy(art.Clone());
    auto* clone = dynamic_cast<vtcAuiTabArt*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetNormalFont(), small);
    EXPECT_EQ(clone->GetSelectedFont(), small.Bold());
    EXPECT_EQ(clone->GetMeasuringFont(), small.Italic());
    EXPECT_EQ(clone->GetFlags(), 0u);
    EXPECT_EQ(clone->GetFixedTabWidth(), 100);
    EXPECT_EQ(clone->GetTabCtrlHeight(), 0);
}

TEST_F(TabArtTest, FixedSizes)
{
    EXPECT_EQ(art.GetIndentSize(), 5);
    EXPECT_EQ(art.GetBorderWidth(window), 0);
    EXPECT_EQ(art.GetAdditionalBorderSpace(window), 0);
    const wxImage blank = drawn(wxSize(40, 40), [](wxDC&) {});
    EXPECT_TRUE(samePixels(drawn(wxSize(40, 40), [&](wxDC& dc) { art.DrawBorder(dc, window, wxRect(0, 0, 40, 40)); }),
                           blank));
}

} // namespace
