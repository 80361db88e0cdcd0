// Failed loads through a real view: only wxEVT_WEBVIEW_ERROR, with the group
// of the engine's error.

#include "browser_environment.h"
#include "load_failure_page.h"

#include <functional>

namespace mgx::test {
namespace {

using LoadErrorTest = WebViewTest;

TEST_F(LoadErrorTest, ARefusedConnectionIsAConnectionError)
{
    ASSERT_TRUE(load("/a.html"));
    // The title may come after the load: let it in before counting.
    ASSERT_TRUE(pumpUntil([&] { return events->has(wxEVT_WEBVIEW_TITLE_CHANGED, "A"); }));
    events->clear();
    RefusingPort refusing;
    const wxString address = wxString::Format("http://127.0.0.1:%d/", refusing.port());
    view->LoadURL(address);
    ASSERT_TRUE(pumpUntil([&] { return events->count(wxEVT_WEBVIEW_ERROR) == 1; }));

    const RecordedEvent error = events->of(wxEVT_WEBVIEW_ERROR).front();
    EXPECT_EQ(error.number, wxWEBVIEW_NAV_ERR_CONNECTION);
    EXPECT_EQ(error.url, address);
    EXPECT_FALSE(error.string.empty());
    // The engine's error shows at the failed address (where a reload would
    // try again), and its page raises nothing more: no load, no history entry.
    EXPECT_TRUE(pumpUntil([&] { return view->GetCurrentURL() == address && !view->IsBusy(); }));
    pumpFor(300);
    EXPECT_EQ(events->events().size(), 1u);
    EXPECT_EQ(view->history().items().size(), 1u);

    // The next page loads as any other.
    view->LoadURL(url("/b.html"));
    EXPECT_TRUE(pumpUntil([&] { return events->count(wxEVT_WEBVIEW_LOADED) == 1; }));
    EXPECT_EQ(view->history().items().size(), 2u);
}

// Each way a server on loopback is out of reach, on the real engine (whose
// errors differ between libsoup 2 and 3): the view's group, and the words of
// the page the tab then shows. (An unknown name would ask the machine's
// resolver: the table of error_category_test.cpp holds its errors.)
TEST_F(LoadErrorTest, EachWayAServerIsOutOfReachIsSaidInItsWords)
{
    ASSERT_TRUE(load("/a.html"));
    RefusingPort refusing;
    SilentServer cutting;
    struct Case {
        const char* what;
        wxString address;
        std::function<void()> meanwhile;
        Unreachable reason;
    };
    const Case cases[] = {
        {"refused", wxString::Format("http://127.0.0.1:%d/", refusing.port()), nullptr, Unreachable::Refused},
        {"cut off before an answer", wxString::Format("http://127.0.0.1:%d/cut", cutting.port()),
         [&] {
             ASSERT_TRUE(pumpUntil([&] { return cutting.acceptOne(); }));
             cutting.cutOff();
         },
         Unreachable::Reset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events->clear();
        view->LoadURL(c.address);
        if (c.meanwhile)
            c.meanwhile();
        ASSERT_TRUE(pumpUntil([&] { return events->count(wxEVT_WEBVIEW_ERROR) == 1; }));
        EXPECT_EQ(events->of(wxEVT_WEBVIEW_ERROR).front().number, wxWEBVIEW_NAV_ERR_CONNECTION)
            << events->of(wxEVT_WEBVIEW_ERROR).front().string;
        // The page's text as shown (the tab's own page replaced the failed one).
        const wxString words = unreachableWords(c.reason);
        wxString shown;
        for (int tries = 0; tries < 50 && !shown.Contains(words); ++tries) {
            pumpUntil([&] { return !view->IsBusy(); });
            shown = evaluate(view, "document.body.innerText");
            if (!shown.Contains(words))
                pumpFor(100);
        }
        EXPECT_TRUE(shown.Contains(words)) << "expected: " << words << "\nshown: " << shown;
    }
}

TEST_F(LoadErrorTest, AStoppedLoadIsCancelled)
{
    SilentServer silent;
    const wxString address = wxString::Format("http://127.0.0.1:%d/never", silent.port());
    view->LoadURL(address);
    ASSERT_TRUE(pumpUntil([&] { return silent.acceptOne(); }));
    EXPECT_TRUE(view->IsBusy());
    view->Stop();
    ASSERT_TRUE(pumpUntil([&] { return events->count(wxEVT_WEBVIEW_ERROR) == 1; }));
    const RecordedEvent error = events->of(wxEVT_WEBVIEW_ERROR).front();
    EXPECT_EQ(error.number, wxWEBVIEW_NAV_ERR_USER_CANCELLED);
    EXPECT_EQ(error.url, address);
    EXPECT_TRUE(pumpUntil([&] { return !view->IsBusy(); }));
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_LOADED), 0);
}

} // namespace
} // namespace mgx::test
