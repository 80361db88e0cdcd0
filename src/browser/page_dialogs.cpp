/*
 * Puts pages' questions to the user one after another. askInTurn queues a callback and askNext
 * runs it once no other is running; a modal dialog runs an event loop of its own, so further
 * questions can arrive while one is open. askForPage makes the title and passes the request to the
 * replacement function if one is set, otherwise to a dialog chosen by the request's kind. It does
 * not queue by itself: only calls made from within an askInTurn callback wait their turn.
 */
#include "page_dialogs.h"

#include "dialogs_for_screen_readers.h"
#include "globals.h"
#include "page_dialog_title.h"
#include "translations.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <deque>

namespace mgx {

namespace {

PageDialogFunction& replacement()
{
    static PageDialogFunction function;
    return function;
}

// Never freed: a dialog still waiting at the end goes with the process, its
// engine answer with it.
std::deque<std::function<void()>>& waiting()
{
    static auto* queue = new std::deque<std::function<void()>>;
    return *queue;
}

// Set only around the callback in askNext, so a dialog opened outside a turn does not count as
// shown.
bool shown = false;

void askNext()
{
    if (shown || waiting().empty())
        return;
    // Taken off the queue before it runs, because askInTurn may add to the queue while the
    // callback's dialog is open.
    const std::function<void()> ask = std::move(waiting().front());
    waiting().pop_front();
    shown = true;
    ask();
    shown = false;
    if (!waiting().empty() && wxTheApp) {
        // The next question starts from the event loop, so that the code which asked this one can
        // return first. Order holds if another arrives meanwhile: it joins the back, and askNext
        // takes the front.
        wxTheApp->CallAfter(&askNext);
        wxWakeUpIdle();
    }
}

PageDialogAnswer showDialog(wxWindow* parent, const wxString& title, const engine::ScriptDialogRequest& request)
{
    using engine::ScriptDialogKind;
    // ok starts false and text empty, which is the answer a cancelled prompt gives.
    PageDialogAnswer answer;
    switch (request.kind) {
    case ScriptDialogKind::Alert: {
        wxMessageDialog dialog(parent, request.message, title, wxOK | wxICON_INFORMATION | wxCENTRE);
        dialog.SetOKLabel(translate("OK"));
        dialog.ShowModal();
        // An alert has only one outcome, so closing it by any means counts as OK.
        answer.ok = true;
        break;
    }
    case ScriptDialogKind::Confirm: {
        wxMessageDialog dialog(parent, request.message, title, wxOK | wxCANCEL | wxICON_QUESTION | wxCENTRE);
        dialog.SetOKCancelLabels(translate("OK"), translate("Annuler"));
        answer.ok = dialog.ShowModal() == wxID_OK;
        break;
    }
    case ScriptDialogKind::LeavePage: {
        // Browsers no longer show the page's own text here: a page could
        // word it to keep the user in.
        wxMessageDialog dialog(parent, translate(L"Quitter cette page ?"), title,
                               wxOK | wxCANCEL | wxICON_WARNING | wxCENTRE);
        dialog.SetExtendedMessage(
            translate(L"Les modifications que vous avez faites pourraient ne pas être enregistrées."));
        // OK is the button that leaves, so any other way of closing the question means staying.
        dialog.SetOKCancelLabels(translate("Quitter la page"), translate("Rester sur la page"));
        answer.ok = dialog.ShowModal() == wxID_OK;
        break;
    }
    case ScriptDialogKind::Prompt: {
        wxTextEntryDialog dialog(parent, request.message, title, request.defaultText, wxOK | wxCANCEL | wxCENTRE);
        presentAsDialog(&dialog);
        // Its buttons are the toolkit's stock ones, in the desktop's language.
        if (auto* ok = wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton))
            ok->SetLabel(translate("OK"));
        if (auto* cancel = wxDynamicCast(dialog.FindWindow(wxID_CANCEL), wxButton))
            cancel->SetLabel(translate("Annuler"));
        answer.ok = dialog.ShowModal() == wxID_OK;
        if (answer.ok)
            answer.text = dialog.GetValue();
        break;
    }
    }
    return answer;
}

} // namespace

PageDialogAnswer askForPage(wxWindow* parent, const engine::ScriptDialogRequest& request)
{
    const wxString title = pageDialogTitle(appName, trustedOrigins, request.url);
    if (replacement())
        return replacement()(parent, title, request);
    return showDialog(parent, title, request);
}

void askInTurn(std::function<void()> ask)
{
    waiting().push_back(std::move(ask));
    askNext();
}

bool pageDialogShown()
{
    return shown;
}

void setPageDialogFunction(PageDialogFunction function)
{
    replacement() = std::move(function);
}

} // namespace mgx
