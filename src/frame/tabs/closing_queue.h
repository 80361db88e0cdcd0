#pragma once
// Closing asks first. A tab goes only once its page agrees; "close all tabs"
// and closing the window ask every tab, one after the other, and close only
// once each has agreed: the first page whose user stays ends the request,
// and nothing closes. Requests are worked through in the order they came,
// one page asked at a time (two quick Ctrl+W close two tabs, each asked in
// turn); a stay drops the requests that waited behind it as well.
//
// No window here: the tabs, the asking and the closing are the owner's, and
// a tab is known by an opaque key (its page window, for the owner).

#include <deque>
#include <vector>

namespace mgx {

class ClosingQueue {
public:
    using Tab = const void*;

    class Owner {
    public:
        virtual ~Owner() = default;
        // The selected tab; null when there is none.
        virtual Tab currentTab() const = 0;
        // Every tab, in the notebook's order.
        virtual std::vector<Tab> allTabs() const = 0;
        // Asks the tab's page: true when the answer comes later (agreed or
        // refused), false when there is nothing to ask (it agrees now).
        virtual bool ask(Tab tab) = 0;
        virtual void closeTabs(const std::vector<Tab>& tabs) = 0;
        virtual void closeWindow() = 0;
        // A stay ended, or dropped, a window close: the window stays.
        virtual void windowStays() = 0;
    };

    explicit ClosingQueue(Owner& owner) : owner_(owner) {}
    ClosingQueue(const ClosingQueue&) = delete;
    ClosingQueue& operator=(const ClosingQueue&) = delete;

    // tab: null for the tab selected when the request's turn comes.
    void closeTab(Tab tab);
    void closeAllTabs();
    // Once for as long as a window close is under way or waiting.
    void closeWindow();

    // The page's answers. A page that agrees without being asked (it called
    // window.close()) has its tab closed, and is not asked again.
    void agreed(Tab tab);
    void refused(Tab tab);

    // The tab whose answer is awaited; null when none.
    Tab asking() const { return asking_; }
    bool idle() const { return !working_ && requests_.empty(); }

private:
    enum class Goal { Tab, AllTabs, Window };
    struct Request {
        Goal goal;
        Tab tab; // for Goal::Tab; null: the current one
    };

    void advance();
    void startNext();
    void finish();
    void forget(Tab tab);

    Owner& owner_;
    std::deque<Request> requests_; // waiting their turn
    bool working_ = false;         // a request is being worked on:
    Goal goal_ = Goal::Tab;
    std::deque<Tab> toAsk_;        // its tabs not asked yet
    std::vector<Tab> agreed_;      // those that agreed
    Tab asking_ = nullptr;         // the one whose answer is awaited
    bool advancing_ = false;
};

} // namespace mgx
