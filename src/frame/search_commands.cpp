// LogicFrame's command search: every command of the window in one list that
// typing filters. The entry picked runs after the search has closed, as if
// its control had been used: the keyboard focus is back in the window by then.
#include "logic_frame.h"

#include "command_search_dialog.h"
#include "command_table.h"

#include <wx/aui/auibook.h>

#include <cstdint>

namespace mgx {

namespace {

// The named commands that do something, by their labels in the chosen language.
std::vector<SearchEntry> namedSearchEntries()
{
    std::vector<SearchEntry> entries;
    for (const NamedCommand& command : namedCommands()) {
        if (wxString(command.name) == searchCommandName)
            continue;
        SearchEntry entry;
        entry.kind = SearchEntry::Kind::Command;
        entry.label = commandLabel(command);
        entry.name = command.name;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

std::vector<SearchEntry> LogicFrame::commandSearchEntries() const
{
    std::vector<SearchEntry> entries = ribbonSearch;
    for (SearchEntry& entry : namedSearchEntries())
        entries.push_back(std::move(entry));
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        SearchEntry tab;
        tab.kind = SearchEntry::Kind::Tab;
        tab.label = notebook->GetPageText(i);
        tab.tab = static_cast<long>(reinterpret_cast<std::intptr_t>(notebook->GetPage(i)));
        entries.push_back(tab);
    }
    return entries;
}

void LogicFrame::showCommandSearch()
{
    CommandSearchDialog dialog(this, commandSearchEntries(), recentCommands.keys());
    if (dialog.ShowModal() != wxID_OK || !dialog.picked())
        return;
    const SearchEntry entry = *dialog.picked();
    // Run from the event loop: the dialog is gone by then.
    CallAfter([this, entry] { runSearchEntry(entry); });
}

void LogicFrame::runSearchEntry(const SearchEntry& entry)
{
    switch (entry.kind) {
    case SearchEntry::Kind::Ribbon:
        recentCommands.ran(entry.recentKey());
        dispatchCommand(entry.id);
        return;
    case SearchEntry::Kind::Command:
        recentCommands.ran(entry.recentKey());
        runCommand(entry.name);
        return;
    case SearchEntry::Kind::Tab:
        // The tab may have been closed meanwhile.
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            if (reinterpret_cast<std::intptr_t>(notebook->GetPage(i)) == entry.tab) {
                notebook->SetSelection(i);
                return;
            }
        return;
    }
}

} // namespace mgx
