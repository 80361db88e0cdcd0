// The engine's start and shutdown, in a process of their own: before the
// start views have no browser; the start passes the settings of that moment.

#include "browser_test_support.h"
#include "engine.h"
#include "engine_startup.h"
#include "globals.h"
#include "origins.h"
#include "save_dialog.h"
#include "test_support.h"
#include "webview_chromium3.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <sys/stat.h>

namespace mgx::test {
namespace {

void destroyAndWait(wxWindow* window)
{
    wxWeakRef<wxWindow> alive(window);
    window->Destroy();
    pumpUntil([&] { return !alive; });
}

wxString requestLine(FixtureServer& server, const wxString& path)
{
    for (const wxString& line : server.requests())
        if (line.BeforeFirst('\t') == path)
            return line;
    return wxString();
}

TEST(EngineStartup, ViewsWaitForTheEngineWhichStartsWithTheSettingsOfThatMoment)
{
    TempDir install, logs;
    FixtureServer server(logs / "requests.log");
    ASSERT_TRUE(server.isRunning());
    // The company's proxy, as the environment names it: a second server that
    // answers whatever it is asked for.
    FixtureServer proxy(logs / "proxy.log");
    ASSERT_TRUE(proxy.isRunning());
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        wxUnsetEnv(name);
    wxSetEnv("http_proxy", proxy.url(""));
    installDir = install.path();
    currentLanguage = "fr_FR";
    // The fixture is the server; the remote page below is of a site app.xml
    // lists, which may show in a tab.
    trustedOrigins.setServer(server.url(""));
    trustedOrigins.setListed("http://erp.example.invalid");
    int dialogs = 0;
    setSaveDialogFunction([&](const SaveDialogRequest&) {
        ++dialogs;
        return wxString(install / "x.pdf");
    });

    // Shutting down an engine that never started does nothing.
    shutdownEngine();
    EXPECT_FALSE(engine::isRunning());

    auto* frame = new wxFrame(nullptr, wxID_ANY, "engine test", wxPoint(0, 0), wxSize(600, 400));
    auto* early = new wxWebViewChromium(frame, wxID_ANY, server.url("/a.html"));
    frame->Show();
    EventRecorder earlyEvents(early);
    EXPECT_EQ(early->GetCurrentURL(), "");
    EXPECT_FALSE(early->IsBusy());
    EXPECT_EQ(early->GetNativeBackend(), nullptr);
    early->LoadURL(server.url("/b.html"));
    EXPECT_FALSE(early->RunScript("fetch('/log?early');"));
    early->PrintToPdf();
    early->Print();
    early->SetZoom(wxWEBVIEW_ZOOM_LARGE);
    EXPECT_EQ(early->GetZoom(), wxWEBVIEW_ZOOM_LARGE);
    pumpFor(500);
    EXPECT_TRUE(earlyEvents.events().empty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(server.requests().empty());

    // The start.
    ASSERT_FALSE(engineStarted);
    ASSERT_TRUE(startEngine());
    EXPECT_TRUE(engineStarted);
    EXPECT_TRUE(engine::isRunning());
    // A later language choice does not reach the running engine.
    currentLanguage = "en_US";

    auto* view = new wxWebViewChromium(frame, wxID_ANY, server.url("/a.html"));
    EventRecorder events(view);
    ASSERT_TRUE(pumpUntil([&] { return events.count(wxEVT_WEBVIEW_LOADED) == 1; }));
    const wxArrayString request = wxSplit(requestLine(server, "/a.html"), '\t', '\0');
    ASSERT_EQ(request.size(), 5u);
    EXPECT_TRUE(request[3].StartsWith("fr-FR")) << request[3];
    EXPECT_TRUE(request[3].Contains("fr;")) << request[3];
    EXPECT_FALSE(request[3].Contains("en")) << request[3];
    EXPECT_EQ(request[4], "VANTRIC");
    EXPECT_TRUE(wxFileName::DirExists(install / "cache"));
    // What pages stored is for the user's eyes only.
    struct stat cache {};
    ASSERT_EQ(::stat((install / "cache").utf8_str(), &cache), 0);
    EXPECT_EQ(cache.st_mode & 07777, 0700u);
    // The early view stays without a browser.
    EXPECT_EQ(early->GetNativeBackend(), nullptr);

    // Pages of other hosts go through the proxy; the local machine is reached
    // directly, as the interface download does.
    EXPECT_TRUE(proxy.requests().empty()) << proxy.requests()[0];
    auto* remote = new wxWebViewChromium(frame, wxID_ANY, "http://erp.example.invalid/c.html");
    EventRecorder remoteEvents(remote);
    ASSERT_TRUE(pumpUntil([&] {
        return remoteEvents.count(wxEVT_WEBVIEW_LOADED) + remoteEvents.count(wxEVT_WEBVIEW_ERROR) > 0;
    }));
    EXPECT_EQ(remoteEvents.count(wxEVT_WEBVIEW_LOADED), 1u) << "not loaded through the proxy";
    ASSERT_FALSE(proxy.requests().empty());
    EXPECT_TRUE(proxy.requests()[0].BeforeFirst('\t').EndsWith("/c.html")) << proxy.requests()[0];
    EXPECT_FALSE(server.wasRequested("/c.html"));
    wxUnsetEnv("http_proxy");

    destroyAndWait(frame);
    shutdownEngine();
    EXPECT_FALSE(engine::isRunning());

    // After shutdown no view gets a browser.
    auto* late = new wxFrame(nullptr, wxID_ANY, "after shutdown");
    auto* lateView = new wxWebViewChromium(late, wxID_ANY, server.url("/c.html"));
    EXPECT_EQ(lateView->GetNativeBackend(), nullptr);
    destroyAndWait(late);
    setSaveDialogFunction({});
}

} // namespace
} // namespace mgx::test
