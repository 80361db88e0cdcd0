#include "save_dialog.h"

#include <wx/filedlg.h>

namespace mgx {

namespace {

wxString showFileDialog(const SaveDialogRequest& request)
{
    const wxString wildcard = request.wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : request.wildcard;
    wxFileDialog dialog(request.parent, wxFileSelectorPromptStr, wxString(), request.proposedName, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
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

wxString askSavePath(const SaveDialogRequest& request)
{
    return current() ? current()(request) : showFileDialog(request);
}

void setSaveDialogFunction(SaveDialogFunction function)
{
    current() = std::move(function);
}

} // namespace mgx
