#pragma once
// What the ribbon and the tab strip show screen readers: the ribbon as a
// list of page tabs with its minimise and help buttons, each page's panels
// as named groups of push buttons and menu buttons (a panel's dialog corner
// among them), the tab strip as a list of page tabs named by the pages'
// titles, each with "close", and its close and window-list buttons. Every
// control's "click" runs it as a click of the mouse does.

#include "ribbon_model.h"

#include <wx/ribbon/bar.h>
#include <wx/ribbon/panel.h>

#include <vector>

class wxAuiNotebook;
class wxAuiTabCtrl;
class wxRibbonButtonBar;
class wxRibbonPage;

namespace mgx {

// The ribbon, telling where it draws each page's tab.
class ShellRibbonBar : public wxRibbonBar {
public:
    using wxRibbonBar::wxRibbonBar;
    // Empty for a page whose tab is not shown.
    wxRect pageTabRect(const wxRibbonPage* page) const;
    // The bar's own buttons by its page tabs; empty when not drawn.
    wxRect toggleButtonRect() const { return m_toggle_button_rect; }
    wxRect helpButtonRect() const { return m_help_button_rect; }
};

// A ribbon panel, telling where it draws its dialog corner.
class ShellRibbonPanel : public wxRibbonPanel {
public:
    using wxRibbonPanel::wxRibbonPanel;
    wxRect extButtonRect() const { return HasExtButton() && !IsMinimised() ? m_ext_button_rect : wxRect(); }
};

void exposeRibbonBar(wxRibbonBar* ribbon);
void exposeRibbonPage(wxRibbonPage* page);
// The panel's dialog corner is a control when hasExtButton.
void exposeRibbonPanel(wxRibbonPanel* panel, bool hasExtButton);
// buttons: those of the bar, as added (labels untranslated).
void exposeButtonBar(wxRibbonButtonBar* bar, const wxString& panelLabel, const std::vector<RibbonButtonModel>& buttons);

// The keyboard focus on a drawn control, for the keyboard handling to
// report (setAccessibleFocus with the control's key); the control reported
// before loses it. leaveDrawnFocus when the focus goes elsewhere.
void focusRibbonButton(wxRibbonButtonBar* bar, int buttonId);
void focusRibbonPanelCorner(wxRibbonPanel* panel);
void focusRibbonPageTab(wxRibbonBar* ribbon, const wxRibbonPage* page);
void focusTab(wxAuiTabCtrl* strip, const wxWindow* page);
void leaveDrawnFocus();

// Every tab row of the notebook not shown yet (the notebook makes a row as
// its first tab comes and another when tabs are split off).
void exposeTabStrips(wxAuiNotebook* notebook);
// The same now and whenever the notebook's tabs change hands; a change of
// the selected tab is told at once, and said (title and place) when the
// keyboard is not on the tabs.
void exposeTabStripsAsTheyCome(wxAuiNotebook* notebook);

} // namespace mgx
