#pragma once
// The named commands, one row each: the name a ribbon button's "sid" gives,
// the label shown for it (a French source text, through translate), the keys
// that run it with their control id, and what it does. The dispatcher, the
// keyboard, the key tips and the command search all read this one table: a
// new command is one row of command_table.cpp.

#include <wx/string.h>

class wxWindow;

#include <vector>

namespace mgx {

class CommandTarget;

struct KeyStroke {
    int flags;   // wxACCEL_* modifiers
    int keyCode; // upper-case letter, character or WXK_*
};

struct NamedCommand {
    const char* name;
    const char* label; // French source text
    int id;            // the control id its keys send; 0 when it has none
    std::vector<KeyStroke> keys;
    void (*run)(CommandTarget& target);
};

// Commands with keys first, in the order their keys are installed.
const std::vector<NamedCommand>& namedCommands();

// The row of a name, compared exactly; null for an unknown name.
const NamedCommand* namedCommand(const wxString& name);

// The command's label in the current language.
wxString commandLabel(const NamedCommand& command);

struct Shortcut {
    int flags;   // wxACCEL_* modifiers
    int keyCode; // upper-case letter, character or WXK_*
    int id;      // control id the shortcut sends
    const char* command;
};

// Every key of namedCommands(), in order. Keys that do the same share an id.
const std::vector<Shortcut>& keyboardShortcuts();

// The command a key sends, null for a key that is no shortcut.
const char* shortcutCommand(int flags, int keyCode);

// Sends the menu event of the shortcut or find key (flags, keyCode) to
// window, as the window's accelerators do; false for any other key.
bool sendShortcut(wxWindow& window, int flags, int keyCode);

// F3 and Shift+F3 search again from the find bar: the frame handles their
// ids itself, they are no command of commandMap.
constexpr int findNextId = 2119;
constexpr int findPreviousId = 2120;
struct FindKey {
    int flags;
    int keyCode;
    int id;
};
const std::vector<FindKey>& findKeys();

enum class CommandKind { Nothing, Page, Dialog, Named };

// A text beginning with "/" is a page address and one beginning with "#" a
// dialog address, whatever follows; any other non-empty text is a name.
CommandKind commandKind(const wxString& command);

} // namespace mgx
