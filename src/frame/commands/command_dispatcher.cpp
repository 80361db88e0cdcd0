#include "command_dispatcher.h"

#include "command_table.h"
#include "command_target.h"
#include "commands_servers.h"
#include "globals.h"
#include "reconnection.h"
#include "shell_log.h"
#include "translations.h"

#include <wx/accel.h>
#include <wx/window.h>

#include <vector>

namespace mgx {

CommandDispatcher::CommandDispatcher(CommandTarget& target) : target_(target) {}

void CommandDispatcher::installKeys(wxWindow& window)
{
    std::vector<wxAcceleratorEntry> entries;
    for (const Shortcut& shortcut : keyboardShortcuts()) {
        entries.emplace_back(shortcut.flags, shortcut.keyCode, shortcut.id);
        commandMap_[shortcut.id] = shortcut.command;
    }
    for (const FindKey& key : findKeys())
        entries.emplace_back(key.flags, key.keyCode, key.id);
    window.SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CommandDispatcher::dispatchCommand(int id)
{
    // Looked up, not indexed: ids of replaced descriptions would come back as empty entries.
    const auto entry = commandMap_.find(id);
    if (entry != commandMap_.end())
        runCommand(entry->second);
}

void CommandDispatcher::runCommand(const wxString& command)
{
    switch (commandKind(command)) {
    case CommandKind::Nothing:
        return;
    case CommandKind::Page:
        target_.openPage(command);
        return;
    case CommandKind::Dialog:
        target_.openDialog(command);
        return;
    case CommandKind::Named:
        // Any other name does nothing.
        if (const NamedCommand* named = namedCommand(command))
            named->run(target_);
        return;
    }
}

void CommandDispatcher::runPageCommand(const wxString& name)
{
    if (name != startServersCommandName || !serverMode)
        return;
    // Its message is shown once the tabs have been told, titled as the ribbon's.
    MessagesAbout about(translate(L"Démarrer les serveurs"));
    startServersCommand();
    // The tabs waiting for the server need not wait for their next attempt.
    Reconnection::instance().retryAll();
}

} // namespace mgx
