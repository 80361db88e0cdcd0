// What the main window shows on the desktops people have: the dark theme
// (every text the shell draws readable on what it is drawn on), a screen of
// twice the resolution (the ribbon's pictures drawn for it, not magnified),
// and the tabs' window-list menu where it can be seen.
#include "demo_stack_fixture.h"
#include "session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

double luminance(const Rgb& c)
{
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const Rgb& a, const Rgb& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of the area has.
Rgb dominant(const ScreenImage& image, Rect area)
{
    std::map<long, int> counts;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            const Rgb p = image.pixel(x, y);
            ++counts[(p.r << 16) | (p.g << 8) | p.b];
        }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return {static_cast<int>(most->first >> 16), static_cast<int>((most->first >> 8) & 255),
            static_cast<int>(most->first & 255)};
}

// The strongest contrast of a text's pixels with the background of its area:
// its fully inked pixels, whatever the smoothing of its edges.
struct TextInk {
    Rgb background;
    double contrast = 1;
    int inked = 0; // pixels that reach 3:1
};

TextInk textIn(const ScreenImage& image, Rect area)
{
    TextInk ink;
    ink.background = dominant(image, area);
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            const double c = contrast(image.pixel(x, y), ink.background);
            ink.contrast = std::max(ink.contrast, c);
            ink.inked += c >= 3.0;
        }
    return ink;
}

std::string rgb(const Rgb& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

using DesktopLook = ShellOnDemoStack;

// Adwaita:dark: the ribbon in the theme's dark colours with its light text,
// the tabs' captions on their own tabs, the find bar's texts on its fixed
// light blue in a fixed dark colour; each at 4.5:1 at least.
TEST_F(DesktopLook, DarkThemeKeepsEveryTextReadable)
{
    ASSERT_NO_FATAL_FAILURE(startShell({{"GTK_THEME", "Adwaita:dark"}}));
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    ASSERT_TRUE(desktop().key("ctrl+f"));
    ASSERT_TRUE(desktop().type("zzz-introuvable"));
    std::optional<ScreenImage> image;
    const std::string path = Session::screenshotPath("dark");
    // Drawn once the count says there is no match.
    ASSERT_TRUE(waitUntil(
        [&] {
            image = screenshot("dark");
            return image && image->pixel(220, image->height() - 21).r == layout::findNothingFound.r;
        },
        15000ms, 300ms))
        << path;
    const int w = image->width(), h = image->height();

    // Rectangles of one text each, on one background each.
    struct Text {
        const char* what;
        Rect area;
    };
    const Text texts[] = {
        {"ribbon page tab", {120, 5, 110, 18}},          // "Gestion commerciale", the active tab
        {"ribbon page tab (inactive)", {280, 5, 50, 18}}, // "Édition"
        {"button label", {10, 70, 42, 14}},               // "Clients"
        {"panel label", {40, 103, 45, 14}},               // "Tiers"
        {"tab caption", {10, h - 63, 70, 14}},            // the selected tab, above the find bar
        {"find bar label", {6, h - 28, 80, 16}},          // "Rechercher :"
        {"find bar count", {530, h - 28, 120, 16}},       // "Aucun résultat"
    };
    for (const Text& t : texts) {
        const TextInk ink = textIn(*image, t.area);
        EXPECT_GE(ink.contrast, 4.5) << t.what << " on " << rgb(ink.background) << ": " << path;
        EXPECT_GE(ink.inked, 8) << t.what << ": no text? " << path;
    }
    // The ribbon is dark under the dark theme, the find bar keeps its light blue.
    EXPECT_LT(luminance(dominant(*image, layout::ribbonButtons(w))), 0.18) << path;
    const Rgb findBar = dominant(*image, {700, h - 30, 400, 20});
    EXPECT_EQ(rgb(findBar), rgb(layout::findBarBackground)) << path;
}

// GDK_SCALE=2: the ribbon's pictures come from the installation's @2x files.
// A picture of 32 pixels magnified to 64 is made of uniform 2 x 2 blocks; one
// drawn for 64 pixels has its edges and letters in single pixels.
TEST_F(DesktopLook, RibbonPicturesAreSharpAtTwiceTheResolution)
{
    ASSERT_NO_FATAL_FAILURE(startShell({{"GDK_SCALE", "2"}}));
    const std::optional<ScreenImage> image = screenshot("scale-2");
    ASSERT_TRUE(image);
    const std::string path = Session::screenshotPath("scale-2");
    // The row of the ribbon's button pictures, in pixels: twice the places
    // of the 1x layout (pictures from 33 to 65, labels below).
    const Rect band{2 * 4, 2 * 33, 2 * 250, 2 * 32};
    const Rgb page = layout::ribbonPageBackground;
    int blocks = 0, uniform = 0;
    for (int y = band.y; y + 1 < band.bottom(); y += 2)
        for (int x = band.x; x + 1 < band.right(); x += 2) {
            const Rgb a = image->pixel(x, y), b = image->pixel(x + 1, y), c = image->pixel(x, y + 1),
                      d = image->pixel(x + 1, y + 1);
            auto same = [](const Rgb& p, const Rgb& q) { return p.r == q.r && p.g == q.g && p.b == q.b; };
            // Blocks of the page alone say nothing.
            if (same(a, page) && same(b, page) && same(c, page) && same(d, page))
                continue;
            // Nor do blocks inside a flat fill: only those with an edge or a letter in or around them.
            if (same(a, b) && same(a, c) && same(a, d) && same(a, image->pixel(x - 1, y)) &&
                same(a, image->pixel(x + 2, y)) && same(a, image->pixel(x, y - 1)) && same(a, image->pixel(x, y + 2)))
                continue;
            ++blocks;
            uniform += same(a, b) && same(a, c) && same(a, d);
        }
    ASSERT_GT(blocks, 200) << "no pictures in the ribbon? " << path;
    EXPECT_LT(uniform, blocks / 2) << uniform << " of " << blocks << " detailed blocks are uniform: " << path;
}

// The tabs' window-list menu opens above its button at the right end of the
// strip at the window's bottom, towards the middle of the window.
TEST_F(DesktopLook, WindowListMenuOpensAboveItsButton)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    const size_t mark = log->mark();
    ASSERT_TRUE(desktop().key("ctrl+n"));
    ASSERT_TRUE(startPageLoads(mark)) << log->since(mark);
    const std::optional<Geometry> frame = desktop().geometry(mgx->frame());
    ASSERT_TRUE(frame);
    const std::string beforePath = Session::screenshotPath("before-menu");
    ASSERT_TRUE(desktop().screenshotRoot(beforePath));
    // The glyph left of the close button.
    const int buttonX = frame->x + frame->width - 27, buttonY = frame->y + frame->height - 17;
    ASSERT_TRUE(desktop().click(buttonX, buttonY));
    const std::string path = Session::screenshotPath("window-list");
    std::optional<Rect> menu;
    waitUntil(
        [&] {
            const std::optional<ScreenImage> before = ScreenImage::load(beforePath);
            if (!desktop().screenshotRoot(path) || !before)
                return false;
            const std::optional<ScreenImage> after = ScreenImage::load(path);
            if (!after)
                return false;
            // What changed above the strip: the menu.
            std::optional<Rect> changed;
            for (int y = 0; y < buttonY - 12; ++y)
                for (int x = 0; x < after->width(); ++x) {
                    const Rgb a = before->pixel(x, y), b = after->pixel(x, y);
                    if (a.r == b.r && a.g == b.g && a.b == b.b)
                        continue;
                    if (!changed)
                        changed = Rect{x, y, 1, 1};
                    const int right = std::max(changed->right(), x + 1), bottom = std::max(changed->bottom(), y + 1);
                    changed->x = std::min(changed->x, x);
                    changed->y = std::min(changed->y, y);
                    changed->width = right - changed->x;
                    changed->height = bottom - changed->y;
                }
            menu = changed;
            return menu && menu->width > 40 && menu->height > 30;
        },
        10000ms, 300ms);
    ASSERT_TRUE(menu && menu->width > 40 && menu->height > 30) << "no menu: " << path;
    // Above the button, inside the screen, ending at the button's right.
    EXPECT_LE(menu->bottom(), buttonY) << path;
    EXPECT_GE(menu->y, 0) << path;
    EXPECT_LE(menu->right(), frame->x + frame->width + 2) << path;
    EXPECT_GT(menu->right(), buttonX) << path;
    EXPECT_LT(menu->height, 200) << "two items: " << path;
    ASSERT_TRUE(desktop().key("Escape"));
}

} // namespace
} // namespace mgx::e2e
