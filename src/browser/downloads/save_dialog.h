#pragma once
// The dialog that asks where to save a file (a download, a PDF). It asks
// before replacing an existing file, opens in the folder saveFolders() gives
// for its kind, and stays inside the screen's work area. Tests put a function
// of their own in its place.

#include "save_folders.h"

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace mgx {

struct SaveDialogRequest {
    wxWindow* parent = nullptr;
    SaveKind kind = SaveKind::Download;
    wxString proposedName; // file name shown at first; may be ""
    wxString wildcard;     // wxFileDialog form, e.g. "PDF (*.pdf)|*.pdf"; "" for any file
    wxString folder;       // where the dialog opens; set by askSavePath
};

// Returns the chosen path, or "" when the user cancelled. The chosen file's
// folder is where the next dialog of the same kind opens.
using SaveDialogFunction = std::function<wxString(const SaveDialogRequest&)>;

wxString askSavePath(SaveDialogRequest request);

// Replaces the dialog; an empty function brings the real dialog back.
void setSaveDialogFunction(SaveDialogFunction function);

} // namespace mgx
