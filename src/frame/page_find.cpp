// The find bar of the main window: below the notebook, searching the page of
// the selected tab.
#include "logic_frame.h"

#include "command_table.h"
#include "find_bar.h"
#include "frame_keyboard.h"
#include "webview_chromium3.h"

#include <wx/aui/auibook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace mgx {

namespace {

wxWebViewChromium* chromiumAt(wxAuiNotebook* notebook, int index)
{
    if (index < 0 || index >= static_cast<int>(notebook->GetPageCount()))
        return nullptr;
    return wxDynamicCast(notebook->GetPage(index), wxWebViewChromium);
}

} // namespace

void LogicFrame::showFindBar()
{
    const bool shown = findBar && findBar->IsShown();
    if (!findBar) {
        findBar = new FindBar(
            contentPanel, [this](const wxString& text, bool forward) { findInPage(text, forward); },
            [this] { closeFindBar(); });
        sizer->Add(findBar, 0, wxEXPAND);
    }
    if (!shown) {
        findBar->Show();
        contentPanel->Layout();
        // The page may still hold a search of its own from before.
        if (auto* view = chromiumAt(notebook, notebook->GetSelection()))
            view->StopFinding();
        findBar->searchAgain();
    }
    findBar->focusField();
}

void LogicFrame::closeFindBar()
{
    if (!findBar || !findBar->IsShown())
        return;
    if (auto* view = chromiumAt(notebook, notebook->GetSelection()))
        view->StopFinding();
    findBar->Hide();
    contentPanel->Layout();
    // Back to the page, where the keys go on working.
    keyboard->focusPage();
}

void LogicFrame::findInPage(const wxString& text, bool forward)
{
    if (auto* view = chromiumAt(notebook, notebook->GetSelection()))
        view->FindInPage(text, forward);
    else if (findBar)
        findBar->showMatches(0);
}

void LogicFrame::findFollowsSelection(int oldSelection)
{
    if (!findBar || !findBar->IsShown())
        return;
    if (auto* old = chromiumAt(notebook, oldSelection))
        old->StopFinding();
    if (auto* view = chromiumAt(notebook, notebook->GetSelection()))
        view->StopFinding();
    findBar->searchAgain();
}

void LogicFrame::findAfterLoad(wxObject* loadedView)
{
    if (!findBar || !findBar->IsShown())
        return;
    auto* view = chromiumAt(notebook, notebook->GetSelection());
    if (!view || view != loadedView)
        return;
    view->StopFinding();
    findBar->searchAgain();
}

// F3 and Shift+F3: the next or previous match, the bar opened first if need be.
void LogicFrame::onFindAgain(wxCommandEvent& event)
{
    if (!findBar || !findBar->IsShown()) {
        showFindBar();
        return;
    }
    findBar->findNext(event.GetId() == findNextId);
}

void LogicFrame::onFindResult(wxCommandEvent& event)
{
    if (findBar && findBar->IsShown() && event.GetEventObject() == currentWebView())
        findBar->showMatches(event.GetInt());
}

} // namespace mgx
