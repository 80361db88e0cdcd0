#pragma once
// The dialog that asks where to save a file (a download, a PDF). It asks
// before replacing an existing file. Tests put a function of their own in
// its place.

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace mgx {

struct SaveDialogRequest {
    wxWindow* parent = nullptr;
    wxString proposedName; // file name shown at first; may be ""
    wxString wildcard;     // wxFileDialog form, e.g. "PDF (*.pdf)|*.pdf"; "" for any file
};

// Returns the chosen path, or "" when the user cancelled.
using SaveDialogFunction = std::function<wxString(const SaveDialogRequest&)>;

wxString askSavePath(const SaveDialogRequest& request);

// Replaces the dialog; an empty function brings the real dialog back.
void setSaveDialogFunction(SaveDialogFunction function);

} // namespace mgx
