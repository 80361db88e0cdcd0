/*
 * Gathers what the command search offers, shows it in a modal dialog and carries out the choice.
 * The list is built anew at each show(), so it holds the tabs open at that moment. The choice goes
 * through the event loop to run(), which sends it to the dispatcher or selects a tab. Ribbon and
 * named commands are noted in recent_, whose keys the next show() hands to the dialog.
 */
#include "search_commands.h"

#include "command_dispatcher.h"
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
        // The search does not offer itself.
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

SearchCommands::SearchCommands(wxWindow& window, CommandDispatcher& dispatcher, wxAuiNotebook& notebook,
                               std::function<const std::vector<SearchEntry>&()> ribbonEntries)
    : window_(window), dispatcher_(dispatcher), notebook_(notebook), ribbonEntries_(std::move(ribbonEntries))
{
}

std::vector<SearchEntry> SearchCommands::entries() const
{
    // A copy: the additions below leave the list that ribbonEntries_ refers to as it is.
    std::vector<SearchEntry> entries = ribbonEntries_();
    for (SearchEntry& entry : namedSearchEntries())
        entries.push_back(std::move(entry));
    for (size_t i = 0; i < notebook_.GetPageCount(); ++i) {
        SearchEntry tab;
        tab.kind = SearchEntry::Kind::Tab;
        tab.label = notebook_.GetPageText(i);
        // The page's address identifies the tab, as an index would shift when an earlier tab
        // closes. run() compares it and never follows it.
        tab.tab = static_cast<long>(reinterpret_cast<std::intptr_t>(notebook_.GetPage(i)));
        entries.push_back(tab);
    }
    return entries;
}

void SearchCommands::show()
{
    CommandSearchDialog dialog(&window_, entries(), recent_.keys());
    if (dialog.ShowModal() != wxID_OK || !dialog.picked())
        return;
    // Copied, as the dialog that holds the pick is destroyed when this method returns, before
    // run() is called.
    const SearchEntry entry = *dialog.picked();
    // Run from the event loop: the dialog is gone by then.
    window_.CallAfter([this, entry] { run(entry); });
}

void SearchCommands::run(const SearchEntry& entry)
{
    switch (entry.kind) {
    case SearchEntry::Kind::Ribbon:
        recent_.ran(entry.recentKey());
        dispatcher_.dispatchCommand(entry.id);
        return;
    case SearchEntry::Kind::Command:
        recent_.ran(entry.recentKey());
        dispatcher_.runCommand(entry.name);
        return;
    case SearchEntry::Kind::Tab:
        // The tab may have been closed meanwhile.
        for (size_t i = 0; i < notebook_.GetPageCount(); ++i)
            if (reinterpret_cast<std::intptr_t>(notebook_.GetPage(i)) == entry.tab) {
                notebook_.SetSelection(i);
                return;
            }
        return;
    }
}

} // namespace mgx
