#pragma once
// What screen readers are told of the shell's dialogs. GTK names a message
// dialog by its kind ("Question", "Information", in the desktop's language):
// it is named by its title instead, which says what it is about. The
// toolkit's other dialogs are plain GTK windows that screen readers take for
// frames: those the user answers before going on are shown as dialogs, whose
// texts a screen reader reads out as the dialog opens.

#include <wx/string.h>

class wxWindow;

namespace mgx {

// Every message dialog of the process from now on; later calls do nothing.
void presentDialogsToScreenReaders();

// The window is a dialog for screen readers, which say `description` as it
// opens: the dialog's text of that wording, which the toolkit makes the
// label of a control they pass over (the frame around a list), labels
// nothing, and is the dialog's description too. Called once it is made.
void presentAsDialog(wxWindow* dialog, const wxString& description = wxString());

} // namespace mgx
