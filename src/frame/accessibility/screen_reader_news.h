#pragma once
// News for screen readers that moves no focus (the key tips shown or
// hidden): a notification of the window that is said once, as it comes,
// without taking the keyboard from where it is.

#include <wx/string.h>

class wxWindow;

namespace mgx {

// Says the text in the top-level window of `window`.
void tellScreenReaders(wxWindow* window, const wxString& text);

} // namespace mgx
