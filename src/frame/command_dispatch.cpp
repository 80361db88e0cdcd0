// What every control and shortcut of the main window does: commandMap turns
// a control id into a page address ("/..."), a dialog address ("#...") or
// the name of a row of the command table (command_table.cpp).
#include "logic_frame.h"

#include "command_table.h"
#include "commands_servers.h"
#include "globals.h"
#include "reconnection.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/platinfo.h>
#include <wx/utils.h>
#include <wx/versioninfo.h>

#include <vector>

namespace mgx {

void LogicFrame::installCommandTable()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const Shortcut& shortcut : keyboardShortcuts()) {
        entries.emplace_back(shortcut.flags, shortcut.keyCode, shortcut.id);
        (*commandMap)[shortcut.id] = shortcut.command;
    }
    for (const FindKey& key : findKeys())
        entries.emplace_back(key.flags, key.keyCode, key.id);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void LogicFrame::dispatchCommand(int id)
{
    // Looked up, not indexed: ids of replaced descriptions would come back as empty entries.
    const auto entry = commandMap->find(id);
    if (entry != commandMap->end())
        runCommand(entry->second);
}

void LogicFrame::runCommand(const wxString& command)
{
    switch (commandKind(command)) {
    case CommandKind::Nothing:
        return;
    case CommandKind::Page:
        openPage(command);
        return;
    case CommandKind::Dialog:
        openDialog(command);
        return;
    case CommandKind::Named:
        // Any other name does nothing.
        if (const NamedCommand* named = namedCommand(command))
            named->run(*this);
        return;
    }
}

// A button of the page a tab shows when its server cannot be reached. Only
// the commands such a page offers are run.
void LogicFrame::onPageCommand(wxCommandEvent& event)
{
    if (event.GetString() != startServersCommandName || !serverMode)
        return;
    startServersCommand();
    // The tabs waiting for the server need not wait for their next attempt.
    Reconnection::instance().retryAll();
}

void LogicFrame::onAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString message = wxGetLibraryVersionInfo().GetVersionString() + "-" +
                             wxPlatformInfo::Get().GetOperatingSystemIdName() + "-Unicode build";
    wxMessageBox(message, wxGetTranslation("Welcome to..."), wxOK | wxCENTRE, nullptr);
}

} // namespace mgx
