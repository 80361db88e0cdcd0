// A tab's history as it is kept to come back: no credentials, lines that stay
// lines, a window around the shown page, only pages a tab may show.
#include "closed_tabs.h"
#include "saved_tab.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

std::vector<SavedPage> pagesOf(int count)
{
    std::vector<SavedPage> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back({wxString::Format("http://s/%d", i), wxString::Format("P%d", i)});
    return pages;
}

TEST(SavedTab, AddressesLoseTheirCredentialsOnly)
{
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"http://user:secret@host:800/a?b=c@d#e", "http://host:800/a?b=c@d#e"},
        {"http://user@host/", "http://host/"},
        {"https://a:b@c@host", "https://host"},
        {"http://host/path@here", "http://host/path@here"},
        {"http://host/?mail=a@b", "http://host/?mail=a@b"},
        {"http://host", "http://host"},
        {"about:blank", "about:blank"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutCredentials(c.given), c.kept) << c.given;
}

TEST(SavedTab, TitlesStayOneLineAndBrokenAddressesGo)
{
    const std::vector<SavedPage> pages = {
        {"http://s/a", "two\nlines\tand\rmore"},
        {"http://s/b\nc", "broken"},
        {"", "no address"},
        {"http://s/d", "D"},
    };
    const std::optional<SavedTab> tab = savedTabOf(pages, 2); // the address-less one is shown
    ASSERT_TRUE(tab);
    ASSERT_EQ(tab->pages.size(), 2u);
    EXPECT_EQ(tab->pages[0], (SavedPage{"http://s/a", "two lines and more"}));
    EXPECT_EQ(tab->pages[1], (SavedPage{"http://s/d", "D"}));
    EXPECT_EQ(tab->current, 0); // the nearest kept before it
    EXPECT_FALSE(savedTabOf({}, 0));
    EXPECT_FALSE(savedTabOf({{"", "x"}}, 0));
}

TEST(SavedTab, ALongHistoryKeepsTheWindowAroundTheShownPage)
{
    const struct {
        int count, current;
        int first, current_kept; // the first page kept, the shown page in what is kept
    } cases[] = {
        {10, 9, 0, 9},
        {200, 199, 150, 49},
        {200, 0, 0, 0},
        {200, 100, 75, 25},
        {200, 180, 150, 30},
        {200, 500, 150, 49}, // out of range: the last
    };
    for (const auto& c : cases) {
        const std::optional<SavedTab> tab = savedTabOf(pagesOf(c.count), c.current);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->pages.size(), std::min<size_t>(maxSavedPages, static_cast<size_t>(c.count)));
        EXPECT_EQ(tab->pages.front().address, wxString::Format("http://s/%d", c.first)) << c.count << " " << c.current;
        EXPECT_EQ(tab->current, c.current_kept) << c.count << " " << c.current;
    }
}

TEST(SavedTab, OnlyShowablePagesComeBackAndTheShownOneMovesBackFirst)
{
    SavedTab tab;
    tab.pages = {{"http://s/0", ""}, {"http://other/1", ""}, {"http://s/2", ""}, {"http://other/3", ""}};
    const auto ours = [](const wxString& address) { return address.StartsWith("http://s/"); };
    const struct {
        int current;
        int kept;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (const auto& c : cases) {
        tab.current = c.current;
        const std::optional<SavedTab> kept = showablePart(tab, ours);
        ASSERT_TRUE(kept);
        ASSERT_EQ(kept->pages.size(), 2u);
        EXPECT_EQ(kept->current, c.kept) << c.current;
    }
    // Only pages after the shown one: the first of them.
    tab.pages[0].address = "http://other/0";
    tab.current = 1;
    EXPECT_EQ(showablePart(tab, ours)->current, 0);
    EXPECT_EQ(showablePart(tab, ours)->pages.front().address, "http://s/2");
    EXPECT_FALSE(showablePart(tab, [](const wxString&) { return false; }));
}

TEST(ClosedTabs, NewestFirstAndTheOldestGoWhenFull)
{
    ClosedTabs closed(10);
    EXPECT_FALSE(closed.pop());
    for (int i = 0; i < 13; ++i)
        closed.push(*savedTabOf(pagesOf(i + 1), i));
    EXPECT_EQ(closed.size(), 10u);
    for (int i = 12; i >= 3; --i) {
        const std::optional<SavedTab> tab = closed.pop();
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->pages.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(tab->current, i);
    }
    EXPECT_TRUE(closed.empty());
    EXPECT_FALSE(closed.pop());
    EXPECT_GE(ClosedTabs::defaultCapacity, 10u);
}

} // namespace
} // namespace mgx
