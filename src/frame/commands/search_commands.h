#pragma once
// The command search of the window (Ctrl+K): every command of the window in
// one list that typing filters, the ribbon's commands, the named commands
// and the open tabs. The entry picked runs after the search has closed, as
// if its control had been used: the keyboard focus is back in the window by
// then.

#include "command_search.h"

#include <functional>
#include <vector>

class wxAuiNotebook;
class wxWindow;

namespace mgx {

class CommandDispatcher;

class SearchCommands {
public:
    // ribbonEntries: the commands of the ribbon's current description.
    SearchCommands(wxWindow& window, CommandDispatcher& dispatcher, wxAuiNotebook& notebook,
                   std::function<const std::vector<SearchEntry>&()> ribbonEntries);

    // Shows the search over the window.
    void show();
    // What it offers: the ribbon's commands, the named commands, the tabs.
    std::vector<SearchEntry> entries() const;
    void run(const SearchEntry& entry);
    const RecentCommands& recent() const { return recent_; }

private:
    wxWindow& window_;
    CommandDispatcher& dispatcher_;
    wxAuiNotebook& notebook_;
    std::function<const std::vector<SearchEntry>&()> ribbonEntries_;
    RecentCommands recent_;
};

} // namespace mgx
