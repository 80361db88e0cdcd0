#include "closed_tabs.h"

namespace mgx {

void ClosedTabs::push(SavedTab tab)
{
    if (capacity_ == 0)
        return;
    if (tabs_.size() == capacity_)
        tabs_.pop_front();
    tabs_.push_back(std::move(tab));
}

std::optional<SavedTab> ClosedTabs::pop()
{
    if (tabs_.empty())
        return std::nullopt;
    SavedTab tab = std::move(tabs_.back());
    tabs_.pop_back();
    return tab;
}

} // namespace mgx
