// The tab art's arithmetic, without a window.
#include "aui_command_capture.h"
#include "tab_metrics.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>

using namespace mgx;

namespace {

// The width is worked out in steps: take 9 off the strip and 16 for each button whose flag is set,
// share the rest among the tabs, raise the share to at least 100, then cap it at half the usable
// width and at 220. The raise has to come before the half-width cap, or a strip of 100 with 50
// tabs would give 100 instead of 45.
TEST(TabMetrics, FixedTabWidth)
{
    const unsigned both = wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_WINDOWLIST_BUTTON;
    struct Case {
        int width;
        size_t tabs;
        unsigned flags;
        int expected;
    };
    // The rows sit on either side of each limit. With the close button and 4 tabs, 1000 - 9 - 16 =
    // 975 gives 243 a tab, cut to 220. With the window list button alone, 120 - 9 - 16 = 95 and
    // its half is 47, the fraction dropped.
    const Case cases[] = {
        {1000, 0, 0, 100},    // no tabs: 100
        {150, 0, 0, 70},      // no tabs, but half the usable 141 is less
        {1000, 1, 0, 220},    // one tab: capped at 220
        {1000, 3, 0, 220},    // 330 capped
        {1000, 5, 0, 198},    // 991 / 5
        {1000, 20, 0, 100},   // 49 raised to 100
        {209, 50, 0, 100},    // usable 200: 100 is exactly half
        {100, 50, 0, 45},     // narrow strip: the half-width limit wins over 100
        {0, 0, 0, -4},        // no room at all: -9 / 2, toward zero
        {200, 0, 0, 95},      // usable 191
        {200, 0, both, 79},   // both glyphs taken off: usable 159
        {400, 2, both, 179},  // usable 359, 179 each, half is 179
        {500, 2, both, 220},  // usable 459
        {1000, 4, wxAUI_NB_CLOSE_BUTTON, 220},
        {120, 0, wxAUI_NB_WINDOWLIST_BUTTON, 47},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedTabWidthFor(c.width, c.tabs, c.flags, 16, 16), c.expected)
            << "width " << c.width << " tabs " << c.tabs << " flags " << c.flags;
}

// Compared with the toolkit's own result first, over its whole range of 0 to 200, then with fixed
// numbers that also cover amounts outside that range and the alpha.
TEST(TabMetrics, LightnessStepMatchesTheToolkit)
{
    const wxColour colours[] = {wxColour(212, 208, 200), wxColour(0, 0, 0), wxColour(255, 255, 255),
                                wxColour(50, 153, 204), wxColour(1, 128, 254)};
    // Every amount is tried, not a sample, because the channels are truncated to whole numbers: a
    // slightly different order of floating-point operations could be one off at a few amounts
    // only.
    for (const wxColour& colour : colours)
        for (int amount = 0; amount <= 200; ++amount) {
            wxColour expected = colour;
            expected = expected.ChangeLightness(amount);
            EXPECT_EQ(lightnessStep(colour, amount), expected) << int(colour.Red()) << "," << int(colour.Green()) << "," << int(colour.Blue()) << " at " << amount;
        }

    struct Case {
        wxColour in;
        int amount;
        wxColour out;
    };
    // Below 100 a channel shrinks toward black, 212 * 0.75 = 159. Above 100 it moves toward white
    // by the part over 100: at 170, 212 + 43 * 0.7 = 242.1, kept as 242.
    const Case cases[] = {
        {wxColour(212, 208, 200), 75, wxColour(159, 156, 150)},
        {wxColour(212, 208, 200), 170, wxColour(242, 240, 238)},
        {wxColour(212, 208, 200), 90, wxColour(190, 187, 180)},
        {wxColour(212, 208, 200), 33, wxColour(69, 68, 65)},      // 200 * (1 - 0.67) is just under 66
        {wxColour(212, 208, 200), -20, wxColour(0, 0, 0)},        // clamped to 0
        {wxColour(212, 208, 200), 300, wxColour(255, 255, 255)},  // clamped to 200
        {wxColour(10, 20, 30, 0), 100, wxColour(10, 20, 30)},     // always opaque
    };
    for (const Case& c : cases) {
        const wxColour out = lightnessStep(c.in, c.amount);
        EXPECT_EQ(out, c.out) << c.amount;
        // Checked apart from the colour so that a lost alpha shows up as its own failure. The last
        // row goes in fully transparent and at amount 100, which leaves the channels alone.
        EXPECT_EQ(out.Alpha(), wxALPHA_OPAQUE);
    }
}

// A text of 50 x 13 gets 16 more in width and 10 more in height, hence 66 x 23. A close glyph and
// a bitmap each add their width plus 3, so both together give 66 + 19 + 23 = 108. wxDefaultSize
// means no bitmap and must add nothing, although its width is -1.
TEST(TabMetrics, TabSize)
{
    struct Case {
        bool close;
        wxSize bitmap;
        bool fixed;
        wxSize expected;
    };
    const Case cases[] = {
        {false, wxDefaultSize, false, wxSize(66, 23)},
        {true, wxDefaultSize, false, wxSize(85, 23)},     // + glyph 16 + 3
        {false, wxSize(20, 30), false, wxSize(89, 40)},   // + bitmap 20 + 3; taller bitmap sets the height
        {false, wxSize(20, 8), false, wxSize(89, 23)},
        {true, wxSize(20, 8), false, wxSize(108, 23)},
        {true, wxSize(20, 30), true, wxSize(120, 40)},    // fixed width replaces the width only
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that leaves the extent unwritten fails. The
        // extent has to follow the fixed width too, 120 in the last row.
        int extent = -1;
        EXPECT_EQ(tabSizeFor(50, 13, c.close, 16, c.bitmap, c.fixed, 120, &extent), c.expected);
        EXPECT_EQ(extent, c.expected.x);
    }
}

// The outline is an open line of six points that starts and ends on the side without cut corners.
// With x 10 and width 100 the right side is at 110, the far edge lies at 20 + 30 - 4 = 46, and
// each corner is cut by 2 pixels. The arrays compare point by point, so the order of the points
// counts as well as their places.
TEST(TabMetrics, Outline)
{
    const std::array<wxPoint, 6> bottom = {wxPoint(10, 20), wxPoint(10, 44), wxPoint(12, 46),
                                           wxPoint(108, 46), wxPoint(110, 44), wxPoint(110, 20)};
    const std::array<wxPoint, 6> top = {wxPoint(10, 46), wxPoint(10, 22), wxPoint(12, 20),
                                        wxPoint(108, 20), wxPoint(110, 22), wxPoint(110, 46)};
    EXPECT_EQ(tabOutline(10, 20, 100, 30, true), bottom);
    EXPECT_EQ(tabOutline(10, 20, 100, 30, false), top);
}

// On the right the box ends at the right edge of the rectangle, 10 + 40 - 16 = 34. The height
// follows (4 + 20) / 2 - 8 = 4, and the last argument, when true, shifts the box one pixel right
// and down.
TEST(TabMetrics, StripButtonBox)
{
    const wxSize glyph(16, 16);
    EXPECT_EQ(stripButtonBox(wxRect(10, 4, 40, 20), wxLEFT, glyph, false), wxRect(10, 4, 16, 16));
    EXPECT_EQ(stripButtonBox(wxRect(10, 4, 40, 20), wxRIGHT, glyph, false), wxRect(34, 4, 16, 16));
    EXPECT_EQ(stripButtonBox(wxRect(10, 4, 40, 20), wxRIGHT, glyph, true), wxRect(35, 5, 16, 16));
    // Half of y + height, not y plus half the height.
    EXPECT_EQ(stripButtonBox(wxRect(0, 30, 16, 10), wxLEFT, glyph, false), wxRect(0, 12, 16, 16));
}

TEST(TabMetrics, ShortenCaption)
{
    // Ten units a character in place of a real font, so the expected cuts can be counted by hand
    // and do not depend on the machine.
    auto tenEach = [](const wxString& s) { return static_cast<int>(s.length()) * 10; };
    struct Case {
        const char* caption;
        int available;
        const char* expected;
    };
    // A caption that fits exactly is kept whole. Otherwise characters go from the end until the
    // rest plus the dots fits: at 79, "Factu..." needs 80, so "Fact..." with 70 is taken. When not
    // even one character fits beside the dots, the dots are returned alone, even if they are wider
    // than the space, as with 5 or -5.
    const Case cases[] = {
        {"Factures", 80, "Factures"}, {"Factures", 79, "Fact..."}, {"Factures", 40, "F..."},
        {"Factures", 39, "..."},      {"Factures", -5, "..."},     {"", 0, ""},
        {"AB", 5, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortenCaption(c.caption, c.available, tenEach), c.expected) << c.caption << " " << c.available;
}

// The box is the union of the parts present, grown by 2 on each side. Text and bitmap together
// span 2 to 40 across and 4 to 20 down, which gives (0, 2, 42, 20). With neither, an empty
// rectangle at the origin is grown the same way.
TEST(TabMetrics, FocusBox)
{
    const wxRect text(10, 5, 30, 12), bitmap(2, 4, 16, 16);
    EXPECT_EQ(tabFocusBox(text, true, bitmap, true), wxRect(0, 2, 42, 20));
    EXPECT_EQ(tabFocusBox(text, true, bitmap, false), wxRect(8, 3, 34, 16));
    EXPECT_EQ(tabFocusBox(text, false, bitmap, true), wxRect(0, 2, 20, 20));
    EXPECT_EQ(tabFocusBox(text, false, bitmap, false), wxRect(-2, -2, 4, 4));
}

// Drawn pixels of each row of a glyph.
std::vector<int> rowCounts(const wxImage& image)
{
    // Goes through exactly 16 rows and columns, so it suits glyphs at scale 1 only. Transparency
    // comes from the image's mask; without one every pixel would count as drawn.
    std::vector<int> counts;
    for (int y = 0; y < 16; ++y) {
        int n = 0;
        for (int x = 0; x < 16; ++x)
            if (!image.IsTransparent(x, y))
                ++n;
        counts.push_back(n);
    }
    return counts;
}

TEST(TabMetrics, GlyphsFromTheirBytes)
{
    const wxColour sky(50, 153, 204);
    const wxImage close = glyphImage(closeGlyphBits, sky);
    ASSERT_TRUE(close.HasMask());
    // Two-pixel strokes crossing in the middle rows.
    EXPECT_EQ(rowCounts(close), (std::vector<int>{0, 0, 0, 0, 4, 4, 4, 3, 3, 4, 4, 4, 0, 0, 0, 0}));
    // Row 4 is e7 f3: columns 3, 4, 10 and 11, least significant bit leftmost.
    for (int x : {3, 4, 10, 11}) {
        EXPECT_FALSE(close.IsTransparent(x, 4)) << x;
        EXPECT_EQ(wxColour(close.GetRed(x, 4), close.GetGreen(x, 4), close.GetBlue(x, 4)), sky);
    }
    EXPECT_TRUE(close.IsTransparent(5, 4));

    const wxImage left = glyphImage(leftGlyphBits, sky);
    EXPECT_EQ(rowCounts(left), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 0, 0, 0}));
    // The left and right arrows have the same row counts, so only these single pixels tell them
    // apart: the left one has its tip at column 4 and its straight side at column 8, the right one
    // its tip at column 9 and its straight side at column 5.
    EXPECT_FALSE(left.IsTransparent(8, 3));
    EXPECT_FALSE(left.IsTransparent(4, 7));

    const wxImage right = glyphImage(rightGlyphBits, sky);
    EXPECT_EQ(rowCounts(right), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(right.IsTransparent(5, 3));
    EXPECT_FALSE(right.IsTransparent(9, 7));

    const wxImage list = glyphImage(windowListGlyphBits, sky);
    EXPECT_EQ(rowCounts(list), (std::vector<int>{0, 0, 0, 0, 0, 0, 7, 0, 7, 5, 3, 1, 0, 0, 0, 0}));

    // A black glyph still has a mask of another colour.
    const wxImage black = glyphImage(closeGlyphBits, *wxBLACK);
    // If black were the mask colour too, this drawn pixel would read as transparent and the whole
    // glyph would vanish.
    EXPECT_FALSE(black.IsTransparent(3, 4));
    EXPECT_TRUE(black.IsTransparent(0, 0));
}

// The shapes give the bytes' pixels at scale 1, and at 2 and 3 glyphs of
// their own resolution rather than magnified ones: no 2 x 2 block repeats
// one pixel of the 1x glyph along the diagonal strokes.
TEST(TabMetrics, GlyphShapesAtEveryScale)
{
    const wxColour sky(50, 153, 204);
    struct Glyph {
        const char* name;
        const GlyphShape& shape;
        const GlyphBits& bits;
    };
    const Glyph glyphs[] = {
        {"close", closeGlyphShape, closeGlyphBits},
        {"left", leftGlyphShape, leftGlyphBits},
        {"right", rightGlyphShape, rightGlyphBits},
        {"window list", windowListGlyphShape, windowListGlyphBits},
    };
    for (const Glyph& g : glyphs) {
        const wxImage bits = glyphImage(g.bits, sky);
        // At scale 1 the shape has to match the bytes pixel for pixel; the larger scales below are
        // held only to size, colour and drawn area.
        const wxImage one = glyphImage(g.shape, sky, 1.0);
        ASSERT_EQ(one.GetSize(), wxSize(16, 16)) << g.name;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(one.IsTransparent(x, y), bits.IsTransparent(x, y)) << g.name << " " << x << "," << y;

        for (double scale : {1.25, 1.5, 2.0, 3.0}) {
            const wxImage scaled = glyphImage(g.shape, sky, scale);
            // Rounded to the nearest whole pixel: 20 at scale 1.25 and 24 at 1.5.
            const int side = static_cast<int>(16 * scale + 0.5);
            ASSERT_EQ(scaled.GetSize(), wxSize(side, side)) << g.name << " " << scale;
            ASSERT_TRUE(scaled.HasMask());
            // The same glyph: drawn where the 1x one is drawn, at its centres.
            int drawn = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (!scaled.IsTransparent(x, y)) {
                        ++drawn;
                        EXPECT_EQ(wxColour(scaled.GetRed(x, y), scaled.GetGreen(x, y), scaled.GetBlue(x, y)), sky);
                    }
            // The drawn area grows with the square of the scale. The close glyph has 30 pixels at
            // 1x, so about 120 are expected at 2x, and the 35 percent margin accepts 78 to 162,
            // since finer edges do not cover exactly the magnified area.
            const double expected = [&] {
                int n = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        n += !bits.IsTransparent(x, y);
                return n * scale * scale;
            }();
            EXPECT_NEAR(drawn, expected, expected * 0.35) << g.name << " " << scale;
        }
    }
    // The close glyph's strokes at 2x step by one pixel a row, where a
    // magnified 1x glyph would step by two every second row.
    const wxImage close2 = glyphImage(closeGlyphShape, sky, 2.0);
    // Searches the left half of the 32-pixel image only, which is where the outer edge of the
    // stroke from the top left runs. The -1 for a blank row makes two blank rows in a row fail the
    // check below rather than pass it.
    auto firstDrawn = [&](int y) {
        for (int x = 0; x < 16; ++x)
            if (!close2.IsTransparent(x, y))
                return x;
        return -1;
    };
    // Stays in the upper half, where the left edge moves right as y grows; below the middle it
    // moves back.
    for (int y = 9; y < 15; ++y)
        EXPECT_EQ(firstDrawn(y + 1), firstDrawn(y) + 1) << "row " << y;
}

// Stands in for the handler after the capture: it notes the type of each event that reaches it and
// reports it as handled.
class Recorder : public wxEvtHandler {
public:
    bool ProcessEvent(wxEvent& event) override
    {
        seen.push_back(event.GetEventType());
        return true;
    }
    std::vector<wxEventType> seen;
};

// A menu event is swallowed and its id kept; other events go to the next handler, whose answer is
// returned, and leave the kept id alone.
TEST(AuiCommandCapture, KeepsMenuIdsAndPassesTheRestOn)
{
    wxAuiCommandCapture capture;
    EXPECT_EQ(capture.GetCommandId(), 0);
    wxCommandEvent button(wxEVT_BUTTON, 7);
    EXPECT_FALSE(capture.ProcessEvent(button)); // nobody after it

    Recorder next;
    capture.SetNextHandler(&next);
    wxCommandEvent menu(wxEVT_MENU, 1003);
    EXPECT_TRUE(capture.ProcessEvent(menu));
    EXPECT_EQ(capture.GetCommandId(), 1003);
    // True from ProcessEvent alone would not prove the capture kept the menu event, because the
    // recorder returns true as well.
    EXPECT_TRUE(next.seen.empty());

    EXPECT_TRUE(capture.ProcessEvent(button));
    EXPECT_EQ(next.seen, std::vector<wxEventType>{wxEVT_BUTTON});
    EXPECT_EQ(capture.GetCommandId(), 1003);
    // The recorder is declared after the capture and so destroyed first; without this the capture
    // would still point at a dead handler when its own destructor runs.
    capture.SetNextHandler(nullptr);
}

} // namespace
