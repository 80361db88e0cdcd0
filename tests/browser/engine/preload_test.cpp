// The start page loaded before the window exists, and web processes shared
// by several tabs.
#include "browser_environment.h"
#include "browser_test_support.h"
#include "engine_startup.h"
#include "origins.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

namespace mgx::test {

namespace {

int requestsOf(FixtureServer& server, const wxString& path)
{
    int count = 0;
    for (const wxString& line : server.requests())
        count += line.BeforeFirst('\t') == path;
    return count;
}

// A port of 127.0.0.1 that refuses connections until answer() is called;
// from then on it answers every request with a page titled "answered".
class LateServer {
public:
    LateServer()
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LateServer()
    {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        close(fd_);
    }
    wxString url(const char* path) const { return wxString::Format("http://127.0.0.1:%d%s", port_, path); }
    int requests() const { return requests_; }
    void answer()
    {
        listen(fd_, 8);
        thread_ = std::thread([this] {
            while (!stop_) {
                const int client = accept(fd_, nullptr, nullptr);
                if (client < 0)
                    return;
                char buffer[4096];
                if (read(client, buffer, sizeof buffer) > 0)
                    ++requests_;
                const char reply[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                                     "<html><head><title>answered</title></head><body>answered</body></html>";
                (void)!write(client, reply, sizeof reply - 1);
                close(client);
            }
        });
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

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

// The start page may be asked for before the server answers: a preload that
// failed is not taken over, the view asks again.
TEST_F(PreloadTest, APreloadThatFailedIsAskedForAgain)
{
    LateServer late;
    const wxString url = late.url("/start");
    // The late server stands for the server the shell connected to.
    const OriginRules savedOrigins = trustedOrigins;
    trustedOrigins.setServer(late.url("/"));
    struct Restore {
        const OriginRules& saved;
        ~Restore() { trustedOrigins = saved; }
    } restore{savedOrigins};
    wxWebViewChromium::Preload(url);
    pumpFor(1500); // refused by now
    late.answer();
    wxWebViewChromium* view = newView(url);
    EventRecorder events(view);
    // Taken over, the failed load would have shown its error and no page.
    ASSERT_TRUE(pumpUntil([&] { return events.count(wxEVT_WEBVIEW_LOADED) == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return view->GetCurrentTitle() == "answered"; }));
    EXPECT_EQ(events.count(wxEVT_WEBVIEW_ERROR), 0);
    EXPECT_EQ(late.requests(), 1);
}

// A web process started before any page is asked for serves the next view
// that needs a process of its own: no second one is started for it.
TEST_F(PreloadTest, TheWarmedUpWebProcessServesTheNextView)
{
    const std::set<int> before = webProcesses();
    warmUpEngine();
    std::set<int> warmed;
    ASSERT_TRUE(pumpUntil([&] {
        warmed.clear();
        for (int pid : webProcesses())
            if (!before.count(pid))
                warmed.insert(pid);
        return !warmed.empty();
    }));
    ASSERT_EQ(warmed.size(), 1u);

    wxWebViewChromium* view = newView(server().url("/a.html?warm=1"));
    EventRecorder events(view);
    ASSERT_TRUE(pumpUntil([&] { return events.count(wxEVT_WEBVIEW_LOADED) == 1; }));
    std::set<int> added;
    for (int pid : webProcesses())
        if (!before.count(pid))
            added.insert(pid);
    EXPECT_EQ(added, warmed);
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
