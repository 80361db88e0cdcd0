// A server that goes away under the real program and comes back: the tabs
// show why in the chosen language, try again by themselves within the
// back-off, all at once when the server answers, and at once from the page's
// button. The server is one of the test's own, stopped and started again on
// its port.
#include "demo_layout.h"
#include "fake_server_shell.h"
#include "session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace mgx::e2e {
namespace {

const Desktop& desktop()
{
    return Session::desktop();
}

using Clock = std::chrono::steady_clock;

// The page of a server that cannot be reached, and the test's start page.
constexpr Rgb awayBackground = layout::awayPageBackground;
constexpr Rgb startBackground{255, 255, 255};

size_t startPageRequests(const FakeWebServer& server)
{
    const std::vector<std::string> requests = server.requests();
    return static_cast<size_t>(std::count(requests.begin(), requests.end(), "GET /"));
}

using ServerAway = ShellOnFakeServer;

TEST_F(ServerAway, TabsSayWhyAndComeBackByThemselvesWhenTheServerAnswers)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(pageShows("start", startBackground));
    const int port = stopServer();
    // The page of the selected tab loads again, and a new tab opens: neither
    // reaches the server.
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    ASSERT_TRUE(desktop().key("F5"));
    ASSERT_TRUE(pageShows("away-first-tab", awayBackground)) << Session::screenshotPath("away-first-tab");
    ASSERT_TRUE(desktop().key("ctrl+n"));
    ASSERT_TRUE(pageShows("away", awayBackground)) << Session::screenshotPath("away");

    // Back after the first attempt has failed: both tabs load their address
    // within the wait then planned (4 s after 2), together.
    std::this_thread::sleep_for(3s);
    ASSERT_NO_FATAL_FAILURE(startServer(port));
    const auto back = Clock::now();
    EXPECT_TRUE(waitUntil([&] { return startPageRequests(*server) >= 2; }, 9000ms))
        << startPageRequests(*server) << " loads of the start page\n" << mgx->describe();
    EXPECT_LT(Clock::now() - back, 9000ms);
    EXPECT_TRUE(pageShows("back-second-tab", startBackground)) << Session::screenshotPath("back-second-tab");
    ASSERT_TRUE(desktop().key("ctrl+Page_Up"));
    EXPECT_TRUE(pageShows("back-first-tab", startBackground)) << Session::screenshotPath("back-first-tab");
    EXPECT_TRUE(mgx->running());
}

TEST_F(ServerAway, ThePagesButtonTriesAgainAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    // The start page shown first: F5 must reload a page the tab has, not one
    // whose answer is still on its way.
    ASSERT_TRUE(pageShows("start", startBackground));
    const int port = stopServer();
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    ASSERT_TRUE(desktop().key("F5"));
    ASSERT_TRUE(pageShows("away", awayBackground)) << Session::screenshotPath("away");
    const auto away = Clock::now();
    // Two attempts fail (after 2 s, then 4 s more): the next comes 8 s later.
    std::this_thread::sleep_for(7500ms);
    ASSERT_NO_FATAL_FAILURE(startServer(port));
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), layout::awayRetry.x, layout::awayRetry.y));
    const auto clicked = Clock::now();
    ASSERT_TRUE(server->waitForRequest("GET /", 5000ms)) << mgx->describe();
    EXPECT_LT(Clock::now() - clicked, 3000ms);
    // Well before the attempt the back-off planned (14 s after the failure).
    EXPECT_LT(Clock::now() - away, 13000ms);
    EXPECT_TRUE(pageShows("back", startBackground)) << Session::screenshotPath("back");
}

} // namespace
} // namespace mgx::e2e
