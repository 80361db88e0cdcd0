#pragma once
// A web view's own history of main-frame pages: the engine's is out of reach
// through the toolkit's history items.

#include <wx/sharedptr.h>
#include <wx/string.h>
#include <wx/vector.h>
#include <wx/webview.h>

namespace mgx {

using HistoryItem = wxSharedPtr<wxWebViewHistoryItem>;

class NavigationHistory {
public:
    // A tab that goes on for a day keeps this many entries, as the engine's
    // own back and forward list does; the oldest go first.
    static constexpr size_t capacity = 100;

    // A main-frame page has loaded. Unless history is disabled, the load
    // came from the history or the page is the current entry's again, the
    // entries after the current one go and the page becomes the new current
    // entry, the oldest going beyond capacity. Either way the load is no longer
    // one from the history.
    void record(const wxString& url, const wxString& title);

    // The page shown at url got its title, which the engine tells after the
    // page has loaded: the current entry takes it when it is that page.
    void retitleCurrent(const wxString& url, const wxString& title);

    // A load of the entry at index starts: it becomes current at once.
    void startLoadFromHistory(int index);
    bool isLoadingFromHistory() const { return loadingFromHistory_; }

    bool canGoBack() const;
    bool canGoForward() const;
    // The entry before / after the current one; null when there is none.
    HistoryItem previous() const;
    HistoryItem next() const;

    // Index of the very item (not an equal one); wxNOT_FOUND when absent.
    int indexOf(const HistoryItem& item) const;

    wxVector<HistoryItem> backward() const; // oldest first
    wxVector<HistoryItem> forward() const;

    void clear();
    // A history brought back (a tab reopened): items, oldest first, with the
    // entry at position current. Its page is to load next, as a load from
    // the history, which adds no entry.
    void restore(const wxVector<HistoryItem>& items, int position);
    void enable(bool enable) { enabled_ = enable; }
    bool isEnabled() const { return enabled_; }

    const wxVector<HistoryItem>& items() const { return items_; }
    int position() const { return position_; }

private:
    wxVector<HistoryItem> items_;
    int position_ = -1;
    bool loadingFromHistory_ = false;
    bool enabled_ = true;
};

} // namespace mgx
