#pragma once
// The dialogs a page puts to the user: alert, confirm, prompt and the
// leave-page question, shown by the shell instead of the engine so that they
// speak for the application: titled with its name (pageDialogTitle), their
// texts and buttons in the chosen language. By keyboard, Enter answers OK
// (leave, for the leave-page question) and Escape Cancel (stay). One is shown
// at a time. Tests put a function of their own in place of the dialogs.

#include "engine.h"

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace mgx {

struct PageDialogAnswer {
    bool ok = false; // OK, or leave the page
    wxString text;   // the prompt's field
};

using PageDialogFunction =
    std::function<PageDialogAnswer(wxWindow* parent, const wxString& title, const engine::ScriptDialogRequest&)>;

// Shows the page's dialog over parent's window and returns the answer.
PageDialogAnswer askForPage(wxWindow* parent, const engine::ScriptDialogRequest& request);

// Runs ask now, or once the page dialog shown now has been answered.
void askInTurn(std::function<void()> ask);
// Whether a page dialog is shown.
bool pageDialogShown();

// Replaces the dialogs; an empty function brings the real ones back.
void setPageDialogFunction(PageDialogFunction function);

} // namespace mgx
