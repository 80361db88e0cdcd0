#include "save_dialog.h"

#include "dialog_placement.h"

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <libintl.h>

namespace mgx {

namespace {

// The dialog is GTK's file chooser: its title in GTK's own words, so that it
// reads in the language of the rest of the dialog.
wxString dialogTitle()
{
    return wxString::FromUTF8(dgettext("gtk30", "Select a File"));
}

// Centred on the parent and inside the work area of the parent's screen. The
// file chooser takes its size when it is mapped, so this runs once it shows.
void place(wxFileDialog& dialog, wxWindow* parent)
{
    int index = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        index = wxDisplay::GetFromWindow(&dialog);
    const wxRect workArea = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    const wxRect parentRect = parent ? parent->GetScreenRect() : wxRect();
    const wxRect rect = placeDialog(dialog.GetSize(), parentRect, workArea);
    if (rect != dialog.GetScreenRect())
        dialog.SetSize(rect);
}

wxString showFileDialog(const SaveDialogRequest& request)
{
    const wxString wildcard = request.wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : request.wildcard;
    wxFileDialog dialog(request.parent, dialogTitle(), request.folder, request.proposedName, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxWindow* parent = request.parent;
    dialog.Bind(wxEVT_SHOW, [&dialog, parent](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            dialog.CallAfter([&dialog, parent] { place(dialog, parent); });
    });
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

SaveDialogFunction& current()
{
    static SaveDialogFunction function;
    return function;
}

} // namespace

wxString askSavePath(SaveDialogRequest request)
{
    request.folder = saveFolders().startFolder(request.kind);
    const wxString path = current() ? current()(request) : showFileDialog(request);
    if (!path.empty())
        saveFolders().remember(request.kind, wxFileName(path).GetPath());
    return path;
}

void setSaveDialogFunction(SaveDialogFunction function)
{
    current() = std::move(function);
}

} // namespace mgx
