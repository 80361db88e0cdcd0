// Start-up of the real program: the local servers, the interface description
// it asks for, the server address dialog of a client, and the first run.
#include "demo_install.h"
#include "demo_layout.h"
#include "demo_stack_fixture.h"
#include "file_access.h"
#include "mgx_run.h"
#include "process_sweep.h"
#include "ribbon_button.h"
#include "screen_image.h"
#include "session.h"
#include "user_profile.h"
#include "window_manager.h"

#include <free_port.h>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    return runCommand({"mariadb", "--no-defaults", "--socket=" + install.databaseSocket(),
                       std::string("--user=") + (user ? user->pw_name : "root"), "--batch", "--skip-column-names",
                       "mgx_demo", "-e", sql});
}

// The database and web server processes running from the installation.
struct ServerProcesses {
    std::vector<pid_t> databases, webServers; // web servers: the masters, not their workers
};

ServerProcesses serverProcessesOf(const DemoInstall& install)
{
    ServerProcesses found;
    const std::vector<ProcessInfo> all = listProcesses();
    const auto isPhp = [](const ProcessInfo& p) { return p.cmdline.find("php -S") != std::string::npos; };
    for (const ProcessInfo& p : all) {
        if (!belongsTo(p, install.dir()))
            continue;
        if (p.cmdline.find("mariadbd") != std::string::npos)
            found.databases.push_back(p.pid);
        else if (isPhp(p)) {
            const bool worker = std::any_of(all.begin(), all.end(),
                                            [&](const ProcessInfo& q) { return q.pid == p.ppid && isPhp(q); });
            if (!worker)
                found.webServers.push_back(p.pid);
        }
    }
    return found;
}

pid_t storedPid(const UserProfile& profile, const DemoInstall& install, const char* key)
{
    const std::optional<std::string> id = profile.setting(install, key);
    return id ? static_cast<pid_t>(std::atol(id->c_str())) : 0;
}

// Answers a message box of the program and waits until it has gone; its text
// is what the caller took a screenshot of.
bool dismissMessage(MgxRun& mgx, WindowId box)
{
    desktop().focus(box);
    desktop().key("Return");
    return waitUntil(
        [&] {
            const std::vector<WindowId> shown = mgx.visibleWindows();
            return std::find(shown.begin(), shown.end(), box) == shown.end();
        },
        10000ms);
}

// A server installation whose stack the test started itself.
class RunningStack : public DemoStackSuite {};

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
    // Maximised by the window manager: as wide as the work area.
    const std::optional<Geometry> area = workArea(desktop().display());
    ASSERT_TRUE(area);
    EXPECT_EQ(image->width(), area->width);
    EXPECT_TRUE(image->inkBounds(layout::ribbonButtons(image->width()), layout::ribbonPageBackground, 60))
        << "no ribbon buttons: " << shot;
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

// The server commands of the ribbon, on the stack the program started.
TEST(ServerCommands, StartKeepsARunningStackAndStopEndsIt)
{
    DemoInstall install(DemoInstall::Kind::Server);
    UserProfile profile(install.scratch("user"));
    const AccessLog log = install.accessLog();
    MgxRun mgx(install, profile);
    ASSERT_TRUE(mgx.waitForFrame()) << mgx.describe();
    ASSERT_TRUE(log.waitFor("CALL hideBanner", 0, 90000ms)) << log.since(0) << mgx.describe();
    const pid_t database = storedPid(profile, install, "mysqlServerId");
    const pid_t web = storedPid(profile, install, "phpServerId");
    ASSERT_TRUE(database > 0 && web > 0) << profile.settingsText(install);

    // START_SERVER on the running stack: nothing new, the ids stay, and it says so.
    ASSERT_TRUE(desktop().clickIn(mgx.frame(), layout::serverTab.x, layout::serverTab.y));
    ASSERT_TRUE(clickRibbonButton(desktop(), mgx.frame(), layout::startServers)) << mgx.describe();
    std::optional<WindowId> box = mgx.waitForWindowOtherThan({mgx.frame()});
    ASSERT_TRUE(box) << mgx.describe();
    desktop().screenshotRoot(Session::screenshotPath("already-running"));
    // Titled with the application's name and the command's.
    EXPECT_EQ(desktop().title(*box), "MGX Démo : Démarrer les serveurs");
    ASSERT_TRUE(dismissMessage(mgx, *box));
    EXPECT_EQ(storedPid(profile, install, "mysqlServerId"), database);
    EXPECT_EQ(storedPid(profile, install, "phpServerId"), web);
    ServerProcesses running = serverProcessesOf(install);
    EXPECT_EQ(running.databases, std::vector<pid_t>{database});
    EXPECT_EQ(running.webServers, std::vector<pid_t>{web});

    // STOP_SERVER: the web server stops answering and no server of the
    // installation is left, workers included; the ids are gone.
    ASSERT_TRUE(desktop().clickIn(mgx.frame(), layout::stopServers.x, layout::stopServers.y));
    box = mgx.waitForWindowOtherThan({mgx.frame()}, 60000ms);
    ASSERT_TRUE(box) << mgx.describe();
    desktop().screenshotRoot(Session::screenshotPath("stopped"));
    EXPECT_EQ(desktop().title(*box), "MGX Démo : Arrêter les serveurs");
    ASSERT_TRUE(dismissMessage(mgx, *box));
    EXPECT_FALSE(install.webServerAnswers());
    running = serverProcessesOf(install);
    EXPECT_TRUE(running.databases.empty() && running.webServers.empty());
    for (const ProcessInfo& p : listProcesses())
        EXPECT_FALSE(belongsTo(p, install.dir()) && p.cmdline.find("php") != std::string::npos) << p.cmdline;
    EXPECT_FALSE(profile.setting(install, "mysqlServerId")) << profile.settingsText(install);
    EXPECT_FALSE(profile.setting(install, "phpServerId")) << profile.settingsText(install);
    EXPECT_TRUE(mgx.running());

    // And START_SERVER brings it back.
    ASSERT_TRUE(desktop().clickIn(mgx.frame(), layout::startServers.x, layout::startServers.y));
    ASSERT_TRUE(waitUntil([&] { return install.webServerAnswers(); }, 60000ms)) << mgx.describe();
    running = serverProcessesOf(install);
    EXPECT_EQ(running.databases, std::vector<pid_t>{storedPid(profile, install, "mysqlServerId")});
    EXPECT_EQ(running.webServers, std::vector<pid_t>{storedPid(profile, install, "phpServerId")});
}

// Without a runtime folder the instance marker and the named lock go to a
// folder of the user's own, not to a fixed name in a shared temporary folder.
TEST_F(RunningStack, WithoutARuntimeFolderTheMarkersAreKeptPrivate)
{
    const std::string folder = install->scratch("user-no-runtime");
    UserProfile profile(folder);
    MgxRun mgx(*install, profile, {}, {"/usr/bin/env", "-u", "XDG_RUNTIME_DIR"});
    ASSERT_TRUE(mgx.waitForFrame()) << mgx.describe();
    const std::string runtime = folder + "/cache/mgx/runtime";
    struct stat info {};
    ASSERT_EQ(::stat(runtime.c_str(), &info), 0) << runtime;
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(::access((runtime + "/MGX").c_str(), F_OK), 0);
    EXPECT_EQ(::access((runtime + "/" + install->name() + ".lock").c_str(), F_OK), 0);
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
    ASSERT_TRUE(WIFEXITED(*mgx.waitStatus())) << "ended by signal " << WTERMSIG(*mgx.waitStatus());
    // An installer reads the status: the interface was downloaded.
    EXPECT_EQ(WEXITSTATUS(*mgx.waitStatus()), 0) << mgx.describe();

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
    EXPECT_TRUE(waitUntil([&] { return entriesIn(install.path("cmd/backups")) >= 2; }, 60000ms))
        << entriesIn(install.path("cmd/backups")) << " dump(s) in cmd/backups";
    // The stored ids name the servers that run: one of each, those of the
    // second start.
    EXPECT_TRUE(install.webServerAnswers());
    const ServerProcesses running = serverProcessesOf(install);
    EXPECT_EQ(running.databases, std::vector<pid_t>{storedPid(profile, install, "mysqlServerId")})
        << profile.settingsText(install);
    EXPECT_EQ(running.webServers, std::vector<pid_t>{storedPid(profile, install, "phpServerId")})
        << profile.settingsText(install);
}

// A first run that cannot reach its server says so, for the installer.
TEST(FirstRun, OneThatCannotDownloadEndsWithAFailureStatus)
{
    DemoInstall client(DemoInstall::Kind::Client);
    UserProfile profile(client.scratch("user"));
    profile.writeSettings(client, "server=127.0.0.1:" + std::to_string(test::freePort()) + "\n");
    MgxRun mgx(client, profile, {"-f"});
    ASSERT_TRUE(mgx.waitExit(60000ms)) << mgx.describe();
    ASSERT_TRUE(mgx.waitStatus() && WIFEXITED(*mgx.waitStatus())) << mgx.describe();
    EXPECT_EQ(WEXITSTATUS(*mgx.waitStatus()), 1);
    EXPECT_NE(mgx.describe().find("first run: the interface description could not be downloaded"), std::string::npos)
        << mgx.describe();
}

// The usage text and the version need no display: they are answered before
// the toolkit starts, in the language the user chose, and a faulty switch
// beside "--help" is told first, as after start-up. "mgx" has them told
// without its shell: they work as well with the shell gone, whose absence a
// start that needs it then says.
TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    DemoInstall client(DemoInstall::Kind::Client);
    struct Case {
        std::vector<std::string> args;
        const char* storedLocale; // nullptr: none stored (French)
        int status;
        std::vector<const char*> inOrder; // in stderr, one after the other
        const char* out;                  // the start of stdout
    } cases[] = {
        {{"--version"}, nullptr, 0, {}, "mgx "},
        {{"--help"}, nullptr, 255, {"Utilisation", "Gestion de la trésorerie", "--firstrun", "--version"}, ""},
        {{"-c", "--help"}, "en_US", 255, {"Usage", "--firstrun", "--version"}, ""},
        {{"-x", "--help"}, nullptr, 255, {"x", "Utilisation", "--firstrun"}, ""},
        {{"-x", "--version"}, nullptr, 255, {"x", "Utilisation"}, ""},
    };
    int n = 0;
    for (const bool withShell : {true, false}) {
        if (!withShell) {
            ASSERT_EQ(::unlink(client.path("mgx-shell").c_str()), 0);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(withShell ? "with its shell" : "without its shell");
            UserProfile profile(client.scratch("user-" + std::to_string(++n)));
            if (c.storedLocale)
                profile.writeSettings(client, std::string("locale=") + c.storedLocale + "\n");
            Environment environment = profile.environment();
            environment["DISPLAY"] = "";
            environment["WAYLAND_DISPLAY"] = "";
            std::vector<std::string> argv = {client.path("mgx")};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const CommandResult result = runCommand(argv, environment, 30000ms);
            const std::string context = c.args.front() + " " + c.args.back() + "\n" + result.err;
            EXPECT_EQ(result.exitCode, c.status) << context;
            EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << result.out;
            if (std::string(c.out).empty()) {
                EXPECT_EQ(result.out, "") << context;
            }
            size_t at = 0;
            for (const char* text : c.inOrder) {
                at = result.err.find(text, at);
                ASSERT_NE(at, std::string::npos) << text << " in " << context;
            }
            EXPECT_EQ(result.err.find("GTK"), std::string::npos) << context;
            EXPECT_EQ(result.err.find("display"), std::string::npos) << context;
        }
    }

    UserProfile profile(client.scratch("user-start"));
    const CommandResult start = runCommand({client.path("mgx"), "-c"}, profile.environment(), 30000ms);
    EXPECT_EQ(start.exitCode, 127) << start.err;
    EXPECT_NE(start.err.find("mgx: cannot start " + client.path("mgx-shell") + ": No such file or directory"),
              std::string::npos)
        << start.err;
}

} // namespace
} // namespace mgx::e2e
