#pragma once
// What screen readers are told of the toolkit's dialogs as each one shows.
// GTK names a message dialog by its kind ("Question", "Information", in the
// desktop's language): it is named by its title instead, which says what it
// is about. The toolkit's other dialogs are plain GTK windows that screen
// readers take for frames: they are shown as dialogs, whose texts a screen
// reader reads out as the dialog opens.

#include <wx/string.h>

class wxWindow;

namespace mgx {

// From now on, for every window of the process; later calls do nothing.
void presentDialogsToScreenReaders();

// What the dialog asks, said as it opens: for a dialog whose text labels a
// control that screen readers pass over (the frame around a list), which
// they would not say otherwise. Called once the dialog is made.
void describeDialog(wxWindow* dialog, const wxString& text);

} // namespace mgx
