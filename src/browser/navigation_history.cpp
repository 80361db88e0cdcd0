/*
 * Keeps the visited pages in a list, oldest first, with the index of the current one.
 * startLoadFromHistory and restore raise a flag that lets the next record pass without changing
 * the list; record lowers it again. Until that record comes, retitleCurrent changes nothing
 * either.
 */
#include "navigation_history.h"

#include <algorithm>

namespace mgx {

void NavigationHistory::record(const wxString& url, const wxString& title)
{
    // The page shown loaded again (a reload, a link to itself) is the same entry.
    const bool same =
        position_ >= 0 && position_ < static_cast<int>(items_.size()) && items_[position_]->GetUrl() == url;
    if (enabled_ && !loadingFromHistory_ && !same) {
        // With five entries and position_ 1, entries 2 to 4 go and the new page becomes entry 2.
        // At position_ -1 the whole list goes.
        items_.erase(items_.begin() + (position_ + 1), items_.end());
        items_.push_back(HistoryItem(new wxWebViewHistoryItem(url, title)));
        // Dropping from the front shifts the indexes, so position_ is set only afterwards: of 101
        // entries one goes, and the new page sits at 99.
        if (items_.size() > capacity)
            items_.erase(items_.begin(), items_.begin() + static_cast<long>(items_.size() - capacity));
        position_ = static_cast<int>(items_.size()) - 1;
    }
    loadingFromHistory_ = false;
}

void NavigationHistory::retitleCurrent(const wxString& url, const wxString& title)
{
    if (position_ < 0 || position_ >= static_cast<int>(items_.size()) || loadingFromHistory_)
        return;
    HistoryItem& item = items_[position_];
    // The entry becomes a new object, so indexOf no longer finds an item handed out before the
    // title changed.
    if (item->GetUrl() == url && item->GetTitle() != title)
        item = HistoryItem(new wxWebViewHistoryItem(url, title));
}

void NavigationHistory::startLoadFromHistory(int index)
{
    loadingFromHistory_ = true;
    position_ = index;
}

bool NavigationHistory::canGoBack() const
{
    return enabled_ && position_ > 0;
}

bool NavigationHistory::canGoForward() const
{
    // On an empty list with position_ -1 both sides are -1, so the answer is false.
    return enabled_ && position_ != static_cast<int>(items_.size()) - 1;
}

HistoryItem NavigationHistory::previous() const
{
    return position_ > 0 ? items_[position_ - 1] : HistoryItem();
}

HistoryItem NavigationHistory::next() const
{
    return position_ + 1 < static_cast<int>(items_.size()) ? items_[position_ + 1] : HistoryItem();
}

int NavigationHistory::indexOf(const HistoryItem& item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item.get())
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

wxVector<HistoryItem> NavigationHistory::backward() const
{
    wxVector<HistoryItem> out;
    for (int i = 0; i < position_ && i < static_cast<int>(items_.size()); ++i)
        out.push_back(items_[i]);
    return out;
}

wxVector<HistoryItem> NavigationHistory::forward() const
{
    wxVector<HistoryItem> out;
    for (int i = position_ + 1; i < static_cast<int>(items_.size()); ++i)
        out.push_back(items_[i]);
    return out;
}

void NavigationHistory::restore(const wxVector<HistoryItem>& items, int position)
{
    items_ = items;
    // A position beyond either end moves to the nearest entry: 7 with three items becomes 2.
    position_ = items_.empty() ? -1 : std::clamp(position, 0, static_cast<int>(items_.size()) - 1);
    // An empty history has no page to load, so the next page must be recorded as usual.
    loadingFromHistory_ = !items_.empty();
}

void NavigationHistory::clear()
{
    items_.clear();
    position_ = -1;
}

} // namespace mgx
