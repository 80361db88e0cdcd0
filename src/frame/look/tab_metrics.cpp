/*
 * Works out sizes, positions, colours and button pictures for notebook tabs from plain values
 * passed in, and keeps no state between calls. The two glyphImage() overloads paint each pixel
 * either in the glyph's colour or in a mask colour: one reads packed bits, the other tests pixel
 * centres against polygons through inside(). Integer divisions drop the remainder, so the order of
 * steps matters.
 */
#include "tab_metrics.h"

#include <wx/aui/auibook.h>

#include <algorithm>

namespace mgx {

// Each channel moves in a straight line towards 0 or 255 and the fraction is cut off, not rounded:
// 200 at 75 gives 150, and 0 at 125 gives 63.75, so 63.
wxColour lightnessStep(const wxColour& colour, int amount)
{
    amount = std::clamp(amount, 0, 200);
    // A blend towards black or white, evaluated in the toolkit's order of
    // operations so that results agree with wxColour::ChangeLightness to the
    // last unit (channel * amount / 100 can truncate the other way).
    const double offset = (amount - 100.0) / 100.0;
    const double target = amount > 100 ? 255.0 : 0.0;
    const double weight = amount > 100 ? 1.0 - offset : 1.0 + offset;
    auto channel = [&](unsigned char value) -> unsigned char {
        if (amount == 100)
            return value;
        const double result = target + (value - target) * weight;
        return static_cast<unsigned char>(std::clamp(result, 0.0, 255.0));
    };
    return wxColour(channel(colour.Red()), channel(colour.Green()), channel(colour.Blue()));
}

// The limits apply in order, so the later ones win over the minimum of 100. A strip of 609 without
// buttons leaves 600: three tabs get 200 each, ten get 60 raised to 100, and one gets 600, cut to
// 300 and then 220. A strip of 159 leaves 150, so the width ends at 75.
int fixedTabWidthFor(int stripWidth, std::size_t tabCount, unsigned int flags, int closeGlyphWidth,
                     int windowListGlyphWidth)
{
    const int indent = 5;
    int total = stripWidth - indent - 4;
    if (flags & wxAUI_NB_CLOSE_BUTTON)
        total -= closeGlyphWidth;
    if (flags & wxAUI_NB_WINDOWLIST_BUTTON)
        total -= windowListGlyphWidth;

    int width = 100;
    if (tabCount > 0)
        width = total / static_cast<int>(tabCount);
    if (width < 100)
        width = 100;
    if (width > total / 2)
        width = total / 2;
    if (width > 220)
        width = 220;
    return width;
}

// A caption of 60 with a close glyph and a bitmap, both 16 wide, comes to 60 + 19 + 19 + 16 = 114.
// A fixed width replaces that sum, yet the bitmap still counts for the height.
wxSize tabSizeFor(int captionWidth, int sampleHeight, bool closeShown, int closeGlyphWidth,
                  const wxSize& bitmapSize, bool fixedWidth, int fixedTabWidth, int* xExtent)
{
    int width = captionWidth;
    int height = sampleHeight;
    if (closeShown)
        width += closeGlyphWidth + 3;
    // wxDefaultSize is (-1, -1), so adding it would distort the width.
    if (bitmapSize != wxDefaultSize) {
        width += bitmapSize.x + 3;
        height = std::max(height, bitmapSize.y);
    }
    if (fixedWidth)
        width = fixedTabWidth;
    else
        width += 16;
    if (xExtent)
        *xExtent = width;
    return wxSize(width, height + 10);
}

// The points leave the side next to the pages open and stop 4 short of h. At the origin with w 100
// and h 30, a top tab runs (0,26), (0,2), (2,0), (98,0), (100,2), (100,26).
std::array<wxPoint, 6> tabOutline(int x, int y, int w, int h, bool bottomPlacement)
{
    if (bottomPlacement)
        return {wxPoint(x, y),         wxPoint(x, y + h - 6),     wxPoint(x + 2, y + h - 4),
                wxPoint(x + w - 2, y + h - 4), wxPoint(x + w, y + h - 6), wxPoint(x + w, y)};
    return {wxPoint(x, y + h - 4), wxPoint(x, y + 2),     wxPoint(x + 2, y),
            wxPoint(x + w - 2, y), wxPoint(x + w, y + 2), wxPoint(x + w, y + h - 4)};
}

wxRect stripButtonBox(const wxRect& inRect, int orientation, const wxSize& glyph, bool pressed)
{
    const int x = orientation == wxLEFT ? inRect.x : inRect.x + inRect.width - glyph.x;
    const int y = (inRect.y + inRect.height) / 2 - glyph.y / 2;
    wxRect box(x, y, glyph.x, glyph.y);
    if (pressed)
        box.Offset(1, 1);
    return box;
}

// Tries prefixes from the longest down, so the first that fits is returned. At 10 pixels a
// character and 60 available, "Settings" becomes "Set...". The bare dots come back even when they
// are too wide themselves.
wxString shortenCaption(const wxString& caption, int available,
                        const std::function<int(const wxString&)>& textWidth)
{
    if (textWidth(caption) <= available)
        return caption;
    // The test comes before the decrement, so length runs from one less than the full length down
    // to 1, and an empty caption skips the loop.
    for (size_t length = caption.length(); length-- > 1;) {
        const wxString candidate = caption.Left(length) + "...";
        if (textWidth(candidate) <= available)
            return candidate;
    }
    return "...";
}

wxRect tabFocusBox(const wxRect& text, bool hasText, const wxRect& bitmap, bool hasBitmap)
{
    wxRect box;
    if (hasText && hasBitmap)
        box = text.Union(bitmap);
    else if (hasText)
        box = text;
    else if (hasBitmap)
        box = bitmap;
    return box.Inflate(2, 2);
}

const GlyphBits closeGlyphBits = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xe7, 0xf3, 0xcf,
                                  0xf9, 0x9f, 0xfc, 0x3f, 0xfe, 0x3f, 0xfe, 0x9f, 0xfc, 0xcf, 0xf9,
                                  0xe7, 0xf3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const GlyphBits leftGlyphBits = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0x7f, 0xfe, 0x3f,
                                 0xfe, 0x1f, 0xfe, 0x0f, 0xfe, 0x1f, 0xfe, 0x3f, 0xfe, 0x7f, 0xfe,
                                 0xff, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const GlyphBits rightGlyphBits = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xdf, 0xff, 0x9f, 0xff, 0x1f,
                                  0xff, 0x1f, 0xfe, 0x1f, 0xfc, 0x1f, 0xfe, 0x1f, 0xff, 0x9f, 0xff,
                                  0xdf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const GlyphBits windowListGlyphBits = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                       0xff, 0x0f, 0xf8, 0xff, 0xff, 0x0f, 0xf8, 0x1f, 0xfc, 0x3f, 0xfe,
                                       0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

wxImage glyphImage(const GlyphBits& bits, const wxColour& colour)
{
    // The mask colour only has to differ from the glyph colour.
    const wxColour mask = colour == *wxBLACK ? *wxWHITE : *wxBLACK;
    wxImage image(16, 16);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            // Column 10 of row 3 reads byte 3 * 2 + 1 = 7, bit 2.
            const bool transparent = (bits[row * 2 + column / 8] >> (column % 8)) & 1;
            const wxColour& c = transparent ? mask : colour;
            image.SetRGB(column, row, c.Red(), c.Green(), c.Blue());
        }
    }
    image.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
    return image;
}

// Edges sit between pixel centres at scale 1, so that every centre is
// clearly in or out.
const GlyphShape closeGlyphShape = {
    {{2.5, 4}, {4.5, 4}, {12.5, 12}, {10.5, 12}},  // the stroke going down to the right
    {{10.5, 4}, {12.5, 4}, {4.5, 12}, {2.5, 12}},  // the stroke going down to the left
};
const GlyphShape leftGlyphShape = {{{9, 3}, {9, 12}, {4, 7.5}}};
const GlyphShape rightGlyphShape = {{{5, 3}, {5, 12}, {10, 7.5}}};
const GlyphShape windowListGlyphShape = {
    {{4, 6}, {11, 6}, {11, 7}, {4, 7}},         // the bar
    {{3.5, 8}, {11.5, 8}, {7.5, 12}},           // the triangle under it
};

namespace {

// Even-odd crossing test.
bool inside(const std::vector<wxRealPoint>& polygon, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const wxRealPoint& a = polygon[i];
        const wxRealPoint& b = polygon[j];
        // A vertex level with y counts as not above it, so edges meeting there are treated alike.
        // The first test also rules out level edges, for which the division would be by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

} // namespace

wxImage glyphImage(const GlyphShape& shape, const wxColour& colour, double scale)
{
    const wxColour mask = colour == *wxBLACK ? *wxWHITE : *wxBLACK;
    const int side = std::max(1, static_cast<int>(16 * scale + 0.5));
    wxImage image(side, side);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // Maps the pixel's centre back to the 16-unit grid using the rounded side, so the
            // glyph fills the whole image; at side 32 the first centre is 0.25.
            const double x = (column + 0.5) * 16 / side, y = (row + 0.5) * 16 / side;
            // One polygon hit is enough, so the crossing of the close glyph's two strokes stays
            // filled; a single even-odd count over both would leave a hole there.
            const bool drawn = std::any_of(shape.begin(), shape.end(),
                                           [x, y](const std::vector<wxRealPoint>& p) { return inside(p, x, y); });
            const wxColour& c = drawn ? colour : mask;
            image.SetRGB(column, row, c.Red(), c.Green(), c.Blue());
        }
    }
    image.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
    return image;
}

} // namespace mgx
