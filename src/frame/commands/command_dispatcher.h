#pragma once
// What every control and shortcut of the main window does: the command map
// turns a control id into a page address ("/..."), a dialog address ("#...")
// or the name of a row of the command table (command_table.h), and running
// it acts on the command target.

#include <wx/string.h>

#include <unordered_map>

class wxWindow;

namespace mgx {

class CommandTarget;

class CommandDispatcher {
public:
    // Control id -> command name, page address or dialog address.
    using CommandMap = std::unordered_map<int, wxString>;

    explicit CommandDispatcher(CommandTarget& target);
    CommandDispatcher(const CommandDispatcher&) = delete;
    CommandDispatcher& operator=(const CommandDispatcher&) = delete;

    // Installs the keys of the command table as window's accelerators and
    // enters their commands.
    void installKeys(wxWindow& window);

    // Runs what the map holds for id.
    void dispatchCommand(int id);
    // Runs a command text: a page address, a dialog address or the name of a
    // row of the command table; an unknown name does nothing.
    void runCommand(const wxString& command);
    // A button of the page a tab shows when its server cannot be reached.
    // Only the commands such a page offers are run.
    void runPageCommand(const wxString& name);

    CommandMap& commandMap() { return commandMap_; }

private:
    CommandTarget& target_;
    CommandMap commandMap_;
};

} // namespace mgx
