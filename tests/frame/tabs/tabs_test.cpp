// The tabs of the main window on the real engine, against the demo
// application started by startServers: page and dialog addresses reach the
// page's own functions intact, print previews, pop-ups, titles, banners.
#include "browser_test_support.h"
#include "closed_tabs.h"
#include "descriptor.h"
#include "engine.h"
#include "engine_startup.h"
#include "find_bar.h"
#include "free_port.h"
#include "globals.h"
#include "interface_download.h"
#include "command_dispatcher.h"
#include "logic_frame.h"
#include "page_find.h"
#include "returning_tabs.h"
#include "tabs.h"
#include "origins.h"
#include "process.h"
#include "server_connection.h"
#include "servers.h"
#include "settings.h"
#include "test_support.h"
#include "webview_chromium3.h"
#include "webview_factory_chromium.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/ribbon/bar.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <cmath>
#include <set>
#include <csignal>
#include <thread>

#include <sys/stat.h>

#include <gtk/gtk.h>

using mgx::test::pumpUntil;
using mgx::test::readFile;

namespace mgx {
extern wxString pendingScript;
}

namespace {

// One demo installation with its servers for the whole program.
class DemoEnvironment : public testing::Environment {
public:
    static DemoEnvironment* instance;

    void SetUp() override
    {
        wxSetEnv("XDG_CONFIG_HOME", config.path());
        wxSetEnv("MGX_LISTEN_HOST", "127.0.0.1");
        install = root / "inst";
        const std::string command = "bash '" + (mgx::test::sourceDir() + "/scripts/make-install").utf8_string() +
                                    "' '" + install.utf8_string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        mgx::installDir = install;
        ASSERT_TRUE(mgx::changeDir(install));
        ASSERT_TRUE(mgx::readDescriptor());
        mgx::serverMode = true;
        mgx::openSettings();
        mgx::webServerPort = mgx::test::freePort();
        mgx::serverAddress = "127.0.0.1:" + wxString::Format("%ld", mgx::webServerPort);
        mgx::startServers();
        ASSERT_TRUE(pumpUntil([] { return mgx::probeServer(); }, 60000));
        ASSERT_TRUE(mgx::downloadInterface());
        wxWebView::RegisterFactory(mgx::wxWebViewBackendChromium,
                                   wxSharedPtr<wxWebViewFactory>(new mgx::wxWebViewFactoryChromium));
        mgx::startEngine();
        instance = this;
    }

    void TearDown() override
    {
        long id = 0;
        if (mgx::readSetting("phpServerId", id) && id > 0) {
            mgx::test::runCommand("pkill -TERM -P " + std::to_string(id));
            kill(static_cast<pid_t>(id), SIGTERM);
        }
        if (mgx::readSetting("mysqlServerId", id) && id > 0)
            kill(static_cast<pid_t>(id), SIGTERM);
        mgx::shutdownEngine();
        delete wxConfigBase::Set(nullptr);
    }

    wxString accessLog() const { return install + "/php/web1.1/var/log/access.log"; }

    mgx::test::TempDir root;
    mgx::test::TempDir config;
    wxString install;
};

DemoEnvironment* DemoEnvironment::instance = nullptr;
const auto* registered = testing::AddGlobalTestEnvironment(new DemoEnvironment);

// The access log's lines written since the test began, without their time.
class AccessLog {
public:
    AccessLog() : path_(DemoEnvironment::instance->accessLog()), start_(readFile(path_).size()) {}
    std::vector<std::string> lines() const
    {
        const std::string text = readFile(path_).substr(start_);
        std::vector<std::string> out;
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(begin, end - begin);
            const size_t space = line.find(' ');
            out.push_back(space == std::string::npos ? line : line.substr(space + 1));
            begin = end + 1;
        }
        return out;
    }
    // Index of the first line equal to expected at or after from; -1 if none.
    int find(const std::string& expected, int from = 0) const
    {
        const auto all = lines();
        for (size_t i = static_cast<size_t>(from); i < all.size(); ++i)
            if (all[i] == expected)
                return static_cast<int>(i);
        return -1;
    }
    bool waitFor(const std::string& expected, int from = 0) const
    {
        return pumpUntil([&] { return find(expected, from) >= 0; }, 20000);
    }

private:
    wxString path_;
    size_t start_;
};

std::string utf8(const wxString& s) { return s.utf8_string(); }

class TabsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(DemoEnvironment::instance, nullptr);
        mgx::pendingScript.clear();
        frame = new mgx::LogicFrame(nullptr, wxString());
        frame->Show();
        notebook = frame->tabs().notebook();
    }
    void TearDown() override
    {
        frame->Destroy();
        mgx::test::pumpFor(200);
        mgx::trustedOrigins.setListed(wxString());
    }

    // Opens the start page in a new tab and waits until the page has
    // answered the banner call that follows its load.
    void openStartTab(const AccessLog& log)
    {
        const int from = static_cast<int>(log.lines().size());
        frame->tabs().addTab(wxString(), wxString(), true);
        ASSERT_TRUE(log.waitFor("CALL hideBanner", from));
    }

    mgx::LogicFrame* frame = nullptr;
    wxAuiNotebook* notebook = nullptr;
};

TEST_F(TabsTest, FirstTabShowsTheStartPageTitledWithTheAppName)
{
    AccessLog log;
    openStartTab(log);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    auto* view = wxDynamicCast(notebook->GetPage(0), mgx::wxWebViewChromium);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCurrentURL(), mgx::serverUrl() + "/");
    EXPECT_GE(log.find("REQ GET /"), 0);
    // The start page then names its tab after its own title.
    EXPECT_TRUE(pumpUntil([&] { return notebook->GetPageText(0) == "Accueil"; }));
}

TEST_F(TabsTest, AddressesReachThePageFunctionsIntact)
{
    AccessLog log;
    openStartTab(log);
    const wxString page = wxString::FromUTF8("/customers?q=a\"b'c\\d\ne</script><b>x</b> عميل");
    const wxString dialog = wxString::FromUTF8("#customer-new'\"\\\n</script>ح");
    frame->tabs().openPage(page);
    frame->tabs().openDialog(dialog);
    // The access log writes a backslash as \\ and a line feed as \n.
    auto logged = [](const wxString& s) {
        std::string out;
        for (char c : utf8(s)) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else
                out += c;
        }
        return out;
    };
    EXPECT_TRUE(log.waitFor("CALL getPage " + logged(page)));
    EXPECT_TRUE(log.waitFor("CALL showDialog " + logged(dialog)));
    // Nothing else ran: no call beyond these two and the start page's banner.
    int calls = 0;
    for (const std::string& line : log.lines())
        calls += line.rfind("CALL ", 0) == 0;
    EXPECT_EQ(calls, 3);
}

TEST_F(TabsTest, PrintPreviewTabsNavigateAndGoBackForDialogs)
{
    AccessLog log;
    openStartTab(log);
    wxWebView* view = frame->tabs().currentWebView();
    ASSERT_NE(view, nullptr);
    view->LoadURL(mgx::serverUrl() + "/pdf/invoice?id=1");
    ASSERT_TRUE(pumpUntil([&] { return view->GetCurrentURL().Contains("pdf") && !view->IsBusy(); }));

    // A page address loads the page itself instead of calling getPage.
    int from = static_cast<int>(log.lines().size());
    frame->tabs().openPage("/customers");
    ASSERT_TRUE(log.waitFor("REQ GET /customers", from));
    EXPECT_LT(log.find("CALL getPage /customers", from), 0);
    ASSERT_TRUE(pumpUntil([&] { return view->GetCurrentURL().EndsWith("/customers") && !view->IsBusy(); }));

    // A dialog address on a preview goes back first, then opens the dialog
    // once the previous page has loaded.
    // Wait for the preview's own load event: a dialog address given before it
    // has arrived would run after that load, on the preview.
    mgx::test::EventRecorder events(view);
    view->LoadURL(mgx::serverUrl() + "/pdf/invoice?id=2");
    ASSERT_TRUE(pumpUntil([&] { return events.has(wxEVT_WEBVIEW_LOADED, "/pdf/invoice?id=2"); }));
    from = static_cast<int>(log.lines().size());
    frame->tabs().openDialog("#about");
    EXPECT_EQ(mgx::pendingScript, "showDialog('#about'); ");
    ASSERT_TRUE(log.waitFor("CALL showDialog #about", from));
    const int back = log.find("REQ GET /customers", from);
    EXPECT_GE(back, 0);
    EXPECT_LT(back, log.find("CALL showDialog #about", from));
    EXPECT_TRUE(mgx::pendingScript.empty());
}

// The demo server reached as "localhost" is another site, listed in the
// descriptor (as a sign-in service would be): its pages show in tabs, but the
// ribbon's scripts never run in them.
TEST_F(TabsTest, CommandsForATabOfAnotherSiteRunInANewTabOfTheServer)
{
    AccessLog log;
    openStartTab(log);
    wxString other = mgx::serverUrl();
    other.Replace("127.0.0.1", "localhost");
    mgx::trustedOrigins.setListed(other);
    wxWebView* foreign = frame->tabs().currentWebView();
    mgx::test::EventRecorder events(foreign);
    const int from = static_cast<int>(log.lines().size());
    foreign->LoadURL(other + "/");
    ASSERT_TRUE(pumpUntil([&] { return events.has(wxEVT_WEBVIEW_LOADED, other.AfterFirst('/') + "/"); }));
    ASSERT_TRUE(log.waitFor("REQ GET /", from));
    mgx::test::pumpFor(500);

    frame->tabs().openPage("/customers");
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(frame->tabs().currentWebView()->GetCurrentURL(), mgx::serverUrl() + "/");
    ASSERT_TRUE(log.waitFor("CALL getPage /customers", from));
    notebook->SetSelection(0);
    frame->tabs().openDialog("#about");
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    ASSERT_TRUE(log.waitFor("CALL showDialog #about", from));

    // Each ran once, in its new tab after the server's start page loaded
    // there (only the server's pages get the banner call): never in the
    // other site's page.
    std::vector<std::string> calls;
    const std::vector<std::string> lines = log.lines();
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
        if (lines[i].rfind("CALL ", 0) == 0)
            calls.push_back(lines[i]);
    EXPECT_EQ(calls, (std::vector<std::string>{"CALL hideBanner", "CALL getPage /customers", "CALL hideBanner",
                                               "CALL showDialog #about"}));
    EXPECT_EQ(foreign->GetCurrentURL(), other + "/");
    EXPECT_TRUE(mgx::pendingScript.empty());
}

TEST_F(TabsTest, PopupsBecomeSelectedTabs)
{
    AccessLog log;
    openStartTab(log);
    wxWebView* opener = frame->tabs().currentWebView();
    opener->LoadURL(mgx::serverUrl() + "/invoice?id=1");
    ASSERT_TRUE(pumpUntil([&] { return opener->GetCurrentURL().Contains("invoice") && !opener->IsBusy(); }));
    opener->RunScript("document.getElementById('preview-popup').click();");
    ASSERT_TRUE(pumpUntil([&] { return notebook->GetPageCount() == 2; }));
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_EQ(notebook->GetPageText(1), wxString(L"Aperçu avant impression"));
    EXPECT_TRUE(log.waitFor("REQ GET /pdf/invoice?id=1"));
    // Its title changes come from the opener, which is not the selected
    // tab: the preview keeps its text.
    mgx::test::pumpFor(500);
    EXPECT_EQ(notebook->GetPageText(1), wxString(L"Aperçu avant impression"));
}

TEST_F(TabsTest, TitleRule)
{
    AccessLog log;
    openStartTab(log);
    openStartTab(log);
    wxWebView* background = wxDynamicCast(notebook->GetPage(0), wxWebView);
    wxWebView* current = frame->tabs().currentWebView();
    ASSERT_NE(background, current);
    auto title = [&](wxWebView* source, const wxString& text) {
        wxWebViewEvent event(wxEVT_WEBVIEW_TITLE_CHANGED, source->GetId(), wxString(), wxString());
        event.SetEventObject(source);
        event.SetString(text);
        frame->GetEventHandler()->ProcessEvent(event);
    };
    title(current, "Factures");
    EXPECT_EQ(notebook->GetPageText(1), "Factures");
    title(current, "http://x/y");
    EXPECT_EQ(notebook->GetPageText(1), mgx::appName);
    const wxString before = notebook->GetPageText(0);
    title(background, "Ignored");
    EXPECT_EQ(notebook->GetPageText(0), before);
    EXPECT_EQ(frame->GetTitle(), mgx::appName); // the application's name, never a tab's title
}

TEST_F(TabsTest, BannerFollowsTheRibbon)
{
    ASSERT_NE(frame->ribbon().bar(), nullptr);
    AccessLog log;
    frame->ribbon().bar()->ShowPanels(false);
    frame->tabs().addTab(wxString(), wxString(), true);
    EXPECT_TRUE(log.waitFor("CALL showBanner"));
    frame->ribbon().bar()->ShowPanels(true);
    const int from = static_cast<int>(log.lines().size());
    frame->tabs().currentWebView()->Reload();
    EXPECT_TRUE(log.waitFor("CALL hideBanner", from));
}

TEST_F(TabsTest, CommandsOnTabs)
{
    AccessLog log;
    auto& commands = frame->commands().commandMap();
    commands[30001] = "ADD_TAB";
    commands[30002] = "/customers";
    commands[30003] = "add_tab";
    frame->commands().dispatchCommand(30001);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    frame->commands().dispatchCommand(30003); // names are case-sensitive
    frame->commands().dispatchCommand(39999); // no entry
    EXPECT_EQ(notebook->GetPageCount(), 1u);
    ASSERT_TRUE(log.waitFor("CALL hideBanner"));
    frame->commands().dispatchCommand(30001);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    // Closing asks the page first: its tab goes once it has agreed.
    frame->commands().dispatchCommand(2105); // Ctrl+W
    EXPECT_TRUE(mgx::test::pumpUntil([&] { return notebook->GetPageCount() == 1u; }));
    frame->commands().dispatchCommand(2104); // Ctrl+N
    frame->commands().dispatchCommand(2104);
    EXPECT_EQ(notebook->GetPageCount(), 3u);
    frame->commands().dispatchCommand(2106); // Ctrl+Shift+W
    ASSERT_TRUE(mgx::test::pumpUntil([&] { return notebook->GetPageCount() == 0u; }));
    // Without a tab, addresses and tab commands do nothing.
    const int from = static_cast<int>(log.lines().size());
    for (int id : {30002, 2105, 2100, 2101, 2102, 2103, int(wxID_HELP)})
        frame->commands().dispatchCommand(id);
    mgx::test::pumpFor(300);
    EXPECT_LT(log.find("CALL getPage /customers", from), 0);
    EXPECT_EQ(notebook->GetPageCount(), 0u);
}

// A day of tabs opened and closed: each closed tab's web view goes from
// memory with it, and only a bounded number of closed tabs is kept to reopen.
TEST_F(TabsTest, ClosedTabsKeepNoWebView)
{
    AccessLog log;
    frame->commands().dispatchCommand(2104); // Ctrl+N
    ASSERT_TRUE(log.waitFor("CALL hideBanner"));
    ASSERT_TRUE(pumpUntil([] { return mgx::engine::liveWebViews() == 1; }, 5000))
        << mgx::engine::liveWebViews() << " web views with one tab";
    const int cycles = static_cast<int>(mgx::ClosedTabs::defaultCapacity) + 5;
    for (int i = 0; i < cycles; ++i) {
        const int from = static_cast<int>(log.lines().size());
        frame->commands().dispatchCommand(2104); // Ctrl+N
        ASSERT_TRUE(log.waitFor("CALL hideBanner", from)) << "tab " << i;
        frame->commands().dispatchCommand(2105); // Ctrl+W
        ASSERT_TRUE(pumpUntil([&] { return notebook->GetPageCount() == 1u; }, 10000)) << "tab " << i;
    }
    EXPECT_TRUE(pumpUntil([] { return mgx::engine::liveWebViews() == 1; }, 5000))
        << mgx::engine::liveWebViews() << " web views after " << cycles << " tabs closed";
    EXPECT_EQ(frame->tabs().returning().closedTabs(), mgx::ClosedTabs::defaultCapacity);
    // The newest closed tab still comes back.
    ASSERT_TRUE(frame->tabs().returning().reopenClosedTab());
    EXPECT_EQ(notebook->GetPageCount(), 2u);
}

namespace {
void collectWidget(GtkWidget* widget, gpointer data)
{
    static_cast<std::vector<GtkWidget*>*>(data)->push_back(widget);
}
} // namespace

// What the engine puts inside a tab's view for itself (WebKitGTK 2.50: a
// hidden text view) goes with the view when the tab closes.
TEST_F(TabsTest, AClosedTabLeavesNoWidgetOfTheEngineBehind)
{
    AccessLog log;
    ASSERT_NO_FATAL_FAILURE(openStartTab(log));
    ASSERT_NO_FATAL_FAILURE(openStartTab(log));
    auto* view = wxDynamicCast(frame->tabs().currentWebView(), mgx::wxWebViewChromium);
    ASSERT_NE(view, nullptr);
    auto* widget = static_cast<GtkWidget*>(view->browser()->GetWindowHandle());
    ASSERT_TRUE(widget && GTK_IS_CONTAINER(widget));
    std::vector<GtkWidget*> children;
    gtk_container_forall(GTK_CONTAINER(widget), collectWidget, &children);
    for (GtkWidget*& child : children)
        g_object_add_weak_pointer(G_OBJECT(child), reinterpret_cast<gpointer*>(&child));
    const int views = mgx::engine::liveWebViews();

    frame->commands().dispatchCommand(2105); // Ctrl+W
    ASSERT_TRUE(pumpUntil([&] { return mgx::engine::liveWebViews() == views - 1; }, 10000))
        << mgx::engine::liveWebViews() << " web views after the tab closed";
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i], nullptr) << "child " << i << " (" << G_OBJECT_TYPE_NAME(children[i])
                                        << ") of the closed view is still in memory";
        if (children[i])
            g_object_remove_weak_pointer(G_OBJECT(children[i]), reinterpret_cast<gpointer*>(&children[i]));
    }
    // The other tab's view keeps its own.
    auto* other = wxDynamicCast(frame->tabs().currentWebView(), mgx::wxWebViewChromium);
    ASSERT_NE(other, nullptr);
    std::vector<GtkWidget*> kept;
    gtk_container_forall(GTK_CONTAINER(other->browser()->GetWindowHandle()), collectWidget, &kept);
    EXPECT_EQ(kept.size(), children.size());
}

// The windows under a tab's page (the notebook, the panel holding it) are
// covered by their children: repainted, they are not erased first (an erase
// made a drawing context on each of the page's redraws), and with every tab
// closed the notebook's area is still painted over, nothing of the page left.
TEST_F(TabsTest, WindowsUnderThePageGoUnerasedAndTheEmptyNotebookShowsNoPage)
{
    AccessLog log;
    openStartTab(log);
    // Seen before any handler: the notebook's docking manager takes both.
    struct Count : wxEventFilter {
        std::set<wxObject*> windows;
        int erases = 0, paints = 0;
        int FilterEvent(wxEvent& event) override
        {
            if (windows.count(event.GetEventObject())) {
                erases += event.GetEventType() == wxEVT_ERASE_BACKGROUND;
                paints += event.GetEventType() == wxEVT_PAINT;
            }
            return Event_Skip;
        }
    } count;
    count.windows = {notebook, notebook->GetParent()};
    wxEvtHandler::AddFilter(&count);
    int& erases = count.erases;
    int& paints = count.paints;
    mgx::test::pumpFor(300);
    erases = paints = 0;
    frame->Refresh();
    frame->Update();
    mgx::test::pumpFor(300);
    EXPECT_EQ(erases, 0);
    EXPECT_GT(paints, 0) << "what the page leaves of them is still painted";
    wxEvtHandler::RemoveFilter(&count);

    // The start page has text and pictures: an area left unpainted keeps some.
    const wxRect area(notebook->GetScreenPosition(), notebook->GetSize());
    auto colours = [&] {
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width,
                                                     area.height);
        std::set<uint32_t> seen;
        if (!shot)
            return seen;
        const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
        const guchar* pixels = gdk_pixbuf_get_pixels(shot);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                seen.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
            }
        g_object_unref(shot);
        return seen;
    };
    ASSERT_GT(colours().size(), 3u) << "the page is on the screen";
    notebook->DeleteAllPages();
    EXPECT_TRUE(pumpUntil([&] { return colours().size() == 1; }, 5000))
        << colours().size() << " colours in the empty notebook";
}

// Emptied during a run, the engine's cache is made again for its owner only,
// and the engine goes on writing into it.
TEST_F(TabsTest, EmptyingTheWorkstationCacheKeepsItPrivate)
{
    AccessLog log;
    ASSERT_NO_FATAL_FAILURE(openStartTab(log));
    const wxString cache = mgx::installDir + "/cache";
    const auto mode = [&cache] {
        struct stat info {};
        return ::stat(cache.utf8_str(), &info) == 0 ? (info.st_mode & 07777) : 0u;
    };
    ASSERT_EQ(mode(), 0700u);
    frame->commands().commandMap()[30004] = "CLEAN_CLIENT_CACHE";
    {
        mgx::test::CapturedLog confirmation;
        frame->commands().dispatchCommand(30004);
        EXPECT_EQ(confirmation.messages(), std::vector<wxString>{L"Le nettoyage du cache est terminé."});
    }
    EXPECT_EQ(mode(), 0700u);
    const int from = static_cast<int>(log.lines().size());
    frame->tabs().currentWebView()->Reload();
    ASSERT_TRUE(log.waitFor("CALL hideBanner", from));
    EXPECT_EQ(mode(), 0700u);
}

TEST_F(TabsTest, PageWithoutATitleGoesByTheTitleRule)
{
    AccessLog log;
    openStartTab(log);
    ASSERT_TRUE(pumpUntil([&] { return notebook->GetPageText(0) == "Accueil"; }));
    wxWebView* view = frame->tabs().currentWebView();
    // A plain text file has no title: the tab must not keep "Accueil".
    view->LoadURL(mgx::serverUrl() + "/robots.txt");
    ASSERT_TRUE(pumpUntil([&] { return view->GetCurrentURL().EndsWith("/robots.txt") && !view->IsBusy(); }));
    EXPECT_TRUE(pumpUntil([&] { return notebook->GetPageText(0) == mgx::appName; })) << utf8(notebook->GetPageText(0));
    EXPECT_EQ(view->GetCurrentTitle(), view->GetCurrentURL());

    // Back (Alt+Left) and forward (Alt+Right) bring the titles with them.
    frame->commands().dispatchCommand(2111);
    EXPECT_TRUE(pumpUntil([&] { return notebook->GetPageText(0) == "Accueil"; })) << utf8(notebook->GetPageText(0));
    frame->commands().dispatchCommand(2112);
    EXPECT_TRUE(pumpUntil([&] { return view->GetCurrentURL().EndsWith("/robots.txt"); }));
    EXPECT_TRUE(pumpUntil([&] { return notebook->GetPageText(0) == mgx::appName; }));
}

TEST_F(TabsTest, FindBarCountsTheMatchesOfTheSelectedPage)
{
    AccessLog log;
    openStartTab(log);
    frame->commands().dispatchCommand(2113); // Ctrl+F
    mgx::FindBar* bar = frame->find().bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShown());
    // The start page says "factures" three times; case does not matter.
    const struct {
        const char* text;
        const wchar_t* count;
    } searches[] = {{"FACTURES", L"3 r\u00e9sultats"}, {"Bienvenue", L"1 r\u00e9sultat"}, {"zzqx", L"Aucun r\u00e9sultat"}};
    for (const auto& search : searches) {
        bar->field()->SetValue(search.text);
        EXPECT_TRUE(pumpUntil([&] { return bar->matchesShown() == search.count; }))
            << search.text << ": " << utf8(bar->matchesShown());
    }
    // A new tab is searched too once loaded.
    bar->field()->SetValue("voir les");
    EXPECT_TRUE(pumpUntil([&] { return bar->matchesShown() == L"2 r\u00e9sultats"; })) << utf8(bar->matchesShown());
    openStartTab(log);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_TRUE(pumpUntil([&] { return bar->matchesShown() == L"2 r\u00e9sultats"; })) << utf8(bar->matchesShown());
    frame->find().close();
    EXPECT_FALSE(bar->IsShown());
    // Without a tab, nothing to find.
    frame->tabs().closeAllTabs();
    ASSERT_TRUE(mgx::test::pumpUntil([&] { return notebook->GetPageCount() == 0u; }));
    frame->commands().dispatchCommand(2113);
    bar->field()->SetValue("x");
    EXPECT_EQ(bar->matchesShown(), L"Aucun r\u00e9sultat");
}

TEST_F(TabsTest, TabAndZoomCommands)
{
    AccessLog log;
    for (int i = 0; i < 3; ++i)
        openStartTab(log);
    ASSERT_EQ(notebook->GetSelection(), 2);
    const struct {
        int id;
        int selection;
    } steps[] = {{2117, 0}, {2117, 1}, {2118, 0}, {2118, 2}}; // NEXT_TAB, PREVIOUS_TAB
    for (const auto& step : steps) {
        frame->commands().dispatchCommand(step.id);
        EXPECT_EQ(notebook->GetSelection(), step.selection) << step.id;
    }

    wxWebView* view = frame->tabs().currentWebView();
    const struct {
        int id;
        double factor;
    } zooms[] = {{2114, std::sqrt(1.2)}, {2114, 1.2}, {2115, std::sqrt(1.2)}, {2116, 1.0}, {2115, 1 / std::sqrt(1.2)}};
    for (const auto& zoom : zooms) {
        frame->commands().dispatchCommand(zoom.id);
        EXPECT_NEAR(view->GetZoomFactor(), zoom.factor, 1e-4) << zoom.id;
    }
    // The other tabs keep their size.
    EXPECT_NEAR(wxDynamicCast(notebook->GetPage(0), wxWebView)->GetZoomFactor(), 1.0, 1e-4);
}

} // namespace
