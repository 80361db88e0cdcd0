#pragma once
// The colours of everything the shell draws itself, worked out from the
// theme's colours apart from any window, so that they can be checked for
// every theme. A text is always drawn on a background of the same source:
// both from the theme, or both fixed. The light themes keep the ribbon's
// fixed light look; dark themes get surfaces derived from the theme.

#include <wx/colour.h>

#include <string>
#include <vector>

namespace mgx {

// What the theme says (wxSystemSettings under GTK): the colours of entries
// and lists, and those of buttons and panels.
struct ThemePalette {
    wxColour window, windowText;
    wxColour face, faceText;
    wxColour highlight;
};

// Relative luminance and contrast ratio as WCAG 2 defines them (1 to 21).
double relativeLuminance(const wxColour& colour);
double contrastRatio(const wxColour& a, const wxColour& b);
// Whether text on this background wants to be light.
bool isDarkBackground(const wxColour& background);
// text itself when it reaches ratio on every one of backgrounds, else text
// moved step by step towards black (light backgrounds) or white (dark ones)
// until it does.
wxColour readableOn(const wxColour& text, const std::vector<wxColour>& backgrounds, double ratio = 4.5);
// a + (b - a) * share, channel by channel.
wxColour mixColours(const wxColour& a, const wxColour& b, double share);

struct RibbonColours {
    bool dark = false;
    // Surfaces.
    wxColour tabArea, page, pageLine, hoveredTab, panelLine;
    wxColour hoverFill, hoverBorder, pressedFill, pressedBorder;
    // Texts and glyphs drawn on them.
    wxColour tabLabel, activeTabLabel, panelLabel, buttonLabel, disabledButtonLabel, minimisedLabel;
};
RibbonColours ribbonColours(const ThemePalette& theme);

struct TabArtColours {
    wxColour base;        // inactive tabs and the strip: the theme's 3D face
    wxColour border;      // tab outlines
    wxColour stripTop, stripBottom;
    wxColour activeTop;   // the selected tab fades from base up to this
    wxColour inactiveGloss;
    wxColour activeText, inactiveText;
    wxColour activeGlyph, disabledGlyph;
};
TabArtColours tabArtColours(const ThemePalette& theme);

// The find bar's texts sit on the window's fixed light blue; its field turns
// a fixed light red when nothing is found. Both pairs are fixed.
struct FindBarColours {
    wxColour background, label;
    wxColour nothingFoundBackground, nothingFoundText;
};
FindBarColours findBarColours();

// Every text the shell draws, with each background it can be drawn on.
struct DrawnText {
    std::string what;
    wxColour text;
    std::vector<wxColour> backgrounds;
};
std::vector<DrawnText> drawnTexts(const ThemePalette& theme);

} // namespace mgx
