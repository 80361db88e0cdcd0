// A start and a shutdown of the real program: closing the window ends it
// normally. In the sanitizer build (scripts/test --sanitize) the run is also
// the leak check: LeakSanitizer looks at what is left when the program ends,
// with tests/lsan.supp naming the system libraries' own leftovers, so that
// whatever it still reports is the program's own.
#include "demo_install.h"
#include "fake_web_server.h"
#include "file_access.h"
#include "mgx_run.h"
#include "session.h"
#include "user_profile.h"

#include <test_support.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <thread>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

#ifdef MGX_SANITIZED
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

TEST(Shutdown, ClosingTheWindowEndsTheProgramNormallyWithoutLeaks)
{
    DemoInstall install(DemoInstall::Kind::Client);
    UserProfile profile(install.scratch("user"));
    FakeWebServer server;
    FakeWebServer::Response description;
    description.contentType = "text/xml; charset=UTF-8";
    description.body = smallInterfaceDescription();
    server.route("/default/fr/client-c.xml", description);
    FakeWebServer::Response start;
    start.body = "<html><head><title>Essai</title></head><body><h1>Page</h1></body></html>";
    server.route("/", start);
    const std::string settings = "server=" + server.address() + "\n";
    profile.writeSettings(install, settings);

    // The leak check replaces the suite's options (which leave it off).
    std::vector<std::string> launcher;
    if (sanitized)
        launcher = {"env",
                    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0",
                    "LSAN_OPTIONS=suppressions=" + test::sourceDir().utf8_string() +
                        "/tests/lsan.supp:print_suppressions=1:malloc_context_size=30",
                    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"};
    MgxRun mgx(install, profile, {}, launcher);
    ASSERT_TRUE(mgx.waitForFrame(sanitized ? 180000ms : 60000ms)) << mgx.describe();
    ASSERT_TRUE(server.waitForRequest("GET /", 60000ms)) << mgx.describe();
    // A page of the engine in the tab, then closed as a window manager would.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(Session::desktop().close(mgx.frame()));

    ASSERT_TRUE(mgx.waitExit(sanitized ? 180000ms : 30000ms)) << "the program did not end\n" << mgx.describe();
    ASSERT_TRUE(mgx.waitStatus());
    const std::string output = readAll(mgx.outputFile());
    EXPECT_TRUE(WIFEXITED(*mgx.waitStatus()) && WEXITSTATUS(*mgx.waitStatus()) == 0)
        << "status " << *mgx.waitStatus() << "\n" << output;
    EXPECT_EQ(profile.settingsText(install), settings);
    if (sanitized) {
        EXPECT_EQ(output.find("ERROR: LeakSanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        // The check ran: it names the suppressed system leftovers.
        EXPECT_NE(output.find("Suppressions used:"), std::string::npos) << output;
    }
}

} // namespace
} // namespace mgx::e2e
