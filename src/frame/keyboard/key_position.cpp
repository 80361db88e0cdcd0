#include "key_position.h"

#include <wx/defs.h>

#include <cwctype>

namespace mgx {

int usKeyboardCharacter(unsigned keycode)
{
    // X key codes 10 to 61: the rows of digits, QWERTY, ASDF and ZXCV.
    static const char rows[] = "1234567890-=\0\0QWERTYUIOP[]\0\0ASDFGHJKL;'`\0\\ZXCVBNM,./";
    if (keycode < 10 || keycode >= 10 + sizeof(rows) - 1)
        return 0;
    return static_cast<unsigned char>(rows[keycode - 10]);
}

bool isLayoutIndependent(int keyCode)
{
    if (keyCode > ' ' && keyCode < 127)
        return true; // a Latin character
    // Space, Tab, Enter, Escape, Backspace, Delete and the named keys.
    return keyCode == WXK_SPACE || keyCode == WXK_TAB || keyCode == WXK_RETURN || keyCode == WXK_ESCAPE ||
           keyCode == WXK_BACK || keyCode == WXK_DELETE || keyCode >= WXK_START;
}

int shortcutKeyCode(int keyCode, unsigned keycode, const std::vector<unsigned>& keysyms)
{
    if (isLayoutIndependent(keyCode))
        return keyCode;
    // X key symbols of Latin characters are their ASCII codes.
    for (unsigned keysym : keysyms)
        if (keysym > ' ' && keysym < 127)
            return static_cast<int>(std::towupper(static_cast<wint_t>(keysym)));
    if (const int character = usKeyboardCharacter(keycode))
        return character;
    return keyCode;
}

} // namespace mgx
