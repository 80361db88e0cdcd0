#pragma once
// The built-in commands: keyboard shortcuts with their control ids, and what
// a command text asks for.

#include <wx/string.h>

#include <vector>

namespace mgx {

struct Shortcut {
    int flags;   // wxACCEL_* modifiers
    int keyCode; // upper-case letter, character or WXK_*
    int id;      // control id the shortcut sends
    const char* command;
};

// In the order they are installed. Keys that do the same share an id.
const std::vector<Shortcut>& keyboardShortcuts();

// The command a key sends, null for a key that is no shortcut.
const char* shortcutCommand(int flags, int keyCode);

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

// index moved by step among count places, going round at either end; -1
// when there is no place.
int wrappedIndex(int index, int count, int step);

} // namespace mgx
