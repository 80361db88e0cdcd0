#include "returning_tabs.h"

#include "globals.h"
#include "origins.h"
#include "tab_caption.h"
#include "tab_session_file.h"
#include "tabs_host.h"
#include "webview_chromium3.h"

#include <wx/aui/auibook.h>
#include <wx/log.h>
#include <wx/webview.h>

#include <cstdio>

namespace mgx {

namespace {

std::optional<SavedTab> savedTabOfPage(wxWindow* page)
{
    const auto* view = wxDynamicCast(page, wxWebViewChromium);
    if (!view)
        return std::nullopt;
    const NavigationHistory& history = view->history();
    std::vector<SavedPage> pages;
    for (const HistoryItem& item : history.items())
        pages.push_back({item->GetUrl(), item->GetTitle()});
    int current = history.position();
    // A pop-up's pages are recorded by the view that opened it.
    if (pages.empty()) {
        const wxString address = view->GetCurrentURL();
        if (!address.empty())
            pages.push_back({address, view->GetCurrentTitle()});
        current = 0;
    }
    return savedTabOf(pages, current);
}

bool mayShow(const wxString& address)
{
    return trustedOrigins.mayShow(address);
}

} // namespace

ReturningTabs::ReturningTabs(wxAuiNotebook& notebook, TabsHost& host) : notebook_(notebook), host_(host) {}

void ReturningTabs::pageGoing(wxWindow* page)
{
    if (std::optional<SavedTab> tab = savedTabOfPage(page))
        closed_.push(std::move(*tab));
}

bool ReturningTabs::reopenClosedTab()
{
    while (std::optional<SavedTab> tab = closed_.pop()) {
        const std::optional<SavedTab> showable = showablePart(*tab, mayShow);
        if (showable && openTab(*showable, true)) {
            host_.tabAdded();
            return true;
        }
    }
    return false;
}

bool ReturningTabs::restore(const SavedTabs& tabs)
{
    const size_t before = notebook_.GetPageCount();
    int selected = wxNOT_FOUND;
    for (size_t i = 0; i < tabs.tabs.size(); ++i) {
        const std::optional<SavedTab> showable = showablePart(tabs.tabs[i], mayShow);
        if (!showable || !openTab(*showable, false))
            continue;
        // The selected tab, or the one nearest before it when it cannot come.
        if (static_cast<int>(i) <= tabs.selected || selected == wxNOT_FOUND)
            selected = static_cast<int>(notebook_.GetPageCount()) - 1;
    }
    if (notebook_.GetPageCount() == before)
        return false;
    notebook_.SetSelection(static_cast<size_t>(selected));
    host_.tabAdded();
    return true;
}

bool ReturningTabs::openTab(const SavedTab& tab, bool select)
{
    const SavedPage& shown = tab.pages[static_cast<size_t>(tab.current)];
    wxWebView* view = wxWebView::New(&notebook_, wxID_ANY, shown.address, wxDefaultPosition,
                                     notebook_.GetClientSize(), wxWebViewBackendChromium, wxBORDER_NONE, "wxWebView");
    if (!view)
        return false;
    if (auto* chromium = wxDynamicCast(view, wxWebViewChromium)) {
        wxVector<HistoryItem> items;
        for (const SavedPage& page : tab.pages)
            items.push_back(HistoryItem(new wxWebViewHistoryItem(page.address, page.title)));
        NavigationHistory history;
        history.restore(items, tab.current);
        chromium->restoreHistory(history);
    }
    notebook_.AddPage(view, shown.title.empty() ? appName : tabCaption(shown.title, appName), select);
    return true;
}

SavedTabs ReturningTabs::current() const
{
    SavedTabs tabs;
    const int selection = notebook_.GetSelection();
    for (size_t i = 0; i < notebook_.GetPageCount(); ++i) {
        std::optional<SavedTab> tab = savedTabOfPage(notebook_.GetPage(i));
        if (!tab)
            continue;
        if (static_cast<int>(i) == selection)
            tabs.selected = static_cast<int>(tabs.tabs.size());
        tabs.tabs.push_back(std::move(*tab));
    }
    return tabs;
}

void ReturningTabs::keepIn(const wxString& path)
{
    path_ = path;
    write();
}

void ReturningTabs::changed()
{
    if (path_.empty() || ended_ || writePending_)
        return;
    writePending_ = true;
    notebook_.CallAfter([this] {
        writePending_ = false;
        write();
    });
}

void ReturningTabs::endNormally()
{
    ended_ = true;
    if (!path_.empty())
        removeTabSession(path_);
}

void ReturningTabs::write()
{
    if (path_.empty() || ended_)
        return;
    if (!writeTabSession(path_, current()) && !writeFailureTold_) {
        writeFailureTold_ = true;
        std::fprintf(stderr, "mgx: the tabs cannot be kept in %s\n", static_cast<const char*>(path_.utf8_str()));
    }
}

std::optional<SavedTabs> unfinishedRunTabs(const wxString& path)
{
    const TabSessionReading reading = readTabSession(path);
    if (reading.found == TabSessionReading::Found::Damaged) {
        wxLogError(L"E4630 Onglets de la derni\u00e8re session illisibles, fichier mis de c\u00f4t\u00e9 : %s",
                   reading.setAsideAs.empty() ? path : reading.setAsideAs);
        return std::nullopt;
    }
    if (reading.found != TabSessionReading::Found::Tabs)
        return std::nullopt;
    SavedTabs kept;
    for (size_t i = 0; i < reading.tabs.tabs.size(); ++i) {
        const std::optional<SavedTab> tab = showablePart(reading.tabs.tabs[i], mayShow);
        if (!tab)
            continue;
        if (static_cast<int>(i) <= reading.tabs.selected || kept.tabs.empty())
            kept.selected = static_cast<int>(kept.tabs.size());
        kept.tabs.push_back(*tab);
    }
    if (kept.tabs.empty())
        return std::nullopt;
    return kept;
}

} // namespace mgx
