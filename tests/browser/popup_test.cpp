// Popups: a page's new window adopted by a new view with the pop-up form of
// Create, the way the main window puts one in a tab.

#include "browser_environment.h"
#include "client_handler.h"
#include "page_close_events.h"

#include <wx/frame.h>
#include <wx/panel.h>

namespace mgx::test {
namespace {

// A script in the opener view calls window.open, and the handler bound here builds a second view
// from the WindowInfo that comes with the event. The popup's later events still arrive in the
// opener's recorder, so tests wait on `events` and use `adopted` for the page itself. The `adopt`
// flag is read while the event is handled and must be set before the script runs.
class PopupTest : public WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        host = new wxFrame(nullptr, wxID_ANY, "popup host", wxPoint(100, 100), wxSize(500, 400));
        panel = new wxPanel(host);
        host->Show();
        view->Bind(wxEVT_WEBVIEW_NEWWINDOW, &PopupTest::onNewWindow, this);
    }
    void TearDown() override
    {
        // The recorder is attached to the adopted view, which is destroyed along with host, so it
        // has to go first.
        adoptedEvents.reset();
        destroyAndWait(host);
        WebViewTest::TearDown();
    }

    void onNewWindow(wxWebViewEvent& event)
    {
        // Skipping lets the other handlers see the event too; the tests count it in `events`.
        event.Skip();
        auto* window = static_cast<engine::WindowInfo*>(event.GetClientData());
        // Returning without creating a view is how a popup is turned down: window.open then gives
        // the page null.
        if (!adopt || !window)
            return;
        adopted = new wxWebViewChromium;
        ASSERT_TRUE(adopted->Create(panel, wxID_ANY, window, wxDefaultPosition, panel->GetClientSize()));
        adoptedEvents = std::make_unique<EventRecorder>(adopted);
    }

    wxFrame* host = nullptr;
    wxPanel* panel = nullptr;
    bool adopt = true;
    // Not owned here: the view is a child of panel and goes when host is destroyed.
    wxWebViewChromium* adopted = nullptr;
    std::unique_ptr<EventRecorder> adoptedEvents;
};

TEST_F(PopupTest, AnAdoptedPopupShowsInItsViewWhileItsOpenerReportsIt)
{
    ASSERT_TRUE(load("/popup.html"));
    view->RunScript("window.open('/popup-target.html', 'pop');");
    ASSERT_TRUE(pumpUntil([&] { return events->count(wxEVT_WEBVIEW_NEWWINDOW) == 1; }));
    const RecordedEvent opened = events->of(wxEVT_WEBVIEW_NEWWINDOW).front();
    EXPECT_EQ(opened.url, url("/popup-target.html"));
    // WebKit does not tell the window name a script gave window.open.
    EXPECT_EQ(opened.target, "");
    ASSERT_NE(adopted, nullptr);

    // Its title, changed after it loaded, comes from the opener view.
    ASSERT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_TITLE_CHANGED, "Popup later"); }));
    EXPECT_TRUE(events->has(wxEVT_WEBVIEW_LOADED, "/popup-target.html"));
    EXPECT_EQ(view->GetCurrentTitle(), "Popup later");
    EXPECT_TRUE(adoptedEvents->events().empty());

    // The adopting view shows it and acts on it.
    EXPECT_EQ(adopted->GetCurrentURL(), url("/popup-target.html"));
    EXPECT_NE(adopted->GetNativeBackend(), nullptr);
    EXPECT_EQ(evaluate(adopted, "document.title"), "Popup later");
    const wxSize client = adopted->GetClientSize();
    // The page learns its size some time after the view is created, so the check is repeated until
    // both agree.
    EXPECT_TRUE(pumpUntil([&] {
        return evaluate(adopted, "window.innerWidth + 'x' + window.innerHeight")
            == wxString::Format("%dx%d", client.x, client.y);
    }));
    EXPECT_EQ(view->GetCurrentURL(), url("/popup.html"));
}

// Its view is told, and the popup goes with the view (its tab closes).
TEST_F(PopupTest, APopupClosingItselfAsksItsViewToGo)
{
    ASSERT_TRUE(load("/popup.html"));
    view->RunScript("window.open('/popup-target.html', 'pop');");
    ASSERT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_LOADED, "/popup-target.html"); }));
    ASSERT_NE(adopted, nullptr);
    adopted->RunScript("window.close();");
    EXPECT_TRUE(pumpUntil([&] { return adoptedEvents->count(EVT_PAGE_MAY_CLOSE) == 1; }));
    EXPECT_EQ(events->count(EVT_PAGE_MAY_CLOSE), 0);
    EXPECT_NE(adopted->GetNativeBackend(), nullptr);
    adoptedEvents.reset();
    wxWeakRef<wxWindow> gone(adopted);
    adopted->Destroy();
    EXPECT_TRUE(pumpUntil([&] { return !gone; }));
    // The opener goes on.
    ASSERT_TRUE(load("/a.html"));
}

TEST_F(PopupTest, APopupNobodyAdoptsIsNotOpened)
{
    adopt = false;
    ASSERT_TRUE(load("/popup.html"));
    EXPECT_EQ(evaluate(view, "window.open('/popup-target.html?nobody', 'pop') === null"), "true");
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_NEWWINDOW), 1);
    // A stray request gets half a second to reach the server before its absence is checked. The
    // "?nobody" query tells it apart from the other tests' popups.
    pumpFor(500);
    EXPECT_FALSE(server().wasRequested("/popup-target.html?nobody"));
}

} // namespace
} // namespace mgx::test
