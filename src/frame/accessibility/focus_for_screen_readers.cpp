#include "focus_for_screen_readers.h"

#include "keyboard_marks.h"
#include "screen_reader_news.h"
#include "shell_accessibility.h"
#include "translations.h"

#include <wx/aui/auibook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/weakref.h>

namespace mgx {

namespace {

void report(const MarkedPart& part, wxAuiNotebook* notebook)
{
    // The toolkit's windows are handed over as they are: the marks keep them const.
    wxWindow* window = const_cast<wxWindow*>(part.window);
    if (!window) {
        leaveDrawnFocus();
        return;
    }
    if (auto* bar = wxDynamicCast(window, wxRibbonButtonBar)) {
        focusRibbonButton(bar, part.id);
    } else if (auto* panel = wxDynamicCast(window, wxRibbonPanel)) {
        focusRibbonPanelCorner(panel);
    } else if (auto* page = wxDynamicCast(window, wxRibbonPage)) {
        if (auto* ribbon = wxDynamicCast(page->GetParent(), wxRibbonBar))
            focusRibbonPageTab(ribbon, page);
    } else if (notebook) {
        wxAuiTabCtrl* strip = nullptr;
        int index = 0;
        if (notebook->FindTab(window, &strip, &index))
            focusTab(strip, window);
        else
            leaveDrawnFocus();
    }
}

} // namespace

void reportKeyboardFocusToScreenReaders(wxAuiNotebook* notebook)
{
    // The marks outlive the frame: a notebook gone reports no tab.
    wxWeakRef<wxAuiNotebook> tabs(notebook);
    KeyboardMarks::get().onFocusChanged([tabs](const MarkedPart& part) { report(part, tabs.get()); });
    // The key tips are said as they come and go: they take no focus.
    KeyboardMarks::get().onTipsChanged([tabs](const wxString& said) {
        if (tabs)
            tellScreenReaders(tabs.get(), said.empty() ? translate("Touches d'accès masquées") : said);
    });
}

} // namespace mgx
