#pragma once
// The built-in commands: keyboard shortcuts with their control ids, and what
// a command text asks for.

#include <wx/string.h>

#include <vector>

namespace mgx {

struct Shortcut {
    int flags;   // wxACCEL_* modifiers
    int keyCode; // upper-case letter or WXK_*
    int id;      // control id the shortcut sends
    const char* command;
};

// In the order they are installed.
const std::vector<Shortcut>& keyboardShortcuts();

enum class CommandKind { Nothing, Page, Dialog, Named };

// A text beginning with "/" is a page address and one beginning with "#" a
// dialog address, whatever follows; any other non-empty text is a name.
CommandKind commandKind(const wxString& command);

} // namespace mgx
