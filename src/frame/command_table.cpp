#include "command_table.h"

#include <wx/accel.h>
#include <wx/defs.h>

namespace mgx {

const std::vector<Shortcut>& keyboardShortcuts()
{
    static const std::vector<Shortcut> shortcuts = {
        {wxACCEL_CTRL, 'P', 2103, "PRINT"},
        {wxACCEL_CTRL, 'C', 2101, "COPY"},
        {wxACCEL_CTRL, 'X', 2100, "CUT"},
        {wxACCEL_CTRL, 'V', 2102, "PASTE"},
        {wxACCEL_NORMAL, WXK_F1, wxID_HELP, "HELP"},
        {wxACCEL_CTRL, 'W', 2105, "CLOSE_CURRENT_TAB"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'W', 2106, "CLOSE_ALL_TABS"},
        {wxACCEL_CTRL, 'N', 2104, "ADD_TAB"},
        {wxACCEL_CTRL, 'M', 2107, "SETUP"},
        {wxACCEL_CTRL, 'L', 2108, "CLEAN_CACHE"},
    };
    return shortcuts;
}

CommandKind commandKind(const wxString& command)
{
    if (command.empty())
        return CommandKind::Nothing;
    if (command[0] == '/')
        return CommandKind::Page;
    if (command[0] == '#')
        return CommandKind::Dialog;
    return CommandKind::Named;
}

} // namespace mgx
