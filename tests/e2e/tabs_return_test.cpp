// Tabs that come back, on the real program with a server of the test's own:
// a closed tab reopened goes back in its history; a shell killed with SIGKILL
// starts again with its tabs and the selected one; a normal close starts as
// before; a damaged file of tabs is said once, set aside, and the start goes
// on; a second copy beside the first leaves the first one's tabs alone.
#include "demo_install.h"
#include "fake_web_server.h"
#include "file_access.h"
#include "mgx_run.h"
#include "screen_image.h"
#include "session.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// Inside the tab's page of smallInterfaceDescription()'s window: every page
// below is one link that fills it.
constexpr int pageX = 500, pageY = 300;
// The button at the end of the tab row that closes the selected tab.
constexpr int closeButtonX = 1269, closeButtonY = 765;

FakeWebServer::Response page(const std::string& title, const std::string& next)
{
    FakeWebServer::Response r;
    r.body = "<html><head><title>" + title + "</title></head><body style=\"margin:0\"><a href=\"" + next +
             "\" style=\"display:block;height:100vh;font-size:40px\">" + title + "</a></body></html>";
    // Each visit asks the server, so that the test sees it.
    r.headers = {"Cache-Control: no-store"};
    return r;
}

bool isErrorBox(WindowId window)
{
    const std::string title = desktop().title(window);
    return title.size() > 7 && title.compare(title.size() - 7, 7, " Erreur") == 0;
}

class TabsReturn : public testing::Test {
protected:
    void SetUp() override
    {
        try {
            install = std::make_unique<DemoInstall>(DemoInstall::Kind::Client);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        profile = std::make_unique<UserProfile>(install->scratch("user"));
        FakeWebServer::Response description;
        description.contentType = "text/xml; charset=UTF-8";
        description.body = smallInterfaceDescription();
        server.route("/default/fr/client-c.xml", description);
        server.route("/", page("Accueil", "/customers"));
        server.route("/customers", page("Clients", "/invoices"));
        server.route("/invoices", page("Factures", "/"));
        profile->writeSettings(*install, "server=" + server.address() + "\n");
        const std::string settings = profile->settingsPath(*install);
        settingsDir = settings.substr(0, settings.rfind('/'));
    }

    void TearDown() override
    {
        mgx.reset();
        install.reset();
    }

    void startShell()
    {
        mgx = std::make_unique<MgxRun>(*install, *profile);
        ASSERT_TRUE(mgx->waitForFrame(60000ms)) << mgx->describe();
    }

    size_t count(const std::string& request) const
    {
        const std::vector<std::string> requests = server.requests();
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), request));
    }

    // Waits until the server has had request more than `before` times.
    bool waitForMore(const std::string& request, size_t before, Millis limit = 30000ms) const
    {
        return waitUntil([&] { return count(request) > before; }, limit);
    }

    // The file of the running window's tabs, found beside the settings.
    std::string tabsFile() const
    {
        std::string found;
        if (DIR* dir = ::opendir(settingsDir.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.find("-tabs-") != std::string::npos && name.size() > 4 &&
                    name.compare(name.size() - 4, 4, ".txt") == 0)
                    found = settingsDir + "/" + name;
            }
            ::closedir(dir);
        }
        return found;
    }

    // Waits until the file of tabs holds what keep says.
    bool waitForTabsFile(const std::function<bool(const std::string&)>& keep) const
    {
        return waitUntil(
            [&] {
                const std::string path = tabsFile();
                return !path.empty() && keep(readAll(path));
            },
            20000ms);
    }

    bool key(const std::string& keys) const { return desktop().focus(mgx->frame()) && desktop().key(keys); }

    void screenshot(const std::string& label) const
    {
        desktop().screenshot(mgx->frame(), Session::screenshotPath(label));
    }

    std::unique_ptr<DemoInstall> install;
    std::unique_ptr<UserProfile> profile;
    std::string settingsDir;
    FakeWebServer server;
    std::unique_ptr<MgxRun> mgx;
};

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

size_t tabCount(const std::string& text)
{
    size_t n = 0;
    for (size_t at = text.find("\ntab "); at != std::string::npos; at = text.find("\ntab ", at + 1))
        ++n;
    return n;
}

TEST_F(TabsReturn, AReopenedTabGoesBackInItsHistory)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(server.waitForRequest("GET /")) << mgx->describe();
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), pageX, pageY));
    ASSERT_TRUE(server.waitForRequest("GET /customers")) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return has(t, "/customers\tClients"); }))
        << readAll(tabsFile());

    ASSERT_TRUE(key("ctrl+w"));
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 0; })) << readAll(tabsFile());

    const size_t customers = count("GET /customers");
    ASSERT_TRUE(key("ctrl+shift+t"));
    ASSERT_TRUE(waitForMore("GET /customers", customers)) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 1; })) << readAll(tabsFile());
    screenshot("reopened");

    // Back goes to the page before, in the same tab.
    const size_t start = count("GET /");
    ASSERT_TRUE(key("alt+Left"));
    ASSERT_TRUE(waitForMore("GET /", start)) << mgx->describe();
    EXPECT_TRUE(waitForTabsFile([](const std::string& t) { return has(t, "tab 0\npage "); })) << readAll(tabsFile());

    // Closed again, by the notebook's own button at the end of the tab row,
    // and reopened from the command search, it comes back on the page it
    // went back to, its next page still ahead; then there is none left.
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), closeButtonX, closeButtonY));
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 0; })) << readAll(tabsFile());
    const size_t shown = count("GET /");
    ASSERT_TRUE(key("ctrl+k"));
    const std::optional<WindowId> search = mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
    ASSERT_TRUE(search) << mgx->describe();
    ASSERT_TRUE(desktop().type("Rouvrir"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(waitForMore("GET /", shown)) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 1; })) << readAll(tabsFile());
    const size_t ahead = count("GET /customers");
    ASSERT_TRUE(key("alt+Right"));
    EXPECT_TRUE(waitForMore("GET /customers", ahead)) << mgx->describe();
    ASSERT_TRUE(key("ctrl+shift+t"));
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(tabCount(readAll(tabsFile())), 1u) << readAll(tabsFile());
    EXPECT_TRUE(mgx->running());
}

TEST_F(TabsReturn, AKilledShellStartsAgainWithItsTabsAndTheSelectedOne)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(server.waitForRequest("GET /")) << mgx->describe();
    // The first tab: the start page, then the customers.
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), pageX, pageY));
    ASSERT_TRUE(server.waitForRequest("GET /customers")) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return has(t, "/customers\tClients"); }));
    // A second one: the start page, the customers, the invoices.
    const size_t start = count("GET /"), customers = count("GET /customers");
    ASSERT_TRUE(key("ctrl+n"));
    ASSERT_TRUE(waitForMore("GET /", start)) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 2; }));
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), pageX, pageY));
    ASSERT_TRUE(waitForMore("GET /customers", customers)) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 2 && has(t, "tab 1\n"); }));
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), pageX, pageY));
    ASSERT_TRUE(server.waitForRequest("GET /invoices")) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return has(t, "/invoices\tFactures"); }));
    // The first tab selected.
    ASSERT_TRUE(key("ctrl+Prior"));
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return has(t, "selected 0\n"); })) << readAll(tabsFile());
    const std::string kept = readAll(tabsFile());

    ASSERT_EQ(::kill(mgx->pid(), SIGKILL), 0);
    ASSERT_TRUE(mgx->waitExit(10000ms));
    mgx.reset();
    EXPECT_EQ(readAll(tabsFile()), kept);

    const size_t startBefore = count("GET /"), customersBefore = count("GET /customers"),
                 invoicesBefore = count("GET /invoices");
    ASSERT_NO_FATAL_FAILURE(startShell());
    EXPECT_TRUE(waitForMore("GET /customers", customersBefore)) << mgx->describe();
    EXPECT_TRUE(waitForMore("GET /invoices", invoicesBefore)) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 2; })) << readAll(tabsFile());
    // Each tab shows its own page again: the start page is not asked for.
    EXPECT_EQ(count("GET /"), startBefore);
    screenshot("restarted");
    EXPECT_EQ(readAll(tabsFile()), kept);

    // The selected tab is the customers' one: a reload asks for it, and back
    // goes to the start page in its history.
    const size_t customersShown = count("GET /customers");
    ASSERT_TRUE(key("F5"));
    EXPECT_TRUE(waitForMore("GET /customers", customersShown)) << mgx->describe();
    ASSERT_TRUE(key("alt+Left"));
    EXPECT_TRUE(waitForMore("GET /", startBefore)) << mgx->describe();
}

TEST_F(TabsReturn, ANormalCloseStartsAsBefore)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(server.waitForRequest("GET /")) << mgx->describe();
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), pageX, pageY));
    ASSERT_TRUE(server.waitForRequest("GET /customers")) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return has(t, "/customers\tClients"); }));
    const std::string path = tabsFile();

    ASSERT_TRUE(desktop().close(mgx->frame()));
    ASSERT_TRUE(mgx->waitExit(30000ms)) << mgx->describe();
    EXPECT_FALSE(fileExists(path));

    const size_t start = count("GET /"), customers = count("GET /customers");
    ASSERT_NO_FATAL_FAILURE(startShell());
    EXPECT_TRUE(waitForMore("GET /", start)) << mgx->describe();
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(count("GET /customers"), customers);
}

TEST_F(TabsReturn, ADamagedFileIsSaidOnceAndSetAsideAndTheStartGoesOn)
{
    // A run leaves its file, then something damages it.
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(server.waitForRequest("GET /")) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 1; }));
    ASSERT_EQ(::kill(mgx->pid(), SIGKILL), 0);
    ASSERT_TRUE(mgx->waitExit(10000ms));
    mgx.reset();
    const std::string path = tabsFile();
    const std::string damaged = "mgx-tabs 1\nselected 0\ntab 0\npage http://127.0.0.1/\x01\xff\xfe garbage";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    const size_t start = count("GET /");
    ASSERT_NO_FATAL_FAILURE(startShell());
    const std::optional<WindowId> box = mgx->waitForWindowOtherThan({mgx->frame()}, 30000ms);
    ASSERT_TRUE(box) << mgx->describe();
    EXPECT_TRUE(isErrorBox(*box)) << desktop().title(*box);
    desktop().screenshotRoot(Session::screenshotPath("damaged-said"));
    EXPECT_TRUE(waitForMore("GET /", start)) << mgx->describe();
    EXPECT_EQ(readAll(path + ".damaged"), damaged);
    // This run's own tabs are kept again in its place.
    EXPECT_TRUE(waitForTabsFile([](const std::string& t) { return tabCount(t) == 1; })) << readAll(tabsFile());
    ASSERT_TRUE(desktop().focus(*box));
    ASSERT_TRUE(desktop().key("Return"));

    // Killed again: the next start opens that run's tab, and says nothing.
    ASSERT_TRUE(waitUntil([&] { return mgx->visibleWindows().size() == 1; }, 10000ms)) << mgx->describe();
    ASSERT_EQ(::kill(mgx->pid(), SIGKILL), 0);
    ASSERT_TRUE(mgx->waitExit(10000ms));
    mgx.reset();
    ASSERT_NO_FATAL_FAILURE(startShell());
    const std::optional<WindowId> other = mgx->waitForWindowOtherThan({mgx->frame()}, 4000ms);
    EXPECT_FALSE(other) << desktop().title(*other);
}

// A second copy started beside the first opens the start page and keeps no
// tabs: the file stays the first one's, for the start after the first's end.
TEST_F(TabsReturn, ASecondCopyLeavesTheFirstOnesTabsAlone)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(server.waitForRequest("GET /")) << mgx->describe();
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), pageX, pageY));
    ASSERT_TRUE(server.waitForRequest("GET /customers")) << mgx->describe();
    ASSERT_TRUE(waitForTabsFile([](const std::string& t) { return has(t, "/customers\tClients"); }));
    const std::string kept = readAll(tabsFile());

    const size_t start = count("GET /"), customers = count("GET /customers");
    MgxRun second(*install, *profile);
    ASSERT_TRUE(second.waitForFrame(60000ms)) << second.describe();
    EXPECT_TRUE(waitForMore("GET /", start)) << second.describe();
    ASSERT_TRUE(desktop().focus(second.frame()) && desktop().key("ctrl+n"));
    EXPECT_TRUE(waitForMore("GET /", start + 1)) << second.describe();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(count("GET /customers"), customers);
    EXPECT_EQ(readAll(tabsFile()), kept);

    ASSERT_EQ(::kill(mgx->pid(), SIGKILL), 0);
    ASSERT_TRUE(mgx->waitExit(10000ms));
    ASSERT_EQ(::kill(second.pid(), SIGKILL), 0);
    ASSERT_TRUE(second.waitExit(10000ms));
    mgx.reset();
    ASSERT_NO_FATAL_FAILURE(startShell());
    EXPECT_TRUE(waitForMore("GET /customers", customers)) << mgx->describe();
}

} // namespace
} // namespace mgx::e2e
