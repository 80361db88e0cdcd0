// The start page loaded before the window exists, and web processes shared
// by several tabs.
#include "browser_environment.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <set>
#include <unistd.h>

namespace mgx::test {

namespace {

int requestsOf(FixtureServer& server, const wxString& path)
{
    int count = 0;
    for (const wxString& line : server.requests())
        count += line.BeforeFirst('\t') == path;
    return count;
}

class PreloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "preload test", wxPoint(0, 0), wxSize(800, 600));
        frame->Show();
    }
    void TearDown() override { destroyAndWait(frame); }

    wxWebViewChromium* newView(const wxString& url)
    {
        return dynamic_cast<wxWebViewChromium*>(
            wxWebView::New(frame, wxID_ANY, url, wxDefaultPosition, wxSize(400, 300), wxWebViewBackendChromium));
    }

    FixtureServer& server() { return BrowserEnvironment::get().server(); }
    wxFrame* frame = nullptr;
};

TEST_F(PreloadTest, FirstViewTakesThePreloadedPageOver)
{
    const wxString url = server().url("/a.html?preload=1");
    wxWebViewChromium::Preload(url);
    // The page loads before any view exists.
    ASSERT_TRUE(pumpUntil([&] { return requestsOf(server(), "/a.html?preload=1") == 1; }));
    pumpFor(300);

    wxWebViewChromium* view = newView(url);
    ASSERT_NE(view, nullptr);
    EventRecorder events(view);
    // The view receives what the page reported so far, in order, and the
    // page is not asked for a second time.
    ASSERT_TRUE(pumpUntil([&] { return events.count(wxEVT_WEBVIEW_LOADED) == 1; }));
    EXPECT_EQ(view->GetCurrentURL(), url);
    EXPECT_EQ(requestsOf(server(), "/a.html?preload=1"), 1);
    const auto all = events.events();
    const auto navigated = std::find_if(all.begin(), all.end(),
                                        [](const RecordedEvent& e) { return e.type == wxEVT_WEBVIEW_NAVIGATED; });
    const auto loaded = std::find_if(all.begin(), all.end(),
                                     [](const RecordedEvent& e) { return e.type == wxEVT_WEBVIEW_LOADED; });
    ASSERT_NE(navigated, all.end());
    EXPECT_LT(navigated - all.begin(), loaded - all.begin());
}

TEST_F(PreloadTest, AnotherAddressLeavesThePreloadedPageUnused)
{
    wxWebViewChromium::Preload(server().url("/b.html?preload=2"));
    ASSERT_TRUE(pumpUntil([&] { return requestsOf(server(), "/b.html?preload=2") == 1; }));
    wxWebViewChromium* view = newView(server().url("/c.html?other=1"));
    EventRecorder events(view);
    ASSERT_TRUE(pumpUntil([&] { return events.count(wxEVT_WEBVIEW_LOADED) == 1; }));
    EXPECT_TRUE(view->GetCurrentURL().EndsWith("/c.html?other=1"));
    EXPECT_EQ(requestsOf(server(), "/c.html?other=1"), 1);
}

// Tabs share web processes, a few to a process, so that one crashing page
// does not take every tab down.
TEST_F(PreloadTest, ViewsShareWebProcessesAFewToAProcess)
{
    const std::set<int> before = webProcesses();
    std::vector<std::unique_ptr<EventRecorder>> recorders;
    for (int i = 0; i < 5; ++i) {
        wxWebViewChromium* view = newView(server().url(wxString::Format("/d.html?tab=%d", i)));
        recorders.push_back(std::make_unique<EventRecorder>(view));
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& r : recorders)
            if (r->count(wxEVT_WEBVIEW_LOADED) == 0)
                return false;
        return true;
    }));
    std::set<int> added;
    for (int pid : webProcesses())
        if (!before.count(pid))
            added.insert(pid);
    // Five views: one full process of four and one more, never five processes.
    EXPECT_GE(added.size(), 1u);
    EXPECT_LE(added.size(), 2u);
}

} // namespace

} // namespace mgx::test
