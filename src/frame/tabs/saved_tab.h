#pragma once
// A tab as it is kept to come back: the pages of its history, oldest first,
// with the one it shows. Only addresses and titles: what was typed into a
// page's fields and what a form sent stay with the page.

#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

namespace mgx {

struct SavedPage {
    wxString address;
    wxString title;

    bool operator==(const SavedPage& o) const { return address == o.address && title == o.title; }
};

struct SavedTab {
    std::vector<SavedPage> pages; // oldest first
    int current = 0;              // the page shown, an index of pages

    bool operator==(const SavedTab& o) const { return pages == o.pages && current == o.current; }
};

// The tabs of a window, in their order, and the selected one.
struct SavedTabs {
    std::vector<SavedTab> tabs;
    int selected = 0;

    bool operator==(const SavedTabs& o) const { return tabs == o.tabs && selected == o.selected; }
};

// The most pages of one tab's history that are kept: those nearest the
// shown one.
constexpr size_t maxSavedPages = 50;

// address without a user name or password before its host
// ("http://user:secret@host/" gives "http://host/").
wxString withoutCredentials(const wxString& address);

// The history of a view as it is kept: no credentials in the addresses, no
// line breaks or tabs in the titles, at most maxSavedPages around the shown
// page. Null when there is no page.
std::optional<SavedTab> savedTabOf(const std::vector<SavedPage>& pages, int current);

// Only the pages that mayShow allows, the shown one moved to the nearest page
// kept before it (else after it); null when none is left.
std::optional<SavedTab> showablePart(const SavedTab& tab, const std::function<bool(const wxString&)>& mayShow);

} // namespace mgx
