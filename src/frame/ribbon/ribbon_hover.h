#pragma once
// A ribbon window's hovered part put back in line with the pointer. A command
// that shows a modal dialog keeps the pointer's leaving from the window that
// ran it: without this, its button stays highlighted after the dialog closed.

class wxWindow;

namespace mgx {

// Tells window where the pointer is now: a move to it when it is over the
// window, else that it left.
void refreshPointerHover(wxWindow* window);

} // namespace mgx
