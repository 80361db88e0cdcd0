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

} // namespace
} // namespace mgx
