// The colours of the shell's own drawing, worked out for the themes people
// use: every text readable on every background it is drawn on, and the light
// theme's look as it was. The palettes are what GTK 3 gives the toolkit under
// each theme (wxSystemSettings, read under Xvfb).
#include "theme_colours.h"

#include <gtest/gtest.h>

using namespace mgx;

namespace {

struct NamedPalette {
    const char* name;
    ThemePalette palette;
};

const NamedPalette themes[] = {
    {"Adwaita",
     {wxColour(255, 255, 255), wxColour(0, 0, 0), wxColour(241, 240, 238), wxColour(46, 52, 54),
      wxColour(53, 132, 228)}},
    {"Adwaita:dark",
     {wxColour(45, 45, 45), wxColour(255, 255, 255), wxColour(51, 51, 51), wxColour(238, 238, 236),
      wxColour(21, 83, 158)}},
    {"HighContrast",
     {wxColour(255, 255, 255), wxColour(0, 0, 0), wxColour(248, 247, 246), wxColour(39, 44, 46),
      wxColour(27, 106, 203)}},
    {"HighContrastInverse",
     {wxColour(45, 45, 45), wxColour(255, 255, 255), wxColour(46, 46, 46), wxColour(243, 243, 241),
      wxColour(15, 59, 113)}},
    // Themes whose text colours are poor choices on their own faces: the
    // pairs still have to be readable.
    {"pale text on a light face",
     {wxColour(230, 230, 230), wxColour(160, 160, 160), wxColour(215, 215, 215), wxColour(170, 170, 170),
      wxColour(120, 160, 220)}},
    {"dim text on a dark face",
     {wxColour(30, 30, 40), wxColour(90, 90, 100), wxColour(40, 40, 50), wxColour(85, 85, 95),
      wxColour(60, 60, 140)}},
};

std::string rgb(const wxColour& c)
{
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}

TEST(ThemeColours, ContrastRatioAsWcagDefinesIt)
{
    struct Case {
        wxColour a, b;
        double ratio;
    };
    const Case cases[] = {
        {wxColour(0, 0, 0), wxColour(255, 255, 255), 21.0},
        {wxColour(255, 255, 255), wxColour(0, 0, 0), 21.0},
        {wxColour(119, 119, 119), wxColour(255, 255, 255), 4.48}, // the well-known grey just short of 4.5
        {wxColour(200, 200, 200), wxColour(200, 200, 200), 1.0},
        {wxColour(255, 0, 0), wxColour(255, 255, 255), 4.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << rgb(c.a) << " on " << rgb(c.b);
}

TEST(ThemeColours, EveryDrawnTextReachesFourAndAHalfToOneInEveryTheme)
{
    for (const NamedPalette& theme : themes) {
        const std::vector<DrawnText> texts = drawnTexts(theme.palette);
        ASSERT_GE(texts.size(), 10u) << theme.name;
        for (const DrawnText& text : texts) {
            ASSERT_FALSE(text.backgrounds.empty()) << theme.name << ": " << text.what;
            for (const wxColour& background : text.backgrounds)
                EXPECT_GE(contrastRatio(text.text, background), 4.5)
                    << theme.name << ": " << text.what << " " << rgb(text.text) << " on " << rgb(background);
        }
    }
}

TEST(ThemeColours, LightThemesKeepTheRibbonsLightLookAndDarkOnesTakeTheThemes)
{
    for (const NamedPalette& theme : themes) {
        const RibbonColours r = ribbonColours(theme.palette);
        const bool dark = relativeLuminance(theme.palette.face) < 0.18;
        EXPECT_EQ(r.dark, dark) << theme.name;
        if (!dark) {
            // The flat light look, whatever the light theme.
            EXPECT_EQ(r.tabArea, wxColour(254, 254, 254)) << theme.name;
            EXPECT_EQ(r.page, wxColour(245, 246, 247)) << theme.name;
            EXPECT_EQ(r.pageLine, wxColour(218, 219, 220)) << theme.name;
            EXPECT_EQ(r.hoverFill, wxColour(232, 239, 247)) << theme.name;
            EXPECT_EQ(r.pressedFill, wxColour(209, 232, 255)) << theme.name;
            EXPECT_EQ(r.buttonLabel, wxColour(63, 63, 63)) << theme.name;
            EXPECT_EQ(r.tabLabel, wxColour(63, 63, 63)) << theme.name;
            EXPECT_EQ(r.panelLabel, wxColour(102, 102, 102)) << theme.name;
            EXPECT_EQ(r.activeTabLabel, wxColour(60, 87, 114)) << theme.name;
        } else {
            // Surfaces and labels from the theme: its face under its text
            // (that text as it is when it is readable there).
            EXPECT_EQ(r.page, theme.palette.face) << theme.name;
            if (contrastRatio(theme.palette.faceText, theme.palette.face) >= 7)
                EXPECT_EQ(r.buttonLabel, theme.palette.faceText) << theme.name;
            else
                EXPECT_NE(r.buttonLabel, theme.palette.faceText) << theme.name;
            EXPECT_LT(relativeLuminance(r.hoverFill), 0.18) << theme.name;
            EXPECT_LT(relativeLuminance(r.pressedFill), 0.18) << theme.name;
        }
        // A disabled label stays apart from an enabled one.
        EXPECT_LT(contrastRatio(r.disabledButtonLabel, r.page), contrastRatio(r.buttonLabel, r.page)) << theme.name;
    }
}

TEST(ThemeColours, TabsTakeTheThemesFaceEntryColourAndText)
{
    for (const NamedPalette& theme : themes) {
        const TabArtColours t = tabArtColours(theme.palette);
        EXPECT_EQ(t.base, theme.palette.face) << theme.name;
        EXPECT_EQ(t.activeTop, theme.palette.window) << theme.name;
        // The glyphs keep their blues.
        EXPECT_EQ(t.activeGlyph, wxColour(50, 153, 204)) << theme.name;
        EXPECT_EQ(t.disabledGlyph, wxColour(191, 216, 216)) << theme.name;
    }
    // The light theme's tabs as they were: white selected tab, the theme's
    // button text, the steps 75, 90, 160 and 170 of the face colour.
    const ThemePalette& adwaita = themes[0].palette;
    const TabArtColours light = tabArtColours(adwaita);
    EXPECT_EQ(light.activeTop, wxColour(255, 255, 255));
    EXPECT_EQ(light.activeText, wxColour(46, 52, 54));
    EXPECT_EQ(light.inactiveText, wxColour(46, 52, 54));
    EXPECT_EQ(light.border, wxColour(180, 180, 178));
    EXPECT_EQ(light.stripTop, wxColour(216, 216, 214));
    EXPECT_EQ(light.inactiveGloss, wxColour(249, 249, 248));
    EXPECT_EQ(light.stripBottom, wxColour(250, 250, 249));
}

TEST(ThemeColours, ReadableOnMovesTextOnlyAsFarAsNeeded)
{
    struct Case {
        wxColour text;
        std::vector<wxColour> backgrounds;
        bool unchanged;
    };
    const Case cases[] = {
        {wxColour(0, 0, 0), {wxColour(255, 255, 255)}, true},
        {wxColour(180, 180, 180), {wxColour(245, 246, 247)}, false},  // light grey on light: darkened
        {wxColour(90, 90, 90), {wxColour(51, 51, 51)}, false},       // dark grey on dark: lightened
        {wxColour(238, 238, 236), {wxColour(51, 51, 51), wxColour(40, 70, 110)}, true},
        {wxColour(128, 128, 128), {wxColour(0, 0, 0), wxColour(255, 255, 255)}, false}, // no colour serves both
    };
    for (const Case& c : cases) {
        const wxColour result = readableOn(c.text, c.backgrounds);
        EXPECT_EQ(result == c.text, c.unchanged) << rgb(c.text) << " -> " << rgb(result);
        if (c.backgrounds.size() == 1)
            EXPECT_GE(contrastRatio(result, c.backgrounds[0]), 4.5) << rgb(c.text);
        if (!c.unchanged && c.backgrounds.size() == 1) {
            // Not further than needed: one step back would not do.
            const bool darkGround = relativeLuminance(c.backgrounds[0]) < 0.18;
            EXPECT_LT(contrastRatio(c.text, c.backgrounds[0]), 4.5);
            EXPECT_NE(result, darkGround ? wxColour(255, 255, 255) : wxColour(0, 0, 0)) << rgb(c.text);
        }
    }
}

} // namespace
