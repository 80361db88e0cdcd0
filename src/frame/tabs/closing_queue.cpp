#include "closing_queue.h"

#include <algorithm>

namespace mgx {

void ClosingQueue::closeTab(Tab tab)
{
    requests_.push_back({Goal::Tab, tab});
    advance();
}

void ClosingQueue::closeAllTabs()
{
    requests_.push_back({Goal::AllTabs, nullptr});
    advance();
}

void ClosingQueue::closeWindow()
{
    // Alt+F4 again while the pages are asked asks nothing more.
    if (working_ && goal_ == Goal::Window)
        return;
    for (const Request& request : requests_)
        if (request.goal == Goal::Window)
            return;
    requests_.push_back({Goal::Window, nullptr});
    advance();
}

void ClosingQueue::agreed(Tab tab)
{
    if (!tab)
        return;
    if (working_ && tab == asking_) {
        asking_ = nullptr;
        agreed_.push_back(tab);
    } else {
        forget(tab);
        owner_.closeTabs({tab});
    }
    advance();
}

void ClosingQueue::refused(Tab tab)
{
    if (!working_ || !tab || tab != asking_)
        return;
    // The user stays: this request ends, and what waited behind it was asked
    // for before the user saw the question.
    bool window = goal_ == Goal::Window;
    for (const Request& request : requests_)
        window = window || request.goal == Goal::Window;
    working_ = false;
    asking_ = nullptr;
    toAsk_.clear();
    agreed_.clear();
    requests_.clear();
    if (window)
        owner_.windowStays();
}

void ClosingQueue::advance()
{
    // Called again from inside the loop (an owner's call that answers at
    // once): the loop below goes on with what changed.
    if (advancing_)
        return;
    advancing_ = true;
    for (;;) {
        if (!working_) {
            if (requests_.empty())
                break;
            startNext();
        } else if (asking_) {
            break;
        } else if (toAsk_.empty()) {
            finish();
        } else {
            const Tab tab = toAsk_.front();
            toAsk_.pop_front();
            asking_ = tab;
            if (!owner_.ask(tab) && asking_ == tab) {
                asking_ = nullptr;
                agreed_.push_back(tab);
            }
        }
    }
    advancing_ = false;
}

void ClosingQueue::startNext()
{
    const Request request = requests_.front();
    requests_.pop_front();
    goal_ = request.goal;
    asking_ = nullptr;
    toAsk_.clear();
    agreed_.clear();
    const std::vector<Tab> tabs = owner_.allTabs();
    if (request.goal == Goal::Tab) {
        const Tab tab = request.tab ? request.tab : owner_.currentTab();
        // No tab, or one that went while the request waited.
        if (!tab || std::find(tabs.begin(), tabs.end(), tab) == tabs.end())
            return;
        toAsk_.push_back(tab);
    } else {
        toAsk_.assign(tabs.begin(), tabs.end());
    }
    working_ = true;
}

void ClosingQueue::finish()
{
    working_ = false;
    const std::vector<Tab> tabs = std::move(agreed_);
    agreed_.clear();
    if (goal_ == Goal::Window)
        owner_.closeWindow();
    else if (!tabs.empty())
        owner_.closeTabs(tabs);
}

void ClosingQueue::forget(Tab tab)
{
    if (asking_ == tab)
        asking_ = nullptr;
    toAsk_.erase(std::remove(toAsk_.begin(), toAsk_.end(), tab), toAsk_.end());
    agreed_.erase(std::remove(agreed_.begin(), agreed_.end(), tab), agreed_.end());
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                   [tab](const Request& r) { return r.goal == Goal::Tab && r.tab == tab; }),
                    requests_.end());
}

} // namespace mgx
