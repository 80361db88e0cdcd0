// The web view's own history, apart from any window.

#include "navigation_history.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

std::vector<wxString> urls(const wxVector<HistoryItem>& items)
{
    std::vector<wxString> out;
    for (const HistoryItem& item : items)
        out.push_back(item->GetUrl());
    return out;
}

TEST(NavigationHistory, ANewPageAfterGoingBackDropsTheForwardEntries)
{
    NavigationHistory history;
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    history.record("A", "a");
    history.record("B", "b");
    history.record("C", "c");
    EXPECT_TRUE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());

    // Going back: the entry is current at once, and its load is not recorded again.
    history.startLoadFromHistory(history.indexOf(history.previous()));
    EXPECT_EQ(history.position(), 1);
    history.record("B", "b");
    EXPECT_FALSE(history.isLoadingFromHistory());
    EXPECT_EQ(urls(history.items()), (std::vector<wxString>{"A", "B", "C"}));
    EXPECT_TRUE(history.canGoForward());
    EXPECT_EQ(urls(history.backward()), (std::vector<wxString>{"A"}));
    EXPECT_EQ(urls(history.forward()), (std::vector<wxString>{"C"}));

    history.record("D", "d");
    EXPECT_EQ(urls(history.items()), (std::vector<wxString>{"A", "B", "D"}));
    EXPECT_EQ(history.position(), 2);
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.next().get(), nullptr);
}

// A tab that goes on all day keeps its latest pages, not every page it showed.
TEST(NavigationHistory, TheOldestEntriesGoBeyondTheCapacity)
{
    NavigationHistory history;
    const int pages = static_cast<int>(NavigationHistory::capacity) + 50;
    for (int i = 0; i < pages; ++i)
        history.record(wxString::Format("page %d", i), "t");
    ASSERT_EQ(history.items().size(), NavigationHistory::capacity);
    EXPECT_EQ(history.items().front()->GetUrl(), "page 50");
    EXPECT_EQ(history.items().back()->GetUrl(), wxString::Format("page %d", pages - 1));
    EXPECT_EQ(history.position(), static_cast<int>(NavigationHistory::capacity) - 1);

    // Back from the middle, then a new page: the forward entries go, the rest stays.
    history.startLoadFromHistory(10);
    history.record("page 60", "t");
    history.record("new", "t");
    EXPECT_EQ(history.items().size(), 12u);
    EXPECT_EQ(history.items().back()->GetUrl(), "new");
    EXPECT_TRUE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
}

TEST(NavigationHistory, DisabledRecordsNothingAndCannotMove)
{
    NavigationHistory history;
    history.record("A", "a");
    history.record("B", "b");
    history.enable(false);
    history.record("C", "c");
    EXPECT_EQ(urls(history.items()), (std::vector<wxString>{"A", "B"}));
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    // A load from the history is over even when nothing was recorded.
    history.startLoadFromHistory(0);
    history.record("A", "a");
    EXPECT_FALSE(history.isLoadingFromHistory());
}

TEST(NavigationHistory, ItemsAreFoundByIdentityNotByAddress)
{
    NavigationHistory history;
    history.record("A", "a");
    EXPECT_EQ(history.indexOf(history.items()[0]), 0);
    EXPECT_EQ(history.indexOf(HistoryItem(new wxWebViewHistoryItem("A", "a"))), wxNOT_FOUND);
    EXPECT_EQ(history.indexOf(HistoryItem()), wxNOT_FOUND);
}

TEST(NavigationHistory, ClearLeavesNoEntry)
{
    NavigationHistory history;
    history.record("A", "a");
    history.record("B", "b");
    history.clear();
    EXPECT_TRUE(history.items().empty());
    EXPECT_EQ(history.position(), -1);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    history.record("C", "c");
    EXPECT_EQ(history.position(), 0);
}

// The engine tells a page's title after its load: the entry of that page
// takes it, not the one a later load has not replaced yet.
TEST(NavigationHistory, ATitleThatComesLateGoesToItsOwnPage)
{
    NavigationHistory history;
    history.retitleCurrent("A", "nothing yet");
    history.record("A", "");
    history.retitleCurrent("A", "Accueil");
    history.record("B", "Accueil");
    history.retitleCurrent("A", "late, for the page before"); // B is shown now
    history.retitleCurrent("B", "Clients");
    ASSERT_EQ(history.items().size(), 2u);
    EXPECT_EQ(history.items()[0]->GetTitle(), "Accueil");
    EXPECT_EQ(history.items()[1]->GetTitle(), "Clients");
    // Going back, the title comes once the entry's page has loaded.
    history.startLoadFromHistory(0);
    history.retitleCurrent("A", "still loading");
    EXPECT_EQ(history.items()[0]->GetTitle(), "Accueil");
}

// A reload, or a link to the page itself, adds no entry: back goes to the
// page before.
TEST(NavigationHistory, ThePageLoadedAgainIsTheSameEntry)
{
    NavigationHistory history;
    history.record("A", "a");
    history.record("B", "b");
    history.record("B", "b");
    EXPECT_EQ(urls(history.items()), (std::vector<wxString>{"A", "B"}));
    EXPECT_EQ(history.previous()->GetUrl(), "A");
    history.startLoadFromHistory(0);
    history.record("A", "a");
    history.record("A", "a");
    EXPECT_EQ(urls(history.items()), (std::vector<wxString>{"A", "B"}));
    EXPECT_TRUE(history.canGoForward());
}

// A tab reopened: its entries come back, and the load of the shown one adds none.
TEST(NavigationHistory, ARestoredHistoryGoesBackAndForward)
{
    NavigationHistory history;
    wxVector<HistoryItem> items;
    for (const char* url : {"A", "B", "C"})
        items.push_back(HistoryItem(new wxWebViewHistoryItem(url, url)));
    history.restore(items, 1);
    EXPECT_TRUE(history.isLoadingFromHistory());
    history.record("B", "b");
    EXPECT_EQ(urls(history.items()), (std::vector<wxString>{"A", "B", "C"}));
    EXPECT_EQ(history.position(), 1);
    EXPECT_EQ(history.previous()->GetUrl(), "A");
    EXPECT_EQ(history.next()->GetUrl(), "C");

    history.restore(items, 7);
    EXPECT_EQ(history.position(), 2);
    history.restore({}, 0);
    EXPECT_EQ(history.position(), -1);
    EXPECT_FALSE(history.isLoadingFromHistory());
}

} // namespace
} // namespace mgx
