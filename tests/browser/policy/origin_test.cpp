// Pages of other sites in a real view: the fixture server is the server, and
// reached as "localhost" it is another site. Its pages and frames may not
// move the tab, open windows or save files the way the server's pages do;
// what may leave goes to the desktop's browser, here a recorder.

#include "browser_environment.h"
#include "desktop_browser.h"
#include "origins.h"
#include "save_dialog.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>

namespace mgx::test {
namespace {

// The contents of a query parameter.
wxString queryValue(const wxString& text)
{
    wxString out;
    for (const wxUniChar c : text) {
        if (c == '&' || c == '?' || c == '=' || c == '#' || c == '%' || c == '+')
            out << wxString::Format("%%%02X", static_cast<int>(c.GetValue()));
        else
            out << c;
    }
    return out;
}

class OtherSitesTest : public WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        setDesktopOpener([this](const wxString& address) {
            opened.push_back(address);
            return true;
        });
        instances = BrowserEnvironment::get().installFolder() + "/instances";
        wxFileName::Rmdir(instances, wxPATH_RMDIR_RECURSIVE);
        if (wxFileName::FileExists(instances))
            wxRemoveFile(instances);
        setSaveDialogFunction([this](const SaveDialogRequest& request) {
            dialogRequests.push_back(request.proposedName);
            ++dialogsOpen;
            if (whileFirstDialogIsOpen && dialogRequests.size() == 1)
                whileFirstDialogIsOpen();
            deepestDialogs = std::max(deepestDialogs, dialogsOpen);
            // As a modal dialog does: the event loop runs while it is open.
            pumpFor(700);
            --dialogsOpen;
            return dialogAnswers.empty() ? wxString() : dialogAnswers[dialogRequests.size() - 1];
        });
    }
    void TearDown() override
    {
        setDesktopOpener({});
        trustedOrigins.setListed(wxString());
        WebViewTest::TearDown();
    }

    wxString otherBase() const
    {
        wxString base = BrowserEnvironment::get().server().url("");
        base.Replace("127.0.0.1", "localhost");
        return base;
    }
    // A page of the server framing a page of the other site that does act
    // to `to` without a click; returns once the frame has acted.
    void frameActing(const wxString& act, const wxString& to)
    {
        static int acts = 0;
        const wxString id = wxString::Format("frame-%d-%ld", ++acts, static_cast<long>(wxGetProcessId()));
        const wxString frame = otherBase() + "/acting?act=" + act + "&to=" + queryValue(to) + "&id=" + id;
        ASSERT_TRUE(load("/framing?src=" + queryValue(frame)));
        ASSERT_TRUE(pumpUntil([&] { return server().wasRequested("/log?acted-" + id); }));
        pumpFor(700);
    }
    std::vector<wxString> completedPaths() const
    {
        std::vector<wxString> out;
        for (const RecordedEvent& e : events->of(EVT_DOWNLOAD_COMPLETED))
            out.push_back(e.string);
        return out;
    }

    std::vector<wxString> opened;
    wxString instances;
    std::vector<wxString> dialogRequests;
    std::vector<wxString> dialogAnswers;
    int dialogsOpen = 0;
    int deepestDialogs = 0;
    std::function<void()> whileFirstDialogIsOpen;
    CapturedLog log;
};

TEST_F(OtherSitesTest, APageOfAnotherSiteGoesToTheDesktopBrowserAndTheTabStays)
{
    const struct {
        const char* name;
        wxString page;   // loaded first, from the server
        wxString script; // run in it ("" for none): a click, as far as the engine knows
        wxString target; // the other site's page that is asked for
    } cases[] = {
        {"a link", "/a.html", "location.href = '" + otherBase() + "/b.html';", otherBase() + "/b.html"},
        {"a form", "/a.html",
         "var f = document.createElement('form'); f.action = '" + otherBase() +
             "/c.html'; document.body.appendChild(f); f.submit();",
         otherBase() + "/c.html?"},
        {"a redirect of the server", "/a.html", "location.href = '/redirect?to=" + queryValue(otherBase() + "/d.html") + "';",
         otherBase() + "/d.html"},
        {"the server's page without a click", "/acting?id=page&act=go&to=" + queryValue(otherBase() + "/same1.html"), "",
         otherBase() + "/same1.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        ASSERT_TRUE(load(c.page));
        events->clear();
        if (!c.script.empty())
            view->RunScript(c.script);
        ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
        pumpFor(500);
        EXPECT_EQ(opened, std::vector<wxString>{c.target});
        EXPECT_EQ(view->GetCurrentURL(), url(c.page));
        EXPECT_EQ(events->count(wxEVT_WEBVIEW_LOADED), 0);
        EXPECT_EQ(events->count(wxEVT_WEBVIEW_ERROR), 0);
    }

    // A site the descriptor lists shows in the tab.
    opened.clear();
    trustedOrigins.setListed(otherBase());
    ASSERT_TRUE(load("/a.html"));
    view->RunScript("location.href = '" + otherBase() + "/b.html';");
    EXPECT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_LOADED, otherBase() + "/b.html"); }));
    EXPECT_TRUE(opened.empty());
}

TEST_F(OtherSitesTest, AFrameOfAnotherSiteLoadsButMovesNoTabAndOpensNoWindowWithoutAClick)
{
    for (const auto& [act, to] : {std::pair<wxString, wxString>{"top", otherBase() + "/b.html"},
                                  {"popup", otherBase() + "/popup-target.html?other"},
                                  {"popup", url("/popup-target.html?server-from-frame")}}) {
        SCOPED_TRACE((act + " " + to).utf8_string());
        events->clear();
        ASSERT_NO_FATAL_FAILURE(frameActing(act, to));
        // The frame itself loaded, inside the server's page.
        bool frameLoaded = false;
        for (const RecordedEvent& e : events->of(wxEVT_WEBVIEW_NAVIGATED))
            frameLoaded = frameLoaded || e.url.StartsWith(otherBase() + "/acting?act=" + act);
        EXPECT_TRUE(frameLoaded);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(events->count(wxEVT_WEBVIEW_NEWWINDOW), 0);
        EXPECT_TRUE(view->GetCurrentURL().StartsWith(url("/framing")));
    }
    EXPECT_FALSE(server().wasRequested("/popup-target.html?other"));
    EXPECT_FALSE(server().wasRequested("/popup-target.html?server-from-frame"));
}

TEST_F(OtherSitesTest, OnlyTheServersPagesOpenTabs)
{
    // The server's page, without a click: a tab, as the print previews have it.
    ASSERT_TRUE(load("/acting?act=popup&to=" + queryValue("/popup-target.html?server")));
    EXPECT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_NEWWINDOW, "/popup-target.html?server"); }));
    // The server's page opening another site: the desktop's browser.
    ASSERT_TRUE(load("/a.html"));
    events->clear();
    view->RunScript("window.open('" + otherBase() + "/b.html');");
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<wxString>{otherBase() + "/b.html"});
    // A listed site's page, with a click: the desktop's browser too.
    opened.clear();
    trustedOrigins.setListed(otherBase());
    ASSERT_TRUE(loadAndWait(view, *events, otherBase() + "/popup.html"));
    view->RunScript("window.open('/popup-target.html?listed');");
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<wxString>{otherBase() + "/popup-target.html?listed"});
    pumpFor(300);
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_NEWWINDOW), 0);
}

TEST_F(OtherSitesTest, AnotherSitesDownloadsNeedAClickAndTheSaveDialogOneAtATime)
{
    // A frame of the other site, without a click: refused, no dialog.
    ASSERT_NO_FATAL_FAILURE(frameActing("go", otherBase() + "/menu.xml?frame"));
    ASSERT_TRUE(pumpUntil([&] { return server().wasRequested("/menu.xml?frame"); }));
    pumpFor(500);
    EXPECT_TRUE(dialogRequests.empty());
    EXPECT_TRUE(completedPaths().empty());
    EXPECT_FALSE(wxFileName::DirExists(instances));

    // A listed site's page, with a click: "menu.xml" is the user's to place
    // like any file, and two downloads ask one after the other.
    trustedOrigins.setListed(otherBase());
    ASSERT_TRUE(loadAndWait(view, *events, otherBase() + "/a.html"));
    TempDir chosen;
    dialogAnswers = {chosen / "first.xml", chosen / "second.csv"};
    const auto download = [this](const char* path) {
        view->RunScript(wxString("{ const a = document.createElement('a'); a.href = '") + path +
                        "'; a.download = ''; document.body.appendChild(a); a.click(); }");
    };
    whileFirstDialogIsOpen = [&] { download("/report.csv"); };
    download("/menu.xml");
    ASSERT_TRUE(pumpUntil([&] { return completedPaths().size() == 2; }));
    EXPECT_EQ(dialogRequests, (std::vector<wxString>{"menu.xml", "report.csv"}));
    EXPECT_EQ(deepestDialogs, 1);
    EXPECT_EQ(readFile(chosen / "first.xml"), "<main/>");
    EXPECT_EQ(readFile(chosen / "second.csv"), "a,b\n1,2\n");
    EXPECT_FALSE(wxFileName::DirExists(instances));
}

TEST_F(OtherSitesTest, AnInterfaceDescriptionOverTheLimitIsStoppedAndSaid)
{
    for (const char* path : {"/big.xml", "/big.xml?chunked=1"}) {
        SCOPED_TRACE(path);
        log.clear();
        events->clear();
        view->LoadURL(url(path));
        ASSERT_TRUE(pumpUntil([&] { return !log.errors().empty(); }));
        pumpFor(300);
        EXPECT_EQ(log.errors(),
                  std::vector<wxString>{L"E4621 T\u00e9l\u00e9chargement arr\u00eat\u00e9 : plus de 8 Mo (" + url(path) + ")"});
        EXPECT_TRUE(completedPaths().empty());
        EXPECT_FALSE(wxFileName::FileExists(instances + "/menu.xml"));
    }
}

} // namespace
} // namespace mgx::test
