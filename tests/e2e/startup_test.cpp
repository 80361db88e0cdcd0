// Start-up of the real program: the local servers, the interface description
// it asks for, the server address dialog of a client, and the first run.
#include "demo_install.h"
#include "demo_layout.h"
#include "mgx_run.h"
#include "process_sweep.h"
#include "screen_image.h"
#include "session.h"
#include "user_profile.h"

#include <free_port.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// A query on the installation's database, through its socket, as this user.
CommandResult query(const DemoInstall& install, const std::string& sql)
{
    const passwd* user = getpwuid(getuid());
    return runCommand({"mariadb", "--no-defaults", "--socket=" + install.path("mysql/run/mysqld.sock"),
                       std::string("--user=") + (user ? user->pw_name : "root"), "--batch", "--skip-column-names",
                       "mgx_demo", "-e", sql});
}

size_t filesIn(const std::string& folder)
{
    size_t n = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

// A server installation whose stack the test started itself.
class RunningStack : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            install = std::make_unique<DemoInstall>(DemoInstall::Kind::Server);
            install->startStack();
        } catch (const std::exception& e) {
            setupError = e.what();
            install.reset();
        }
    }
    static void TearDownTestSuite() { install.reset(); }
    void SetUp() override { ASSERT_TRUE(install) << setupError; }

    static std::unique_ptr<DemoInstall> install;
    static std::string setupError;
};

std::unique_ptr<DemoInstall> RunningStack::install;
std::string RunningStack::setupError;

TEST(ServerStart, StartsTheServersDownloadsTheDescriptionAndOpensOneTabOnTheStartPage)
{
    DemoInstall install(DemoInstall::Kind::Server);
    UserProfile profile(install.scratch("user"));
    const AccessLog log = install.accessLog();
    ASSERT_FALSE(install.webServerAnswers()) << "the stack must be down before the start";

    MgxRun mgx(install, profile);
    ASSERT_TRUE(mgx.waitForFrame()) << mgx.describe();
    const auto description = log.waitFor("REQ GET /default/fr/client-c.xml", 0);
    ASSERT_TRUE(description) << log.since(0) << mgx.describe();
    const auto startPage = log.waitFor("REQ GET /", *description + 1);
    ASSERT_TRUE(startPage) << log.since(0);
    // The page has loaded in its tab when the shell tells it the ribbon is shown.
    ASSERT_TRUE(log.waitFor("CALL hideBanner", *startPage + 1)) << log.since(0);

    // Both servers run from the installation under the ids the settings hold.
    EXPECT_TRUE(install.webServerAnswers());
    for (const char* key : {"mysqlServerId", "phpServerId"}) {
        const std::optional<std::string> id = profile.setting(install, key);
        ASSERT_TRUE(id) << key << " missing from:\n" << profile.settingsText(install);
        const pid_t pid = static_cast<pid_t>(std::atol(id->c_str()));
        EXPECT_TRUE(isAlive(pid) && belongsTo(pid, install.dir())) << key << "=" << *id << " is not running";
    }
    EXPECT_TRUE(query(install, "SELECT 1").ok()) << "the database does not answer";

    // One window, one tab: the description once, the start page once.
    EXPECT_EQ(mgx.visibleWindows().size(), 1u) << mgx.describe();
    EXPECT_EQ(log.count("REQ GET /default/fr/client-c.xml"), 1u) << log.since(0);
    EXPECT_EQ(log.count("REQ GET /"), 1u) << log.since(0);

    const std::string shot = Session::screenshotPath("started");
    ASSERT_TRUE(desktop().screenshot(mgx.frame(), shot));
    const std::optional<ScreenImage> image = ScreenImage::load(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), layout::frameWidth);
    EXPECT_TRUE(image->inkBounds(layout::ribbonButtons, layout::ribbonPageBackground, 60)) << "no ribbon buttons: " << shot;
    EXPECT_FALSE(image->uniform(layout::tabContent, 10)) << "no page in the tab: " << shot;
}

TEST_F(RunningStack, ModuleSwitchesChooseTheInterfaceDescription)
{
    const struct {
        std::vector<std::string> arguments;
        std::string request;
    } cases[] = {
        {{"-t"}, "REQ GET /default/fr/client-t.xml"},
        {{"-o"}, "REQ GET /default/fr/client-c.xml"},
    };
    const AccessLog log = install->accessLog();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        UserProfile profile(install->scratch("user-switch-" + std::to_string(++n)));
        const size_t mark = log.mark();
        MgxRun mgx(*install, profile, c.arguments);
        const auto at = log.waitFor(c.request, mark);
        ASSERT_TRUE(at) << log.since(mark) << mgx.describe();
        EXPECT_TRUE(mgx.waitForFrame()) << mgx.describe();
        // That one description and no other.
        const std::vector<std::string> entries = log.entries();
        size_t descriptions = 0;
        for (size_t i = mark; i < entries.size(); ++i)
            descriptions += entries[i].rfind("REQ GET /default/", 0) == 0;
        EXPECT_EQ(descriptions, 1u) << log.since(mark);
    }
}

TEST_F(RunningStack, ClientAsksForTheServerAddressAndKeepsOneThatWorks)
{
    DemoInstall client(DemoInstall::Kind::Client);
    UserProfile profile(client.scratch("user"));
    const std::string dead = "127.0.0.1:" + std::to_string(test::freePort());
    profile.writeSettings(client, "server=" + dead + "\n");
    const AccessLog log = install->accessLog();

    size_t mark = log.mark();
    {
        MgxRun mgx(client, profile);
        const std::optional<WindowId> dialog = mgx.waitForWindowOtherThan({});
        ASSERT_TRUE(dialog) << mgx.describe();
        ASSERT_EQ(desktop().title(*dialog), "Connexion au serveur") << mgx.describe();
        desktop().screenshotRoot(Session::screenshotPath("address-dialog"));
        EXPECT_EQ(profile.setting(client, "server"), dead) << "nothing is stored before an address worked";

        ASSERT_TRUE(desktop().focus(*dialog));
        desktop().key("ctrl+a");
        desktop().type(install->address());
        desktop().key("Return");

        ASSERT_TRUE(mgx.waitForFrame()) << mgx.describe();
        const auto description = log.waitFor("REQ GET /default/fr/client-c.xml", mark);
        ASSERT_TRUE(description) << log.since(mark);
        EXPECT_TRUE(log.waitFor("REQ GET /", *description + 1)) << log.since(mark);
        EXPECT_EQ(profile.setting(client, "server"), install->address()) << profile.settingsText(client);
    }

    // The next start goes straight to the stored server: no dialog before the window.
    mark = log.mark();
    MgxRun again(client, profile);
    ASSERT_TRUE(again.waitForFrame()) << again.describe();
    EXPECT_EQ(again.visibleWindows().size(), 1u) << again.describe();
    EXPECT_TRUE(log.waitFor("REQ GET /default/fr/client-c.xml", mark)) << log.since(mark);
    EXPECT_TRUE(log.waitFor("REQ GET /", mark)) << log.since(mark);
}

TEST(FirstRun, UpdatesTheDatabaseRestartsTheServersAndEndsWithoutAWindow)
{
    DemoInstall install(DemoInstall::Kind::Server);
    UserProfile profile(install.scratch("user"));
    const AccessLog log = install.accessLog();

    MgxRun mgx(install, profile, {"-f"});
    bool windowSeen = false;
    const bool ended = waitUntil(
        [&] {
            windowSeen = windowSeen || !mgx.visibleWindows().empty();
            return !mgx.running();
        },
        180000ms, 100ms);
    ASSERT_TRUE(ended) << "a first run ends by itself\n" << mgx.describe();
    EXPECT_FALSE(windowSeen) << mgx.describe();
    ASSERT_TRUE(mgx.waitStatus());
    EXPECT_TRUE(WIFEXITED(*mgx.waitStatus())) << "ended by signal " << WTERMSIG(*mgx.waitStatus());

    // One download of the description, no page.
    EXPECT_EQ(log.count("REQ GET /default/fr/client-c.xml"), 1u) << log.since(0);
    EXPECT_FALSE(log.find("REQ GET /")) << log.since(0);

    // cmd/update_db.sh ran its migrations.
    const CommandResult applied = query(install, "SELECT name FROM schema_migrations ORDER BY name");
    EXPECT_EQ(applied.out, "001_payments.sql\n002_customer_phone.sql\n") << applied.err;
    EXPECT_EQ(query(install, "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'mgx_demo' "
                             "AND TABLE_NAME = 'customers' AND COLUMN_NAME = 'phone'")
                  .out,
              "1\n");
    EXPECT_EQ(query(install, "SELECT COUNT(*) > 0 FROM payments").out, "1\n");

    // The servers were started twice: every start runs the dump script, and
    // the settings hold the ids of the second start.
    EXPECT_TRUE(waitUntil([&] { return filesIn(install.path("cmd/backups")) >= 2; }, 60000ms))
        << filesIn(install.path("cmd/backups")) << " dump(s) in cmd/backups";
    EXPECT_TRUE(profile.setting(install, "mysqlServerId")) << profile.settingsText(install);
    EXPECT_TRUE(profile.setting(install, "phpServerId")) << profile.settingsText(install);
    EXPECT_TRUE(install.webServerAnswers());
}

} // namespace
} // namespace mgx::e2e
