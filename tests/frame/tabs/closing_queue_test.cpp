// Closing asks first: what is asked, in which order, and what closes, for
// each way of closing and each answer. The tabs are letters; a capital
// letter's page has something to ask (its answer comes later), a small one's
// agrees at once. The selected tab is the last one.
#include "closing_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace mgx {
namespace {

class Notebook : public ClosingQueue::Owner {
public:
    explicit Notebook(const std::string& letters)
    {
        for (char c : letters)
            tabs.push_back(c);
    }

    static ClosingQueue::Tab key(char letter)
    {
        return reinterpret_cast<ClosingQueue::Tab>(static_cast<intptr_t>(letter));
    }
    static char letter(ClosingQueue::Tab tab) { return static_cast<char>(reinterpret_cast<intptr_t>(tab)); }

    ClosingQueue::Tab currentTab() const override { return tabs.empty() ? nullptr : key(tabs.back()); }
    std::vector<ClosingQueue::Tab> allTabs() const override
    {
        std::vector<ClosingQueue::Tab> all;
        for (char c : tabs)
            all.push_back(key(c));
        return all;
    }
    bool ask(ClosingQueue::Tab tab) override
    {
        log += std::string(log.empty() ? "" : ", ") + "ask " + letter(tab);
        return std::isupper(static_cast<unsigned char>(letter(tab))) != 0;
    }
    void closeTabs(const std::vector<ClosingQueue::Tab>& closed) override
    {
        log += std::string(log.empty() ? "" : ", ") + "close ";
        for (ClosingQueue::Tab tab : closed) {
            log += letter(tab);
            tabs.erase(std::remove(tabs.begin(), tabs.end(), letter(tab)), tabs.end());
        }
    }
    void closeWindow() override { log += std::string(log.empty() ? "" : ", ") + "window"; }
    void windowStays() override { log += std::string(log.empty() ? "" : ", ") + "window stays"; }

    std::string tabs;
    std::string log;
};

// One step: a request ("ctrl+w", "all", "window", "button X" for a tab's
// close button) or a page's answer ("agree X", "stay X").
void run(ClosingQueue& queue, const std::string& step)
{
    const char tab = step.back();
    if (step == "ctrl+w")
        queue.closeTab(nullptr);
    else if (step == "all")
        queue.closeAllTabs();
    else if (step == "window")
        queue.closeWindow();
    else if (step.rfind("button ", 0) == 0)
        queue.closeTab(Notebook::key(tab));
    else if (step.rfind("agree ", 0) == 0)
        queue.agreed(Notebook::key(tab));
    else if (step.rfind("stay ", 0) == 0)
        queue.refused(Notebook::key(tab));
    else
        FAIL() << "unknown step " << step;
}

TEST(ClosingQueue, AsksInTurnAndClosesOnlyWhatAgreed)
{
    const struct {
        const char* what;
        const char* tabs;
        std::vector<std::string> steps;
        const char* log;  // what was asked and closed, in order
        const char* left; // the tabs left
        bool idle;        // nothing more awaited
    } cases[] = {
        {"a page with nothing to ask closes at once", "ab", {"ctrl+w"}, "ask b, close b", "a", true},
        {"a page with something to ask closes when it agrees", "aB", {"ctrl+w"}, "ask B", "aB", false},
        {"... and closes when it agrees", "aB", {"ctrl+w", "agree B"}, "ask B, close B", "a", true},
        {"the user stays: nothing closes", "aB", {"ctrl+w", "stay B"}, "ask B", "aB", true},
        // Two Ctrl+W in a row: the second is for the tab selected once the
        // first has closed, and is asked only then.
        {"two Ctrl+W close two tabs, in turn", "aBC", {"ctrl+w", "ctrl+w", "agree C"}, "ask C, close C, ask B", "aB",
         false},
        {"a stay drops what waited behind it", "aBC", {"ctrl+w", "ctrl+w", "stay C"}, "ask C", "aBC", true},
        {"no tab: nothing to close", "", {"ctrl+w", "all"}, "", "", true},
        {"a tab's close button asks that tab", "aBc", {"button B", "agree B"}, "ask B, close B", "ac", true},
        {"a request for a tab that went meanwhile is dropped", "acB", {"ctrl+w", "button c", "agree c", "agree B"},
         "ask B, close c, close B", "a", true},
        // Close all and the window: every page asked in turn, nothing closed
        // before all have agreed.
        {"all tabs: asked one after the other", "aBC", {"all"}, "ask a, ask B", "aBC", false},
        {"all tabs: closed together once all agreed", "aBC", {"all", "agree B", "agree C"},
         "ask a, ask B, ask C, close aBC", "", true},
        {"all tabs: one stays, none closes, the rest is not asked", "aBC", {"all", "stay B"}, "ask a, ask B", "aBC",
         true},
        {"the window: closed once all agreed", "aB", {"window", "agree B"}, "ask a, ask B, window", "aB", true},
        {"the window: one stays, nothing closes", "AB", {"window", "agree A", "stay B"}, "ask A, ask B, window stays",
         "AB", true},
        {"a stay ahead of the window's close keeps the window", "aB", {"ctrl+w", "window", "stay B"},
         "ask B, window stays", "aB", true},
        {"the window, no page to ask: at once", "ab", {"window"}, "ask a, ask b, window", "ab", true},
        {"the window without tabs: at once", "", {"window"}, "window", "", true},
        {"Alt+F4 again while asked asks nothing more", "aB", {"window", "window", "agree B"}, "ask a, ask B, window",
         "aB", true},
        {"asked again after the user stayed", "aB", {"window", "stay B", "window"},
         "ask a, ask B, window stays, ask a, ask B", "aB", false},
        // A page that closes itself (window.close(), having asked its own
        // question) goes at once, and is not asked again.
        {"a page closing itself goes at once", "aBC", {"agree B"}, "close B", "aC", true},
        {"... also while the others are asked", "ABC", {"all", "agree C", "agree A"}, "ask A, close C, ask B", "AB",
         false},
        {"answers of pages not asked change nothing", "aB", {"stay B", "ctrl+w", "stay a"}, "ask B", "aB", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Notebook notebook(c.tabs);
        ClosingQueue queue(notebook);
        for (const std::string& step : c.steps)
            run(queue, step);
        EXPECT_EQ(notebook.log, c.log);
        EXPECT_EQ(notebook.tabs, c.left);
        EXPECT_EQ(queue.idle(), c.idle);
    }
}

} // namespace
} // namespace mgx
