// The real program on a server installation in a folder a user may choose:
// blanks, accents and a quote in its path, or a path too deep for the database
// socket to live inside it; its company and name (so its settings file) with
// accents and blanks too. The shell starts the servers, shows a page with data
// from the database, keeps its settings, fills its engine cache and takes a
// download into "instances".
#include "demo_install.h"
#include "demo_layout.h"
#include "file_access.h"
#include "mgx_run.h"
#include "process_sweep.h"
#include "ribbon_button.h"
#include "screen_image.h"
#include "session.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <ostream>
#include <vector>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

struct PathCase {
    const char* name;
    std::string folder;    // of the installation, in the temporary folder
    bool socketInside;     // mysql/run/mysqld.sock, else the user's runtime folder
    std::string locale;    // LC_ALL of the program; empty: the test's own
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.folder;
}

std::string deepFolder()
{
    std::string folder;
    for (int i = 1; i <= 4; ++i)
        folder += "niveau très profond " + std::to_string(i) + "/";
    return folder + "inst";
}

class InstallPath : public testing::TestWithParam<PathCase> {};

TEST_P(InstallPath, StartsTheServersShowsDataKeepsSettingsAndTakesADownload)
{
    const PathCase& c = GetParam();
    DemoInstall install(DemoInstall::Kind::Server, c.folder);
    // A socket address holds 107 bytes of path.
    ASSERT_EQ(install.path("mysql/run/mysqld.sock").size() <= 107, c.socketInside) << install.dir();
    install.setIdentity("Société Démo l'Été", "Gestion été 2");
    UserProfile profile(install.scratch("user"));
    const AccessLog log = install.accessLog();
    ASSERT_FALSE(install.webServerAnswers()) << "the stack must be down before the start";

    std::vector<std::string> launcher;
    if (!c.locale.empty())
        launcher = {"env", "LC_ALL=" + c.locale};
    MgxRun mgx(install, profile, {}, launcher);
    ASSERT_TRUE(mgx.waitForFrame()) << mgx.describe();
    const auto description = log.waitFor("REQ GET /default/fr/client-c.xml", 0, 90000ms);
    ASSERT_TRUE(description) << log.since(0) << mgx.describe();
    const auto startPage = log.waitFor("REQ GET /", *description + 1);
    ASSERT_TRUE(startPage) << log.since(0);
    ASSERT_TRUE(log.waitFor("CALL hideBanner", *startPage + 1)) << log.since(0);

    // The settings file is named from the accented company and name, and holds
    // the ids of servers that run from the installation.
    EXPECT_TRUE(fileExists(profile.settingsPath(install))) << profile.settingsPath(install);
    for (const char* key : {"mysqlServerId", "phpServerId"}) {
        const std::optional<std::string> id = profile.setting(install, key);
        ASSERT_TRUE(id) << key << " missing from:\n" << profile.settingsText(install);
        const pid_t pid = static_cast<pid_t>(std::atol(id->c_str()));
        EXPECT_TRUE(isAlive(pid) && belongsTo(pid, install.dir())) << key << "=" << *id << " is not running";
    }

    // The database answers on its socket, and a page shows its data.
    const std::string socket = install.databaseSocket();
    if (c.socketInside)
        EXPECT_EQ(socket, install.path("mysql/run/mysqld.sock"));
    else
        EXPECT_EQ(socket.rfind(profile.runtimeFolder() + "/mgx-", 0), 0u) << socket;
    const passwd* user = getpwuid(getuid());
    const CommandResult first = runCommand({"mariadb", "--no-defaults", "--socket=" + socket,
                                            std::string("--user=") + (user ? user->pw_name : "root"), "--batch",
                                            "--skip-column-names", "mgx_demo", "-e",
                                            "SELECT name FROM customers ORDER BY id LIMIT 1"});
    ASSERT_TRUE(first.ok() && !first.out.empty()) << first.err;
    const CommandResult page = runCommand({"curl", "-s", "-H", "X-Fragment: 1", install.baseUrl() + "/customers"});
    EXPECT_NE(page.out.find(first.out.substr(0, first.out.find('\n'))), std::string::npos) << page.out;

    // The engine keeps its cache in the installation.
    EXPECT_TRUE(waitUntil([&] { return entriesIn(install.path("cache")) > 0; }, 30000ms))
        << "nothing in " << install.path("cache");

    // A menu.xml the page hands over goes to instances, replaces the ribbon and is consumed.
    ASSERT_TRUE(desktop().clickIn(mgx.frame(), layout::viewTab.x, layout::viewTab.y));
    size_t mark = log.mark();
    ASSERT_TRUE(clickRibbonButton(desktop(), mgx.frame(), layout::menus));
    ASSERT_TRUE(log.waitFor("REQ GET /menus", mark)) << log.since(mark);
    mark = log.mark();
    const bool downloaded = waitUntil(
        [&] {
            desktop().clickIn(mgx.frame(), layout::simpleMenuLink.x, layout::simpleMenuLink.y);
            return log.waitFor("REQ GET /download/menu.xml?variant=simple", mark, 2000ms).has_value();
        },
        30000ms);
    ASSERT_TRUE(downloaded) << log.since(mark);
    const std::string shot = Session::screenshotPath(std::string(c.name) + "-menu");
    const bool replaced = waitUntil(
        [&] {
            if (!desktop().screenshot(mgx.frame(), shot))
                return false;
            const std::optional<ScreenImage> image = ScreenImage::load(shot);
            const std::optional<Rect> tabs =
                image ? image->inkBounds(layout::ribbonTabRow(image->width()), layout::ribbonTabRowBackground, 60) : std::nullopt;
            return tabs && tabs->right() < 260;
        },
        30000ms, 300ms);
    EXPECT_TRUE(replaced) << "the ribbon did not change: " << shot << "\n" << mgx.describe();
    EXPECT_TRUE(fileExists(install.path("instances"))) << "the download was not saved under instances";
    EXPECT_FALSE(fileExists(install.path("instances/menu.xml"))) << "menu.xml was not consumed";
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallPath,
                         testing::Values(PathCase{"BlanksAccentsAndQuote", "dossier avec espaces/été l'inst", true, ""},
                                         PathCase{"Deep", deepFolder(), false, ""},
                                         // A session without a UTF-8 locale: the path's bytes are still UTF-8.
                                         PathCase{"AccentsInTheCLocale", "dossier avec espaces/été l'inst", true, "C"}),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mgx::e2e
