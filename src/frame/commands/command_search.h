#pragma once
// The command search (Ctrl+K) without its window: what it offers (the
// ribbon's commands with their page and panel, the named commands, the open
// tabs), how typed text picks and orders them, and the commands run lately.

#include "ribbon_model.h"

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace mgx {

// The named command that opens the search (Ctrl+K); the search does not
// offer it.
constexpr const char* searchCommandName = "COMMAND_SEARCH";

struct SearchEntry {
    enum class Kind { Ribbon, Command, Tab };
    Kind kind = Kind::Ribbon;
    wxString label; // as shown, in the chosen language
    wxString page;  // ribbon: the page and panel it is on
    wxString panel;
    int id = 0;      // ribbon: the control id it runs
    wxString name;   // a named command's name
    long tab = 0;    // a tab: its window

    // "Page › Panel" for a ribbon command, what kind of entry it is for the others.
    wxString place() const;
    // As a screen reader says it: the label, then where it is ("Factures,
    // Gestion commerciale, Ventes"), with no signs that would be read aloud.
    wxString spoken() const;
    // What the recently run commands remember of it: the same command keeps
    // it when a description is applied again (its id changes).
    wxString recentKey() const;
};

// The commands of the ribbon's pages, in reading order, translated: every
// shown button and drop-down button that runs something, and every panel's
// dialog corner.
std::vector<SearchEntry> ribbonSearchEntries(const std::vector<RibbonPageModel>& pages);

// text in lower case, without accents or other marks (Arabic vowel signs
// too) and without the Arabic stretching character: what typed text is
// compared in.
wxString foldForSearch(const wxString& text);

// The entries that match query, best first, by index. Every word of the
// query must be found in the label, the page or the panel; labels that begin
// with the query come first, then labels whose words begin with the query's
// words, then labels holding them, then the rest, each group in the order
// given. An empty query gives every entry: those run lately first (recent,
// the most recent first), then the others in order.
std::vector<size_t> searchEntries(const std::vector<SearchEntry>& entries, const wxString& query,
                                  const std::vector<wxString>& recent);

// What a screen reader is told once typing stops: how many entries match,
// and the one chosen (the first), as it is spoken.
wxString matchesSpoken(size_t count, const SearchEntry* chosen);

// The keys of the commands run from the search, the most recent first.
class RecentCommands {
public:
    static constexpr size_t kept = 20;

    void ran(const wxString& key);
    const std::vector<wxString>& keys() const { return keys_; }

private:
    std::vector<wxString> keys_;
};

} // namespace mgx
