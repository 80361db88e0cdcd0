// The web view against the real engine and the PHP fixture server: events,
// history, scripts, zoom, reloads, cached page strings, the plain operations.

#include "browser_environment.h"
#include "client_handler.h"
#include "globals.h"
#include "webview_chromium3.h"
#include "webview_factory_chromium.h"

#include <wx/dcclient.h>
#include <wx/frame.h>

#include <cmath>

namespace mgx::test {
namespace {

// Drives one web view through loads, history moves, scripts, zoom and reloads, then checks its
// answers, the events it raised and what the fixture server was asked. The engine works
// asynchronously, so a test starts an action, pumps the event loop until an expected event or
// value shows, and then asserts. To show that something does not happen, a test pumps for a fixed
// time before it looks. Failed toolkit checks go to a static list for as long as an AssertCatcher
// lives, and history items are compared by address.
std::vector<wxString> urlsOf(const wxVector<wxSharedPtr<wxWebViewHistoryItem>>& items)
{
    std::vector<wxString> out;
    for (const auto& item : items)
        out.push_back(item->GetUrl());
    return out;
}

// Failed checks of the toolkit, collected instead of shown.
struct AssertCatcher {
    struct Failure {
        wxString condition;
        wxString message;
    };
    // The toolkit takes a plain function pointer as its handler, which cannot carry an object, so
    // the list is static and shared by successive catchers.
    static std::vector<Failure>& failures()
    {
        static std::vector<Failure> list;
        return list;
    }
    static void handler(const wxString&, int, const wxString&, const wxString& cond, const wxString& msg)
    {
        failures().push_back({cond, msg});
    }
    // Emptying the list here keeps the failures of an earlier test out of this one's counts.
    AssertCatcher() : previous(wxSetAssertHandler(handler)) { failures().clear(); }
    // Puts the former handler back even when an ASSERT leaves the test early.
    ~AssertCatcher() { wxSetAssertHandler(previous); }
    wxAssertHandler_t previous;
};

TEST_F(WebViewTest, LoadRaisesNavigatingNavigatedLoadedInOrderAndTheTitle)
{
    ASSERT_TRUE(load("/a.html"));
    // The title may arrive after the load has ended, so it is waited for before the recorded
    // events are read.
    ASSERT_TRUE(pumpUntil([&] { return events->count(wxEVT_WEBVIEW_TITLE_CHANGED) == 1; }));

    std::vector<wxEventType> order;
    // Title events are left out of the order because their place among the others is not fixed.
    for (const RecordedEvent& e : events->events())
        if (e.type != wxEVT_WEBVIEW_TITLE_CHANGED)
            order.push_back(e.type);
    EXPECT_EQ(order, (std::vector<wxEventType>{wxEVT_WEBVIEW_NAVIGATING, wxEVT_WEBVIEW_NAVIGATED,
                                               wxEVT_WEBVIEW_LOADED}));
    for (const RecordedEvent& e : events->events()) {
        if (e.type != wxEVT_WEBVIEW_TITLE_CHANGED) {
            EXPECT_EQ(e.url, url("/a.html"));
        }
    }

    // Held by value, so that the event outlives the list returned by of().
    const RecordedEvent title = events->of(wxEVT_WEBVIEW_TITLE_CHANGED).front();
    EXPECT_EQ(title.string, "A");
    // A title event carries no address, which is why the loop above skips it.
    EXPECT_EQ(title.url, "");
    EXPECT_EQ(view->GetCurrentTitle(), "A");
    EXPECT_EQ(view->GetCurrentURL(), url("/a.html"));
}

TEST_F(WebViewTest, APageWithoutATitleGoesByItsAddress)
{
    ASSERT_TRUE(load("/a.html"));
    // A's title has to be in before the next load, or the count of two below could miss it.
    ASSERT_TRUE(pumpUntil([&] { return view->GetCurrentTitle() == "A"; }));
    ASSERT_TRUE(load("/untitled.html"));
    EXPECT_TRUE(pumpUntil([&] { return view->GetCurrentTitle() == url("/untitled.html"); }))
        << view->GetCurrentTitle().utf8_string();
    const auto titles = events->of(wxEVT_WEBVIEW_TITLE_CHANGED);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles.back().string, url("/untitled.html"));
    // A titled page after it has its own title only.
    ASSERT_TRUE(load("/b.html"));
    EXPECT_TRUE(pumpUntil([&] { return view->GetCurrentTitle() == "B"; }));
    // Leaves time for a stray fourth event. The three expected are "A", the untitled page's
    // address and "B".
    pumpFor(300);
    EXPECT_EQ(events->of(wxEVT_WEBVIEW_TITLE_CHANGED).size(), 3u);
}

TEST_F(WebViewTest, TheSameTitleTwiceRaisesOneEvent)
{
    ASSERT_TRUE(load("/same1.html"));
    ASSERT_TRUE(load("/same2.html"));
    // Events come in order: once C's title is in, Same's second report is too.
    ASSERT_TRUE(load("/c.html"));
    ASSERT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_TITLE_CHANGED, "C"); }));

    std::vector<wxString> titles;
    for (const RecordedEvent& e : events->of(wxEVT_WEBVIEW_TITLE_CHANGED))
        titles.push_back(e.string);
    // Three loads give two events: the second "Same" equals the current title and is dropped.
    EXPECT_EQ(titles, (std::vector<wxString>{"Same", "C"}));
}

TEST_F(WebViewTest, SubFrameLoadRaisesNavigatedButNoLoaded)
{
    ASSERT_TRUE(load("/frames.html"));
    ASSERT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_NAVIGATED, "/child.html"); }));
    for (const RecordedEvent& e : events->of(wxEVT_WEBVIEW_NAVIGATED)) {
        if (e.url.EndsWith("/child.html")) {
            EXPECT_EQ(e.target, "kid");
        }
    }
    EXPECT_TRUE(events->has(wxEVT_WEBVIEW_NAVIGATING, "/child.html"));
    // The source comes in some time after the load. Having the main page's copy before the frame
    // moves lets the last check tell whether child2.html replaced it.
    ASSERT_TRUE(pumpUntil([&] { return view->GetPageSource().Contains("<iframe"); }));

    // A sub-frame navigating on its own: no load of the page, no history entry,
    // the page source stays the main frame's.
    events->clear();
    view->RunScript("document.querySelector('iframe').src = 'child2.html';");
    ASSERT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_NAVIGATED, "/child2.html"); }));
    // The counts below include an absence, so late events get time to arrive first.
    pumpFor(300);
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_LOADED), 0);
    EXPECT_EQ(events->of(wxEVT_WEBVIEW_NAVIGATED).size(), 1u);
    EXPECT_EQ(view->history().items().size(), 1u);
    EXPECT_TRUE(view->GetPageSource().Contains("<iframe"));
}

TEST_F(WebViewTest, HistoryABCBackThenDDropsTheForwardEntries)
{
    ASSERT_TRUE(load("/a.html"));
    ASSERT_TRUE(load("/b.html"));
    // The title may come a little after the load's end (later under the
    // sanitizers): it is B's entry's once it has come.
    ASSERT_TRUE(pumpUntil([&] { return view->GetCurrentTitle() == "B"; }));
    ASSERT_TRUE(load("/c.html"));
    EXPECT_TRUE(view->CanGoBack());
    EXPECT_FALSE(view->CanGoForward());

    // Three loads are already recorded, so the return to B shows only as a count above this one.
    const size_t loadsBefore = events->of(wxEVT_WEBVIEW_LOADED).size();
    view->GoBack();
    ASSERT_TRUE(pumpUntil([&] { return events->of(wxEVT_WEBVIEW_LOADED).size() > loadsBefore; }));
    EXPECT_EQ(events->of(wxEVT_WEBVIEW_LOADED).back().url, url("/b.html"));
    // Going back records nothing new.
    EXPECT_EQ(urlsOf(view->GetBackwardHistory()), (std::vector<wxString>{url("/a.html")}));
    // The position is now A, [B], C: one entry behind and one ahead.
    EXPECT_EQ(urlsOf(view->GetForwardHistory()), (std::vector<wxString>{url("/c.html")}));
    EXPECT_TRUE(view->CanGoForward());

    ASSERT_TRUE(load("/d.html"));
    // Loading from the middle cuts C off and appends D, leaving A, B, [D].
    EXPECT_EQ(urlsOf(view->GetBackwardHistory()), (std::vector<wxString>{url("/a.html"), url("/b.html")}));
    EXPECT_TRUE(view->GetForwardHistory().empty());
    EXPECT_FALSE(view->CanGoForward());
    // The page's title may come before or after its load ends: each entry
    // gets its own page's title all the same.
    EXPECT_TRUE(pumpUntil([&] { return view->GetCurrentTitle() == "D"; }));
    EXPECT_EQ(view->history().items().back()->GetTitle(), "D");
    // Index 1 is B in A, B, D. Its title was set before the move back and must survive it.
    EXPECT_EQ(view->history().items()[1]->GetTitle(), "B");
}

TEST_F(WebViewTest, DisabledHistoryRecordsNothing)
{
    view->EnableHistory(false);
    ASSERT_TRUE(load("/a.html"));
    ASSERT_TRUE(load("/b.html"));
    EXPECT_TRUE(view->history().items().empty());
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_FALSE(view->CanGoForward());
}

TEST_F(WebViewTest, LoadingAnItemNotInTheHistoryIsAFailedCheck)
{
    AssertCatcher asserts;
    view->LoadHistoryItem(wxSharedPtr<wxWebViewHistoryItem>(new wxWebViewHistoryItem(url("/a.html"), "A")));
    // Stops the test here if nothing was caught, since the next line indexes the list.
    ASSERT_EQ(AssertCatcher::failures().size(), 1u);
    EXPECT_EQ(AssertCatcher::failures()[0].message, "invalid history item");
    // A load started by mistake would raise its navigating event within this time.
    pumpFor(300);
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_NAVIGATING), 0);
}

TEST_F(WebViewTest, RunScriptReachesThePage)
{
    ASSERT_TRUE(load("/a.html"));
    EXPECT_TRUE(view->RunScript("fetch('/log?from=script');"));
    // RunScript's true says nothing of what the script did, so the request reaching the server is
    // the proof that it ran.
    EXPECT_TRUE(pumpUntil([&] { return server().wasRequested("/log?from=script"); }));

    view->RunScript("document.title = 'Set by a script';");
    EXPECT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_TITLE_CHANGED, "Set by a script"); }));
    EXPECT_FALSE(view->RunScript(""));
}

TEST_F(WebViewTest, SetZoomSetsTheEngineZoom)
{
    ASSERT_TRUE(load("/a.html"));
    const double normalWidth = wxAtof(evaluate(view, "window.innerWidth"));
    // Also catches an evaluation that failed, since text that is no number converts to 0. The
    // width is divided further down.
    ASSERT_GT(normalWidth, 100);

    view->SetZoom(wxWEBVIEW_ZOOM_LARGEST);
    EXPECT_EQ(view->GetZoom(), wxWEBVIEW_ZOOM_LARGEST);
    // The factor is 1.2 to the power of the zoom level: the largest step is level 1, tiny is -1
    // (about 0.833) and medium is 0 (exactly 1).
    EXPECT_NEAR(view->GetZoomFactor(), 1.2, 1e-6);
    // The page sees fewer CSS pixels across the same window.
    const double zoomedWidth = wxAtof(evaluate(view, "window.innerWidth"));
    // The tolerance is wide because innerWidth is a whole number: 1000 pixels become 833, a ratio
    // of 1.2005.
    EXPECT_NEAR(normalWidth / zoomedWidth, 1.2, 0.02);

    view->SetZoom(wxWEBVIEW_ZOOM_TINY);
    EXPECT_NEAR(view->GetZoomFactor(), 1 / 1.2, 1e-6);
    view->SetZoom(wxWEBVIEW_ZOOM_MEDIUM);
    EXPECT_NEAR(view->GetZoomFactor(), 1.0, 1e-6);
}

TEST_F(WebViewTest, InvalidZoomStepIsStoredAndReportedButLeavesTheEngineZoom)
{
    view->SetZoom(wxWEBVIEW_ZOOM_LARGE);
    AssertCatcher asserts;
    // Past the last step yet a value of the type (its range is 0 to 7):
    // 42 would be undefined behaviour before the view even sees it.
    const auto invalid = static_cast<wxWebViewZoom>(wxWEBVIEW_ZOOM_LARGEST + 1);
    view->SetZoom(invalid);
    ASSERT_EQ(AssertCatcher::failures().size(), 1u);
    EXPECT_EQ(AssertCatcher::failures()[0].condition, "false");
    EXPECT_EQ(view->GetZoom(), invalid);
    // Still the factor of the large step set first, level 0.5: the square root of 1.2, about
    // 1.095. GetZoom and GetZoomFactor therefore disagree after an invalid step.
    EXPECT_NEAR(view->GetZoomFactor(), std::pow(1.2, 0.5), 1e-6);

    view->SetZoomType(wxWEBVIEW_ZOOM_TYPE_TEXT);
    // Failures add up while the catcher lives, so this one is second, at index 1.
    ASSERT_EQ(AssertCatcher::failures().size(), 2u);
    EXPECT_EQ(AssertCatcher::failures()[1].condition, "type == wxWEBVIEW_ZOOM_TYPE_LAYOUT");
    EXPECT_EQ(view->GetZoomType(), wxWEBVIEW_ZOOM_TYPE_LAYOUT);
    EXPECT_TRUE(view->CanSetZoomType(wxWEBVIEW_ZOOM_TYPE_LAYOUT));
    EXPECT_FALSE(view->CanSetZoomType(wxWEBVIEW_ZOOM_TYPE_TEXT));
}

TEST_F(WebViewTest, ReloadWithAndWithoutTheCache)
{
    // Request lines are split by tabs with the path first. The loop runs to the end, so the latest
    // match is kept, or an empty string if there is none.
    auto lastCachedRequest = [&] {
        wxString last;
        for (const wxString& line : server().requests())
            if (line.BeforeFirst('\t') == "/cached")
                last = line;
        return last;
    };
    auto cachedRequests = [&] {
        int n = 0;
        for (const wxString& line : server().requests())
            n += line.BeforeFirst('\t') == "/cached";
        return n;
    };
    auto asksNoCache = [](const wxString& line) {
        // The '\0' turns off wxSplit's escape character, so a backslash in a field stays as it is.
        // A line with fewer than three fields counts as not asking.
        const wxArrayString fields = wxSplit(line, '\t', '\0');
        return fields.size() > 2 && (fields[1].Contains("no-cache") || fields[2].Contains("no-cache"));
    };

    ASSERT_TRUE(load("/cached"));
    ASSERT_EQ(cachedRequests(), 1);

    const size_t loads = events->of(wxEVT_WEBVIEW_LOADED).size();
    view->Reload();
    ASSERT_TRUE(pumpUntil([&] { return events->of(wxEVT_WEBVIEW_LOADED).size() > loads; }));
    // A plain reload may revalidate, but never insists on a fresh copy.
    if (cachedRequests() > 1) {
        EXPECT_FALSE(asksNoCache(lastCachedRequest())) << lastCachedRequest();
    }

    // One or two by now, depending on whether the plain reload went to the server, so the next
    // check is relative to it.
    const int before = cachedRequests();
    view->Reload(wxWEBVIEW_RELOAD_NO_CACHE);
    // The plain reload brought the count to loads + 1, so the second reload must take it past
    // that.
    ASSERT_TRUE(pumpUntil([&] { return events->of(wxEVT_WEBVIEW_LOADED).size() > loads + 1; }));
    EXPECT_EQ(cachedRequests(), before + 1);
    EXPECT_TRUE(asksNoCache(lastCachedRequest())) << lastCachedRequest();
}

TEST_F(WebViewTest, PageSourceAndTextFollowTheLastMainFrameLoad)
{
    EXPECT_EQ(view->GetPageSource(), "");
    EXPECT_EQ(view->GetPageText(), "");
    ASSERT_TRUE(load("/print.html"));
    // Source and text are filled in separately after the load, so both are awaited.
    ASSERT_TRUE(pumpUntil([&] { return !view->GetPageSource().empty() && !view->GetPageText().empty(); }));
    EXPECT_TRUE(view->GetPageSource().Contains("<h1>Printable text 4711</h1>"));
    EXPECT_TRUE(view->GetPageText().Contains("Printable text 4711"));
    EXPECT_TRUE(view->GetPageText().Contains(wxString::FromUTF8("Texte imprimé")));
    EXPECT_FALSE(view->GetPageText().Contains("<h1>"));

    ASSERT_TRUE(load("/a.html"));
    // The former page's source may still be held just after the load, so the wait is for A's
    // content and not merely for a non-empty string.
    EXPECT_TRUE(pumpUntil([&] { return view->GetPageSource().Contains("Page A"); }));
}

TEST_F(WebViewTest, SetPageShowsTheHtmlAndNeedsABaseUrl)
{
    view->SetPage("<html><head><title>Given</title></head><body>given</body></html>", url("/given/"));
    ASSERT_TRUE(pumpUntil([&] {
        // Title and load end may come in either order, so both are awaited together.
        return events->has(wxEVT_WEBVIEW_TITLE_CHANGED, "Given") && events->count(wxEVT_WEBVIEW_LOADED) == 1;
    }));
    EXPECT_EQ(view->GetCurrentURL(), url("/given/"));

    events->clear();
    // Neither call may start a load: the first has no base address, the second no HTML.
    view->SetPage("<html><head><title>Lost</title></head></html>", "");
    view->SetPage("", url("/empty/"));
    pumpFor(500);
    EXPECT_TRUE(events->events().empty());
}

TEST_F(WebViewTest, EditingAndSelectionAnswers)
{
    ASSERT_TRUE(load("/a.html"));
    view->SetEditable(true);
    EXPECT_EQ(evaluate(view, "document.designMode"), "on");
    // Editing is switched in the page through designMode, while IsEditable answers false even when
    // it is on.
    EXPECT_FALSE(view->IsEditable());
    view->SetEditable(false);
    EXPECT_EQ(evaluate(view, "document.designMode"), "off");

    view->SelectAll();
    EXPECT_EQ(evaluate(view, "window.getSelection().toString()"), "Page A");
    view->ClearSelection();
    EXPECT_EQ(evaluate(view, "window.getSelection().toString()"), "");

    // The selection has just been cleared, yet copy and cut are still offered: these answers do
    // not depend on it.
    EXPECT_TRUE(view->CanCopy());
    EXPECT_TRUE(view->CanCut());
    EXPECT_TRUE(view->CanPaste());
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(view->GetSelectedText(), "");
    // The page does contain "Page", but Find reports no match.
    EXPECT_EQ(view->Find("Page"), wxNOT_FOUND);
}

TEST_F(WebViewTest, BrowserFillsTheViewAndFollowsItsSize)
{
    ASSERT_TRUE(load("/a.html"));
    auto pageSize = [&] { return evaluate(view, "window.innerWidth + 'x' + window.innerHeight"); };
    const wxSize client = view->GetClientSize();
    // The new size reaches the page with a delay, so its own measure is polled until it agrees.
    EXPECT_TRUE(pumpUntil([&] { return pageSize() == wxString::Format("%dx%d", client.x, client.y); }))
        << pageSize() << " in " << client.x << "x" << client.y;

    frame->SetClientSize(640, 480);
    const wxSize resized = view->GetClientSize();
    // Makes sure the view really shrank. Otherwise the last check would pass on the old size.
    EXPECT_LT(resized.x, client.x);
    const wxString expected = wxString::Format("%dx%d", resized.x, resized.y);
    EXPECT_TRUE(pumpUntil([&] { return pageSize() == expected; })) << pageSize() << " in " << expected;
}

// GTK asks the windows holding a view to paint under it on each of the
// page's redraws; what the shown view covers whole is left out, anything
// else (here the control's border) still painted.
TEST_F(WebViewTest, PaintsUnderTheShownViewAreLeftOutAndOthersGo)
{
    ASSERT_TRUE(load("/a.html"));
    int paints = 0;
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        // A paint handler has to create a wxPaintDC, even if it draws nothing, for the area to
        // count as painted.
        wxPaintDC dc(view);
        ++paints;
    });
    auto paintsFor = [&](const wxRect& area) {
        // Lets paints already pending run out before the counter goes back to zero.
        pumpFor(200);
        paints = 0;
        view->RefreshRect(area, false);
        view->Update();
        pumpFor(200);
        return paints;
    };
    const wxSize size = view->GetSize();
    const wxSize client = view->GetClientSize();
    // Keeps the 20-pixel square at (10, 10), which ends at 30, well inside the client area.
    ASSERT_GT(client.x, 40);
    EXPECT_EQ(paintsFor(wxRect(10, 10, 20, 20)), 0);
    // Starts at 2 and is 4 smaller, so it stays 2 pixels inside every edge.
    EXPECT_EQ(paintsFor(wxRect(wxPoint(2, 2), client - wxSize(4, 4))), 0);
    // Without a border the view covers the whole control and there is nothing left to paint.
    if (size != client) {
        EXPECT_GT(paintsFor(wxRect(wxPoint(-5, -5), size + wxSize(10, 10))), 0);
    }
}

TEST_F(WebViewTest, IsKnownToTheToolkitAsWxWebViewChromium)
{
    EXPECT_EQ(wxString(view->GetClassInfo()->GetClassName()), "wxWebViewChromium");
    EXPECT_NE(wxClassInfo::FindClass("wxWebViewChromium"), nullptr);
    std::unique_ptr<wxWebView> blank(wxWebView::New(wxWebViewBackendChromium));
    ASSERT_NE(dynamic_cast<wxWebViewChromium*>(blank.get()), nullptr);
    // Made by the factory but never given a window, the view must still answer, with an empty
    // address.
    EXPECT_EQ(blank->GetCurrentURL(), "");
}

TEST_F(WebViewTest, DestroyingAViewWhileItLoadsLeavesItsHandlerQuiet)
{
    view->LoadURL(url("/a.html"));
    // Shares ownership of the handler, so it can still be questioned once the view is gone.
    std::shared_ptr<ClientHandler> handler = view->clientHandler();
    destroyAndWait(frame);
    // The frame no longer exists, so the fixture must not keep a pointer to it.
    frame = nullptr;
    EXPECT_EQ(handler->view(), nullptr);
    // The engine reported the browser closed to the handler.
    EXPECT_TRUE(pumpUntil([&] { return !handler->browser(); }));
    // Callbacks that come late now meet a handler without a view. Nothing is compared: the test
    // passes if they do no harm.
    pumpFor(300);
}

} // namespace
} // namespace mgx::test
