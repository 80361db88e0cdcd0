#pragma once
// The arithmetic of the notebook's tab art, apart from any window or DC so
// that it can be checked directly: colour steps, the fixed tab width, tab
// sizes, the outline of a tab, button boxes, caption shortening and the
// button glyphs.

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace mgx {

// amount is clamped to 0..200: 100 keeps the colour, below 100 goes towards
// black, above towards white (as wxColour::ChangeLightness). Opaque result.
wxColour lightnessStep(const wxColour& colour, int amount);

// The tab art's fixed tab width for a strip of stripWidth pixels holding
// tabCount tabs, given the notebook's style flags and the widths of the close
// and window-list glyphs. Never below 100 unless half the usable width is
// smaller; never above 220.
int fixedTabWidthFor(int stripWidth, std::size_t tabCount, unsigned int flags, int closeGlyphWidth,
                     int windowListGlyphWidth);

// Size of one tab from its measured caption width, the height of the sample
// text, the close glyph (when shown) and the page bitmap (when valid, else
// pass wxDefaultSize). Sets xExtent to the width.
wxSize tabSizeFor(int captionWidth, int sampleHeight, bool closeShown, int closeGlyphWidth,
                  const wxSize& bitmapSize, bool fixedWidth, int fixedTabWidth, int* xExtent);

// The six corners of a tab's outline, cut at the edge away from the pages.
std::array<wxPoint, 6> tabOutline(int x, int y, int w, int h, bool bottomPlacement);

// Where a strip button's glyph goes inside inRect (orientation wxLEFT or not).
wxRect stripButtonBox(const wxRect& inRect, int orientation, const wxSize& glyph, bool pressed);

// caption when it fits in available pixels, else its longest leading part
// that fits followed by "...", else "...".
wxString shortenCaption(const wxString& caption, int available,
                        const std::function<int(const wxString&)>& textWidth);

// Focus box of the active tab: the bitmap's box when there is no text, the
// text's when there is no bitmap, their union when both exist, an empty box
// at the origin when neither; then enlarged by 2 on every side.
wxRect tabFocusBox(const wxRect& text, bool hasText, const wxRect& bitmap, bool hasBitmap);

// Button glyphs: 16x16, two bytes a row from the top, least significant bit
// leftmost; a 0 bit is drawn, a 1 bit is transparent.
using GlyphBits = std::array<unsigned char, 32>;
extern const GlyphBits closeGlyphBits;
extern const GlyphBits leftGlyphBits;
extern const GlyphBits rightGlyphBits;
extern const GlyphBits windowListGlyphBits;

// The glyph in colour, its transparent pixels marked by the image's mask.
wxImage glyphImage(const GlyphBits& bits, const wxColour& colour);

// The same glyphs as shapes on the 16 x 16 grid, so that they can be drawn
// at any scale: polygons whose union is the glyph. Drawn at scale 1 they
// give exactly the pixels of the bytes above.
using GlyphShape = std::vector<std::vector<wxRealPoint>>;
extern const GlyphShape closeGlyphShape;
extern const GlyphShape leftGlyphShape;
extern const GlyphShape rightGlyphShape;
extern const GlyphShape windowListGlyphShape;

// The shape drawn in colour on (16 * scale) pixels square, each pixel taken
// in when its centre lies inside; the others are transparent (mask).
wxImage glyphImage(const GlyphShape& shape, const wxColour& colour, double scale);

} // namespace mgx
