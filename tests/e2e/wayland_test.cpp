// The main window once more with the program as a Wayland client of a real
// compositor, weston, whose output covers the test's X screen: the start to
// the first page, a ribbon click, the PDF save dialog, the tabs' window-list
// menu and the page's context menu. Under Wayland the program cannot place its windows nor
// ask where the pointer is on the screen; the compositor places them, and
// its scene graph tells the test where they went.
#include "demo_stack_fixture.h"
#include "session.h"
#include "weston.h"

#include <test_support.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

std::string describe(const std::vector<WaylandView>& views)
{
    std::ostringstream out;
    for (const WaylandView& v : views)
        out << v.role << " pid " << v.pid << " " << v.description << " at " << v.geometry.x << "," << v.geometry.y
            << " " << v.geometry.width << "x" << v.geometry.height << "\n";
    return out.str();
}

// Those of views that have been given a place and a size (a view is
// listed a moment before it has them).
std::vector<WaylandView> placed(std::vector<WaylandView> views)
{
    views.erase(std::remove_if(views.begin(), views.end(),
                               [](const WaylandView& v) { return v.geometry.width <= 0 || v.geometry.height <= 0; }),
                views.end());
    return views;
}

bool insideOutput(const Geometry& g)
{
    return g.x >= 0 && g.y >= 0 && g.x + g.width <= Weston::width && g.y + g.height <= Weston::height &&
           g.width > 0 && g.height > 0;
}

class UnderWayland : public DemoStackSuite {
protected:
    static void SetUpTestSuite()
    {
        DemoStackSuite::SetUpTestSuite();
        try {
            files = std::make_unique<test::TempDir>();
            weston = std::make_unique<Weston>(desktop().display(), files->path().utf8_string());
        } catch (const std::exception& e) {
            westonError = e.what();
        }
    }
    static void TearDownTestSuite()
    {
        weston.reset();
        files.reset();
        DemoStackSuite::TearDownTestSuite();
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoStackSuite::SetUp());
        ASSERT_TRUE(weston) << westonError;
        log = std::make_unique<AccessLog>(install->accessLog());
        profile = std::make_unique<UserProfile>(
            install->scratch(std::string("wayland-") + testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { mgx.reset(); }

    // The shell as a Wayland client, up to its first page; its main window
    // maximised by the compositor.
    void startShell()
    {
        const size_t mark = log->mark();
        mgx = std::make_unique<MgxRun>(*install, *profile, std::vector<std::string>{}, std::vector<std::string>{},
                                       weston->environment());
        const auto startPage = log->waitFor("REQ GET /", mark, 90000ms);
        ASSERT_TRUE(startPage) << log->since(mark) << mgx->describe();
        ASSERT_TRUE(log->waitFor("CALL hideBanner", *startPage)) << log->since(mark) << mgx->describe();
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto frames = weston->viewsOf(mgx->pid(), "xdg_toplevel");
                if (frames.size() != 1 || frames[0].geometry.width < Weston::width - 10)
                    return false;
                frame = frames[0].geometry;
                return true;
            },
            20000ms, 200ms))
            << "no maximised main window\n" << describe(weston->views()) << mgx->describe();
    }

    // The client area's corner: the window is maximised, its title bar
    // (drawn by GTK itself) above the ribbon.
    void findClientArea()
    {
        const std::string path = Session::screenshotPath("frame");
        ASSERT_TRUE(desktop().screenshotRoot(path));
        const std::optional<ScreenImage> image = ScreenImage::load(path);
        ASSERT_TRUE(image);
        // The ribbon's tab area is the first row of its near-white, below
        // the title bar, over the page colour 26 rows further down.
        for (int y = frame.y; y + 30 < image->height(); ++y) {
            const Rgb top = image->pixel(frame.x + 900, y), page = image->pixel(frame.x + 900, y + 30);
            if (top.r == 254 && top.g == 254 && top.b == 254 && page.r == 245 && page.g == 246 && page.b == 247) {
                client = {frame.x, y};
                return;
            }
        }
        FAIL() << "no ribbon on the screen: " << path;
    }

    void click(layout::Point at) const { ASSERT_TRUE(desktop().click(client.x + at.x, client.y + at.y)); }

    static std::unique_ptr<test::TempDir> files;
    static std::unique_ptr<Weston> weston;
    static std::string westonError;
    std::unique_ptr<AccessLog> log;
    std::unique_ptr<UserProfile> profile;
    std::unique_ptr<MgxRun> mgx;
    Geometry frame;
    layout::Point client{0, 0};
};

std::unique_ptr<test::TempDir> UnderWayland::files;
std::unique_ptr<Weston> UnderWayland::weston;
std::string UnderWayland::westonError;

TEST_F(UnderWayland, StartsOnTheFirstPageAndTheRibbonAnswersAClick)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    // Maximised over the output below the compositor's panel.
    EXPECT_EQ(frame.x, 0);
    EXPECT_GT(frame.y, 0);
    EXPECT_EQ(frame.y + frame.height, Weston::height);
    ASSERT_NO_FATAL_FAILURE(findClientArea());

    const size_t mark = log->mark();
    click(layout::customers);
    EXPECT_TRUE(log->waitFor("CALL getPage /customers", mark)) << log->since(mark) << mgx->describe();
    desktop().screenshotRoot(Session::screenshotPath("customers"));
}

TEST_F(UnderWayland, PdfSaveDialogOpensInsideTheOutput)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(findClientArea());
    click(layout::editTab);
    click(layout::printPdf);
    std::vector<WaylandView> dialogs;
    ASSERT_TRUE(waitUntil(
        [&] {
            dialogs.clear();
            for (const WaylandView& v : placed(weston->viewsOf(mgx->pid(), "xdg_toplevel")))
                if (v.geometry.width < Weston::width - 10)
                    dialogs.push_back(v);
            return !dialogs.empty();
        },
        30000ms, 250ms))
        << "no save dialog\n" << describe(weston->views()) << mgx->describe();
    desktop().screenshotRoot(Session::screenshotPath("pdf-dialog"));
    ASSERT_EQ(dialogs.size(), 1u) << describe(dialogs);
    // All of it on the output, its shadow included, and over the main window.
    EXPECT_TRUE(insideOutput(dialogs[0].geometry)) << describe(dialogs) << Session::screenshotPath("pdf-dialog");
    EXPECT_GT(dialogs[0].geometry.height, 300) << describe(dialogs);

    // Escape closes it, and nothing is printed.
    const size_t mark = log->mark();
    ASSERT_TRUE(desktop().key("Escape"));
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const WaylandView& v : weston->viewsOf(mgx->pid(), "xdg_toplevel"))
                if (v.geometry.width < Weston::width - 10)
                    return false;
            return true;
        },
        10000ms, 250ms))
        << describe(weston->views());
    EXPECT_EQ(log->count("REQ GET /", mark), 0u);
}

TEST_F(UnderWayland, WindowListMenuOpensAboveTheTabs)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(findClientArea());
    // A second tab, so that the menu has a choice.
    ASSERT_TRUE(desktop().key("ctrl+n"));
    const size_t mark = log->mark();
    ASSERT_TRUE(waitUntil([&] { return log->count("CALL hideBanner", mark) > 0; }, 30000ms)) << log->since(mark);

    // The window-list button: the glyph left of the close button at the
    // right end of the tab strip.
    const int stripY = frame.y + frame.height - 17;
    ASSERT_TRUE(desktop().click(frame.x + frame.width - 27, stripY));
    std::vector<WaylandView> menus;
    ASSERT_TRUE(waitUntil(
        [&] {
            menus = placed(weston->viewsOf(mgx->pid(), "xdg_popup"));
            return !menus.empty();
        },
        10000ms, 200ms))
        << "no menu\n" << describe(weston->views());
    desktop().screenshotRoot(Session::screenshotPath("window-list"));
    ASSERT_EQ(menus.size(), 1u) << describe(menus);
    const Geometry& menu = menus[0].geometry;
    EXPECT_TRUE(insideOutput(menu)) << describe(menus);
    // Above the strip, near its right end.
    EXPECT_LE(menu.y + menu.height, stripY + 10) << describe(menus);
    EXPECT_GT(menu.x + menu.width, frame.width / 2) << describe(menus);

    // Escape closes it.
    ASSERT_TRUE(desktop().key("Escape"));
    EXPECT_TRUE(waitUntil([&] { return weston->viewsOf(mgx->pid(), "xdg_popup").empty(); }, 10000ms))
        << describe(weston->views());
}

// The page's context menu (the engine's own) is a popup the compositor
// places at the pointer.
TEST_F(UnderWayland, PageContextMenuOpensAtThePointer)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(findClientArea());
    const int x = client.x + layout::pageBlank.x, y = client.y + layout::pageBlank.y;
    ASSERT_TRUE(desktop().contextClick(x, y));
    std::vector<WaylandView> menus;
    ASSERT_TRUE(waitUntil(
        [&] {
            menus = placed(weston->viewsOf(mgx->pid(), "xdg_popup"));
            return !menus.empty();
        },
        10000ms, 200ms))
        << "no context menu\n" << describe(weston->views());
    desktop().screenshotRoot(Session::screenshotPath("context-menu"));
    ASSERT_EQ(menus.size(), 1u) << describe(menus);
    const Geometry& menu = menus[0].geometry;
    EXPECT_TRUE(insideOutput(menu)) << describe(menus);
    // Its corner at the pointer, give or take its shadow.
    EXPECT_LE(std::abs(menu.x - x), 40) << describe(menus);
    EXPECT_LE(std::abs(menu.y - y), 40) << describe(menus);
    ASSERT_TRUE(desktop().key("Escape"));
    EXPECT_TRUE(waitUntil([&] { return weston->viewsOf(mgx->pid(), "xdg_popup").empty(); }, 10000ms))
        << describe(weston->views());
}

} // namespace
} // namespace mgx::e2e
