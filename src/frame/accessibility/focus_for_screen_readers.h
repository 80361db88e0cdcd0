#pragma once
// Screen readers follow the keyboard over the drawn controls: each part the
// keyboard marks (keyboard_marks.h) is reported as the focused control of
// its window's accessible (shell_accessibility.h), and the key tips are
// said as they are shown and hidden.

class wxAuiNotebook;

namespace mgx {

// From now on; notebook is the one whose tabs the keyboard marks.
void reportKeyboardFocusToScreenReaders(wxAuiNotebook* notebook);

} // namespace mgx
