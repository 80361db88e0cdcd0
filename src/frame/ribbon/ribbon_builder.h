#pragma once
// Makes ribbon widgets of a RibbonModel. Reads and reports nothing itself:
// the model already holds the ids, commands and messages.

#include "ribbon_model.h"

#include <vector>

class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonPage;
class wxWindow;

namespace mgx {

// A new ribbon in parent, with the flat art provider.
wxRibbonBar* createRibbonBar(wxWindow* parent);

// Hides the tab of every page so far; those not built yet never will be.
void retireRibbonPages(wxRibbonBar* ribbon);

// Appends the pages and returns them. Each shows its tab at once and makes
// its panels and buttons the first time it is shown; a panel without buttons
// is left out, a page without panels is hidden.
std::vector<wxRibbonPage*> buildRibbonPages(wxRibbonBar* ribbon, std::vector<RibbonPageModel> pages);

// Makes the panels of a page of buildRibbonPages now, if not done yet.
void buildRibbonPage(wxRibbonPage* page);

// Removes every page but those of keep from the ribbon; the toolkit destroys
// them at the next idle time. Not to be called from a handler of theirs.
void deleteRibbonPagesExcept(wxRibbonBar* ribbon, const std::vector<wxRibbonPage*>& keep);

// Adds a button or drop-down button (translated label, picture from img).
void addRibbonButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button);

} // namespace mgx
