/*
 * Turns a theme's few colours into the full sets for the ribbon and the tab art, beside fixed ones
 * for the find bar. Surfaces are settled first, from constants or by lightnessStep() and
 * mixColours(); texts derived from the theme then go through readableOn(), which measures their
 * contrast with those surfaces and shifts a text that falls short. drawnTexts() gathers the
 * results as texts with their backgrounds.
 */
#include "theme_colours.h"

#include "stopped_page.h"
#include "tab_metrics.h"

#include <algorithm>
#include <cmath>

namespace mgx {

namespace {

// Undoes the sRGB encoding, since luminance has to be summed in linear light; near black the curve
// is a straight line. 0 gives 0, 255 gives 1, and 128 gives about 0.22.
double linear(unsigned char channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The ribbon's light look, on every light theme.
const wxColour lightTabArea(254, 254, 254);
const wxColour lightPage(245, 246, 247);
const wxColour lightPageLine(218, 219, 220);
const wxColour lightHoveredTab(253, 253, 253);
const wxColour lightPanelLine(226, 227, 228);
const wxColour lightHoverFill(232, 239, 247);
const wxColour lightHoverBorder(164, 206, 249);
const wxColour lightPressedFill(209, 232, 255);
const wxColour lightPressedBorder(102, 167, 232);
// Its texts: greys from black, the active tab in a dark blue.
const wxColour lightText = lightnessStep(wxColour(0, 0, 0), 125);
const wxColour lightQuietText = lightnessStep(wxColour(0, 0, 0), 140);
const wxColour lightActiveTabText = lightnessStep(wxColour(120, 174, 229), 50);
// A disabled label still has to be read: the grey that keeps 4.5:1 on the page.
const wxColour lightDisabledText(110, 110, 110);

} // namespace

double relativeLuminance(const wxColour& colour)
{
    return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) + 0.0722 * linear(colour.Blue());
}

// The higher luminance goes on top, so the arguments can be swapped. Adding 0.05 keeps black from
// dividing by zero: white on black is 1.05 / 0.05 = 21.
double contrastRatio(const wxColour& a, const wxColour& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The limit comes from 1.05 / (L + 0.05) = (L + 0.05) / 0.05, which gives L of about 0.179.
bool isDarkBackground(const wxColour& background)
{
    // Where black and white text reach the same contrast.
    return relativeLuminance(background) < 0.18;
}

wxColour mixColours(const wxColour& a, const wxColour& b, double share)
{
    auto channel = [share](int x, int y) {
        // Rounds to the nearest value, where lightnessStep() cuts off: from 100 to 200 at share
        // 0.3 gives 130. The clamp keeps a share outside 0 to 1 from wrapping the byte.
        return static_cast<unsigned char>(std::clamp(std::lround(x + (y - x) * share), 0L, 255L));
    };
    return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()), channel(a.Blue(), b.Blue()));
}

wxColour readableOn(const wxColour& text, const std::vector<wxColour>& backgrounds, double ratio)
{
    auto reaches = [&](const wxColour& c) {
        return std::all_of(backgrounds.begin(), backgrounds.end(),
                           [&](const wxColour& b) { return contrastRatio(c, b) >= ratio; });
    };
    if (backgrounds.empty() || reaches(text))
        return text;
    double luminance = 0;
    for (const wxColour& b : backgrounds)
        luminance += relativeLuminance(b);
    // The average picks one direction for all backgrounds. Luminances 0.02 and 0.30 average 0.16,
    // so white is chosen, though it reaches only 1.05 / 0.35 = 3 on the lighter one; with a ratio
    // of 4.5 the loop then finds nothing and white is returned below the ratio.
    const wxColour target = luminance / backgrounds.size() < 0.18 ? wxColour(255, 255, 255) : wxColour(0, 0, 0);
    for (int step = 1; step <= 20; ++step) {
        const wxColour moved = mixColours(text, target, step / 20.0);
        if (reaches(moved))
            return moved;
    }
    return target;
}

// Only the face decides between the two looks, and on a light one no other theme colour is used.
// In the dark branch the surfaces must be set before the labels, which are measured against them.
RibbonColours ribbonColours(const ThemePalette& theme)
{
    RibbonColours c;
    c.dark = isDarkBackground(theme.face);
    if (!c.dark) {
        c.tabArea = lightTabArea;
        c.page = lightPage;
        c.pageLine = lightPageLine;
        c.hoveredTab = lightHoveredTab;
        c.panelLine = lightPanelLine;
        c.hoverFill = lightHoverFill;
        c.hoverBorder = lightHoverBorder;
        c.pressedFill = lightPressedFill;
        c.pressedBorder = lightPressedBorder;
        c.tabLabel = lightText;
        c.activeTabLabel = lightActiveTabText;
        c.panelLabel = lightQuietText;
        c.buttonLabel = lightText;
        c.disabledButtonLabel = lightDisabledText;
        c.minimisedLabel = lightText;
        return c;
    }
    // The same flat look in the theme's own dark colours.
    c.page = theme.face;
    c.tabArea = theme.window;
    c.pageLine = lightnessStep(theme.face, 125);
    c.hoveredTab = lightnessStep(theme.face, 110);
    c.panelLine = lightnessStep(theme.face, 118);
    c.hoverFill = mixColours(theme.face, theme.highlight, 0.3);
    c.hoverBorder = mixColours(theme.highlight, wxColour(255, 255, 255), 0.3);
    c.pressedFill = mixColours(theme.face, theme.highlight, 0.6);
    c.pressedBorder = mixColours(theme.highlight, wxColour(255, 255, 255), 0.5);
    // One label colour serves all three grounds, so it has to be readable on each.
    const std::vector<wxColour> buttonGrounds{c.page, c.hoverFill, c.pressedFill};
    c.buttonLabel = readableOn(theme.faceText, buttonGrounds);
    c.tabLabel = readableOn(theme.faceText, {c.tabArea, c.hoveredTab});
    c.activeTabLabel = readableOn(mixColours(theme.faceText, theme.highlight, 0.3), {c.page});
    c.panelLabel = readableOn(mixColours(theme.faceText, theme.face, 0.25), {c.page});
    // Mixing in 45% of the face dims the label, a channel of 240 on 40 becoming 150; readableOn()
    // takes some of that back only where contrast falls under its default of 4.5.
    c.disabledButtonLabel = readableOn(mixColours(theme.faceText, theme.face, 0.45), {c.page});
    c.minimisedLabel = readableOn(theme.faceText, buttonGrounds);
    return c;
}

TabArtColours tabArtColours(const ThemePalette& theme)
{
    TabArtColours c;
    const bool dark = isDarkBackground(theme.face);
    c.base = theme.face;
    c.border = lightnessStep(c.base, 75);
    c.stripTop = lightnessStep(c.base, 90);
    // On a dark face the steps towards white are kept small, so that the
    // strip and the gloss stay dark under the theme's light text.
    c.stripBottom = lightnessStep(c.base, dark ? 115 : 170);
    // A face channel of 40 becomes 65 with 112, but would become 169 with 160.
    c.inactiveGloss = lightnessStep(c.base, dark ? 112 : 160);
    c.activeTop = theme.window;
    c.activeText = readableOn(theme.faceText, {c.activeTop, c.base});
    c.inactiveText = readableOn(theme.faceText, {c.inactiveGloss, c.base});
    c.activeGlyph = wxColour(50, 153, 204);   // sky blue
    c.disabledGlyph = wxColour(191, 216, 216); // light blue
    return c;
}

// Filled by position, so the order must match the members of FindBarColours; all are wxColour, so
// a swap would still compile.
FindBarColours findBarColours()
{
    return {wxColour(200, 220, 255), wxColour(46, 52, 54), wxColour(255, 204, 204), wxColour(0, 0, 0)};
}

// The backgrounds repeat by hand those given to readableOn() above, so a surface added to a text
// there has to be added here too.
std::vector<DrawnText> drawnTexts(const ThemePalette& theme)
{
    const RibbonColours r = ribbonColours(theme);
    const TabArtColours t = tabArtColours(theme);
    const FindBarColours f = findBarColours();
    const StoppedPageColours s = stoppedPageColours();
    return {
        {"ribbon page tab", r.tabLabel, {r.tabArea, r.hoveredTab}},
        {"ribbon active page tab", r.activeTabLabel, {r.page}},
        {"ribbon panel label", r.panelLabel, {r.page}},
        {"ribbon button label", r.buttonLabel, {r.page, r.hoverFill, r.pressedFill}},
        {"ribbon disabled button label", r.disabledButtonLabel, {r.page}},
        {"ribbon minimised panel label", r.minimisedLabel, {r.page, r.hoverFill, r.pressedFill}},
        {"active tab caption", t.activeText, {t.activeTop, t.base}},
        {"inactive tab caption", t.inactiveText, {t.inactiveGloss, t.base}},
        {"find bar label", f.label, {f.background}},
        {"find field, nothing found", f.nothingFoundText, {f.nothingFoundBackground}},
        {"stopped page", s.text, {s.background}},
    };
}

} // namespace mgx
