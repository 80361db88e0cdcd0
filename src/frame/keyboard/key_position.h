#pragma once
// Shortcuts by the key's place on the keyboard, as web browsers take them:
// with an Arabic or Russian layout active, Ctrl and the key where N is opens
// a tab. A key that gives a Latin character keeps it (a French AZERTY
// keyboard's Ctrl+W is where W is printed); a key that gives another
// character goes by the Latin character another layout of the keyboard
// gives it, else by the one of a US keyboard.

#include <vector>

namespace mgx {

// The character of a key of a US keyboard's main block, by its X key code
// (the Linux input code plus 8), upper case for letters; 0 for other keys.
int usKeyboardCharacter(unsigned keycode);

// Whether the toolkit's key code needs no position: a Latin character, or a
// key with a name of its own (function keys, arrows, Tab, Escape...).
bool isLayoutIndependent(int keyCode);

// The key code a shortcut is looked up with. keysyms: what the other layouts
// of the keyboard give for the same key, unshifted, in their order.
int shortcutKeyCode(int keyCode, unsigned keycode, const std::vector<unsigned>& keysyms);

// What every layout of the keyboard gives for the key, unshifted, in the
// layouts' order (read from the display's key map).
std::vector<unsigned> keysymsOfKey(unsigned keycode);

// The characters a key gives in every layout, shifted or not (for the key
// tips, whose letters may belong to another layout than the active one).
std::vector<wchar_t> charactersOfKey(unsigned keycode);

} // namespace mgx
