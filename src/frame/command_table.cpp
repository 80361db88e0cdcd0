/*
 * Keeps the built-in keys as two fixed tables, built on first use and handed out by reference. A
 * key is looked up by a linear scan of the shortcut table, which yields a command text. Sorting
 * such a text looks at its first character only, and the index arithmetic for going round a row of
 * places stands on its own, sharing no state with the tables.
 */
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
        // The keys of every browser. Several keys may send one id.
        {wxACCEL_NORMAL, WXK_F5, 2109, "RELOAD"},
        {wxACCEL_CTRL, 'R', 2109, "RELOAD"},
        {wxACCEL_CTRL, WXK_F5, 2110, "RELOAD_NOCACHE"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'R', 2110, "RELOAD_NOCACHE"},
        {wxACCEL_ALT, WXK_LEFT, 2111, "BACK"},
        {wxACCEL_ALT, WXK_RIGHT, 2112, "FORWARD"},
        {wxACCEL_CTRL, 'F', 2113, "FIND"},
        // "+" is typed with Shift on most layouts, "=" is the same key unshifted;
        // with Ctrl the toolkit names such a key by its unshifted character.
        {wxACCEL_CTRL, '+', 2114, "ZOOM_IN"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '+', 2114, "ZOOM_IN"},
        {wxACCEL_CTRL, '=', 2114, "ZOOM_IN"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '=', 2114, "ZOOM_IN"},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, 2114, "ZOOM_IN"},
        {wxACCEL_CTRL, '-', 2115, "ZOOM_OUT"},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, 2115, "ZOOM_OUT"},
        {wxACCEL_CTRL, '0', 2116, "ZOOM_RESET"},
        {wxACCEL_CTRL, WXK_NUMPAD0, 2116, "ZOOM_RESET"},
        {wxACCEL_CTRL, WXK_TAB, 2117, "NEXT_TAB"},
        {wxACCEL_CTRL, WXK_PAGEDOWN, 2117, "NEXT_TAB"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB, 2118, "PREVIOUS_TAB"},
        {wxACCEL_CTRL, WXK_PAGEUP, 2118, "PREVIOUS_TAB"},
    };
    return shortcuts;
}

const std::vector<FindKey>& findKeys()
{
    static const std::vector<FindKey> keys = {
        {wxACCEL_NORMAL, WXK_F3, findNextId},
        {wxACCEL_SHIFT, WXK_F3, findPreviousId},
    };
    return keys;
}

const char* shortcutCommand(int flags, int keyCode)
{
    // Flags are compared whole, not bit by bit: Ctrl+Shift+W does not stop at the Ctrl+W row and
    // gives CLOSE_ALL_TABS.
    for (const Shortcut& shortcut : keyboardShortcuts())
        if (shortcut.flags == flags && shortcut.keyCode == keyCode)
            return shortcut.command;
    return nullptr;
}

CommandKind commandKind(const wxString& command)
{
    // Tested first, because the lines below read command[0], which an empty text does not have.
    if (command.empty())
        return CommandKind::Nothing;
    if (command[0] == '/')
        return CommandKind::Page;
    if (command[0] == '#')
        return CommandKind::Dialog;
    return CommandKind::Named;
}

int wrappedIndex(int index, int count, int step)
{
    if (count <= 0)
        return -1;
    // In C++ the remainder takes the sign of the dividend, so stepping back from the start gives a
    // negative value that needs count added. With count 3, index 0 and step -1 give -1, then 2;
    // index 2 and step 1 give 0.
    const int next = (index + step) % count;
    return next < 0 ? next + count : next;
}

} // namespace mgx
