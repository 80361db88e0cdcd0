// Faults of the server while the real program runs: the web server killed
// under open tabs, a server that never answers (or answers a byte at a time),
// and interface descriptions too large or too deeply nested to take.
#include "demo_install.h"
#include "demo_layout.h"
#include "fake_web_server.h"
#include "mgx_run.h"
#include "process_sweep.h"
#include "ribbon_button.h"
#include "screen_image.h"
#include "session.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <cstdlib>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::string descriptionPath = "/default/fr/client-c.xml";

// Whether a window of the program is the connection dialog, a message box of
// the log ("<name> Erreur" / "<name> Informations") or something else.
bool isAddressDialog(WindowId window)
{
    return desktop().title(window) == "Connexion au serveur";
}

// The toolkit's caption of an error, in the demo's language (French).
bool isErrorBox(WindowId window)
{
    const std::string title = desktop().title(window);
    return title.size() > 7 && title.compare(title.size() - 7, 7, " Erreur") == 0;
}

// Answers the window with a key and waits until it has gone.
bool dismiss(MgxRun& mgx, WindowId window, const std::string& key)
{
    desktop().focus(window);
    desktop().key(key);
    return waitUntil(
        [&] {
            const std::vector<WindowId> shown = mgx.visibleWindows();
            return std::find(shown.begin(), shown.end(), window) == shown.end();
        },
        10000ms);
}

// Kills the process and the workers it started (the web server of the demo).
void killFamily(pid_t pid)
{
    for (pid_t child : childrenOf(pid))
        ::kill(child, SIGKILL);
    ::kill(pid, SIGKILL);
}

// The shell's page of a server that cannot be reached, by its background,
// within 20 s; the last screenshot stays at shot.
bool showsTheAwayPage(const MgxRun& mgx, const std::string& shot)
{
    return waitUntil(
        [&] {
            if (!desktop().screenshot(mgx.frame(), shot))
                return false;
            const std::optional<ScreenImage> image = ScreenImage::load(shot);
            const Rgb p = image ? image->pixel(layout::pageBlank.x, layout::pageBlank.y) : Rgb{};
            const Rgb& away = layout::awayPageBackground;
            return std::abs(p.r - away.r) < 6 && std::abs(p.g - away.g) < 6 && std::abs(p.b - away.b) < 6;
        },
        20000ms, 500ms);
}

TEST(WebServerKilled, TabsSayTheServerIsAwayAndStartServerBringsItBack)
{
    DemoInstall install(DemoInstall::Kind::Server);
    UserProfile profile(install.scratch("user"));
    const AccessLog log = install.accessLog();

    MgxRun mgx(install, profile);
    ASSERT_TRUE(mgx.waitForFrame()) << mgx.describe();
    ASSERT_TRUE(log.waitFor("CALL hideBanner", 0, 90000ms)) << log.since(0) << mgx.describe();
    const std::optional<std::string> phpId = profile.setting(install, "phpServerId");
    ASSERT_TRUE(phpId) << profile.settingsText(install);

    killFamily(static_cast<pid_t>(std::atol(phpId->c_str())));
    ASSERT_TRUE(waitUntil([&] { return !install.webServerAnswers(); }, 10000ms));

    // A new tab cannot reach the start page: the shell's page says so in it.
    ASSERT_TRUE(desktop().focus(mgx.frame()));
    ASSERT_TRUE(desktop().key("ctrl+n"));
    const std::string shot = Session::screenshotPath("error-page");
    const bool shown = showsTheAwayPage(mgx, shot);
    EXPECT_TRUE(shown) << "no error page: " << shot;

    // The shell goes on: its ribbon starts the servers again.
    ASSERT_TRUE(mgx.running()) << mgx.describe();
    ASSERT_TRUE(desktop().clickIn(mgx.frame(), layout::serverTab.x, layout::serverTab.y));
    ASSERT_TRUE(clickRibbonButton(desktop(), mgx.frame(), layout::startServers)) << mgx.describe();
    ASSERT_TRUE(waitUntil([&] { return install.webServerAnswers(); }, 60000ms)) << mgx.describe();
    const std::optional<std::string> newPhpId = profile.setting(install, "phpServerId");
    ASSERT_TRUE(newPhpId);
    EXPECT_NE(*newPhpId, *phpId);
    EXPECT_TRUE(isAlive(static_cast<pid_t>(std::atol(newPhpId->c_str()))));

    // The engine's menu reloads the tab of the error: the start page comes.
    const size_t mark = log.mark();
    const int x = layout::tabContent.x + layout::tabContent.width / 2;
    const int y = layout::tabContent.y + layout::tabContent.height / 2;
    ASSERT_TRUE(desktop().contextClickIn(mgx.frame(), x, y));
    const std::optional<WindowId> menu = mgx.waitForWindowOtherThan({mgx.frame()}, 10000ms);
    desktop().screenshotRoot(Session::screenshotPath("engine-menu"));
    ASSERT_TRUE(menu) << "no context menu\n" << mgx.describe();
    // Its last entry is "Reload".
    desktop().key("Up");
    desktop().key("Return");
    const auto startPage = log.waitFor("REQ GET /", mark);
    ASSERT_TRUE(startPage) << log.since(mark) << mgx.describe();
    EXPECT_TRUE(log.waitFor("CALL hideBanner", *startPage)) << log.since(mark);
    // The page is drawn a little after its script ran: on a busy machine the
    // first picture may still show the error.
    const std::string reloaded = Session::screenshotPath("reloaded");
    std::optional<Rect> page;
    const bool replaced = waitUntil(
        [&] {
            if (!desktop().screenshot(mgx.frame(), reloaded))
                return false;
            const std::optional<ScreenImage> after = ScreenImage::load(reloaded);
            page = after ? after->inkBounds(layout::tabContent, {255, 255, 255}, 60) : std::nullopt;
            return page && page->height > 100;
        },
        10000ms, 250ms);
    EXPECT_TRUE(replaced) << "the start page did not replace the error: " << reloaded;
    EXPECT_EQ(mgx.visibleWindows().size(), 1u) << mgx.describe();
}

// On a server installation the page of a tab that cannot reach the local
// web server offers to start the servers: its button starts them, and the
// tab comes back by itself.
TEST(WebServerKilled, ThePageOfTheTabStartsTheServersAndTheTabComesBack)
{
    DemoInstall install(DemoInstall::Kind::Server);
    UserProfile profile(install.scratch("user"));
    const AccessLog log = install.accessLog();

    MgxRun mgx(install, profile);
    ASSERT_TRUE(mgx.waitForFrame()) << mgx.describe();
    ASSERT_TRUE(log.waitFor("CALL hideBanner", 0, 90000ms)) << log.since(0) << mgx.describe();
    const std::optional<std::string> phpId = profile.setting(install, "phpServerId");
    ASSERT_TRUE(phpId) << profile.settingsText(install);
    killFamily(static_cast<pid_t>(std::atol(phpId->c_str())));
    ASSERT_TRUE(waitUntil([&] { return !install.webServerAnswers(); }, 10000ms));

    ASSERT_TRUE(desktop().focus(mgx.frame()));
    ASSERT_TRUE(desktop().key("F5"));
    const std::string shot = Session::screenshotPath("away");
    const bool shown = showsTheAwayPage(mgx, shot);
    ASSERT_TRUE(shown) << "no page of the server away: " << shot;

    const size_t mark = log.mark();
    ASSERT_TRUE(desktop().clickIn(mgx.frame(), layout::awayStartServers.x, layout::awayStartServers.y));
    ASSERT_TRUE(waitUntil([&] { return install.webServerAnswers(); }, 60000ms)) << mgx.describe();
    const std::optional<std::string> newPhpId = profile.setting(install, "phpServerId");
    ASSERT_TRUE(newPhpId);
    EXPECT_NE(*newPhpId, *phpId);
    // Once started, the tab loads its page again without waiting for its next attempt.
    const auto startPage = log.waitFor("REQ GET /", mark, 15000ms);
    ASSERT_TRUE(startPage) << log.since(mark) << mgx.describe();
    EXPECT_TRUE(log.waitFor("CALL hideBanner", *startPage)) << log.since(mark);
    EXPECT_EQ(mgx.visibleWindows().size(), 1u) << mgx.describe();
}

// A client whose stored server is one of the test's own.
class FakeServerStart : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            install = std::make_unique<DemoInstall>(DemoInstall::Kind::Client);
        } catch (const std::exception& e) {
            setupError = e.what();
        }
    }
    static void TearDownTestSuite() { install.reset(); }
    void SetUp() override { ASSERT_TRUE(install) << setupError; }

    std::unique_ptr<UserProfile> profileFor(const std::string& name, const FakeWebServer& server) const
    {
        auto profile = std::make_unique<UserProfile>(install->scratch("user-" + name));
        profile->writeSettings(*install, "server=" + server.address() + "\n");
        return profile;
    }

    static std::unique_ptr<DemoInstall> install;
    static std::string setupError;
};

std::unique_ptr<DemoInstall> FakeServerStart::install;
std::string FakeServerStart::setupError;

TEST_F(FakeServerStart, AServerThatNeverAnswersEndsInTheAddressDialogAfterTheTimeOut)
{
    // Both at once: one says nothing, the other one byte every half second.
    FakeWebServer silent, trickling;
    FakeWebServer::Response never;
    never.behaviour = FakeWebServer::Behaviour::Silent;
    silent.route(descriptionPath, never);
    FakeWebServer::Response slow;
    slow.behaviour = FakeWebServer::Behaviour::Trickle;
    slow.contentType = "text/xml";
    slow.body = smallInterfaceDescription();
    trickling.route(descriptionPath, slow);

    struct Run {
        const char* name;
        FakeWebServer& server;
        std::unique_ptr<UserProfile> profile;
        std::unique_ptr<MgxRun> mgx;
        std::optional<WindowId> dialog;
        double seconds = 0;
    } runs[] = {
        {"silent", silent, profileFor("silent", silent), nullptr, std::nullopt, 0},
        {"trickle", trickling, profileFor("trickle", trickling), nullptr, std::nullopt, 0},
    };

    const auto start = Clock::now();
    for (Run& run : runs)
        run.mgx = std::make_unique<MgxRun>(*install, *run.profile);
    for (Run& run : runs) {
        SCOPED_TRACE(run.name);
        EXPECT_TRUE(run.server.waitForRequest("GET " + descriptionPath)) << run.mgx->describe();
        // Only the start-up window while it waits, then the question.
        run.dialog = run.mgx->waitForWindowOtherThan({}, 90000ms);
        run.seconds = secondsSince(start);
        ASSERT_TRUE(run.dialog) << run.mgx->describe();
        desktop().screenshotRoot(Session::screenshotPath(std::string(run.name) + "-dialog"));
        EXPECT_TRUE(isAddressDialog(*run.dialog)) << desktop().title(*run.dialog);
        std::printf("[ measured ] %s server: the address dialog after %.1f s\n", run.name, run.seconds);
        // The download's time-out, not some quicker failure, let it go.
        EXPECT_GT(run.seconds, 25.0);
        EXPECT_LT(run.seconds, 60.0);
    }
    // Cancelled, the program ends on its own, without a crash.
    for (Run& run : runs) {
        SCOPED_TRACE(run.name);
        ASSERT_TRUE(dismiss(*run.mgx, *run.dialog, "Escape"));
        ASSERT_TRUE(run.mgx->waitExit(20000ms)) << run.mgx->describe();
        ASSERT_TRUE(run.mgx->waitStatus());
        EXPECT_TRUE(WIFEXITED(*run.mgx->waitStatus())) << run.mgx->describe();
    }
}

// While the download waits on a server that never answers, start-up shows
// where it is; closing that window ends the program there and then.
TEST_F(FakeServerStart, AWaitShowsTheStartupWindowAndClosingItEndsTheProgram)
{
    FakeWebServer silent;
    FakeWebServer::Response never;
    never.behaviour = FakeWebServer::Behaviour::Silent;
    silent.route(descriptionPath, never);
    const std::unique_ptr<UserProfile> profile = profileFor("startup-window", silent);

    const auto start = Clock::now();
    MgxRun mgx(*install, *profile);
    const std::optional<WindowId> window = mgx.waitForStartupWindow(10000ms);
    const double seconds = secondsSince(start);
    ASSERT_TRUE(window) << mgx.describe();
    std::printf("[ measured ] the start-up window %.2f s after the program started\n", seconds);
    EXPECT_LT(seconds, 3.0);
    EXPECT_TRUE(silent.waitForRequest("GET " + descriptionPath)) << mgx.describe();

    // It shows the picture, the name and the step, and keeps painting.
    std::this_thread::sleep_for(1500ms);
    const std::string shot = Session::screenshotPath("startup-window");
    ASSERT_TRUE(desktop().screenshot(*window, shot));
    const std::optional<ScreenImage> image = ScreenImage::load(shot);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->uniform({0, 0, image->width(), image->height()}, 10)) << "an empty window: " << shot;

    const auto closing = Clock::now();
    ASSERT_TRUE(desktop().close(*window));
    ASSERT_TRUE(mgx.waitExit(10000ms)) << mgx.describe();
    std::printf("[ measured ] ended %.2f s after the window was closed\n", secondsSince(closing));
    ASSERT_TRUE(mgx.waitStatus());
    EXPECT_TRUE(WIFEXITED(*mgx.waitStatus())) << mgx.describe();
    // Nothing was asked, nothing changed.
    EXPECT_EQ(profile->setting(*install, "server"), silent.address());
}

// A description that is refused: a message box says why, then the question
// for another address; cancelling it ends the program normally.
TEST_F(FakeServerStart, OversizedOrDeeplyNestedDescriptionsAreRefusedWithAMessage)
{
    std::string large = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface><main><ui>\n";
    const std::string line = "<!-- " + std::string(1000, 'x') + " -->\n";
    while (large.size() < 50u * 1024 * 1024)
        large += line;
    large += "</ui></main></interface>\n";
    std::string deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface><main><ui>";
    for (int i = 0; i < 10000; ++i)
        deep += "<page>";
    for (int i = 0; i < 10000; ++i)
        deep += "</page>";
    deep += "</ui></main></interface>\n";

    const struct {
        const char* name;
        const std::string& body;
        bool announceLength;
    } cases[] = {
        {"50-MB-announced", large, true},
        {"50-MB-unannounced", large, false},
        {"10000-levels", deep, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWebServer server;
        FakeWebServer::Response description;
        description.contentType = "text/xml";
        description.body = c.body;
        description.announceLength = c.announceLength;
        server.route(descriptionPath, description);
        const std::unique_ptr<UserProfile> profile = profileFor(c.name, server);

        const auto start = Clock::now();
        MgxRun mgx(*install, *profile);
        const std::optional<WindowId> box = mgx.waitForWindowOtherThan({}, 60000ms);
        const double seconds = secondsSince(start);
        ASSERT_TRUE(box) << mgx.describe();
        desktop().screenshotRoot(Session::screenshotPath(std::string(c.name) + "-message"));
        EXPECT_TRUE(isErrorBox(*box)) << desktop().title(*box);
        std::printf("[ measured ] %s: the message after %.1f s\n", c.name, seconds);
        EXPECT_LT(seconds, 30.0);

        ASSERT_TRUE(dismiss(mgx, *box, "Return"));
        const std::optional<WindowId> dialog = mgx.waitForWindowOtherThan({}, 30000ms);
        ASSERT_TRUE(dialog) << mgx.describe();
        EXPECT_TRUE(isAddressDialog(*dialog)) << desktop().title(*dialog);
        ASSERT_TRUE(dismiss(mgx, *dialog, "Escape"));
        ASSERT_TRUE(mgx.waitExit(20000ms)) << mgx.describe();
        ASSERT_TRUE(mgx.waitStatus());
        EXPECT_TRUE(WIFEXITED(*mgx.waitStatus())) << mgx.describe();
        EXPECT_EQ(server.requests(), std::vector<std::string>{"GET " + descriptionPath});
    }
}

} // namespace
} // namespace mgx::e2e
