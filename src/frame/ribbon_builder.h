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

// Hides the tab of every page built so far; the pages stay.
void hideRibbonPages(wxRibbonBar* ribbon);

// Appends the model's pages and returns them: a panel whose button bar ends
// empty is destroyed, a page left without panels is hidden.
std::vector<wxRibbonPage*> buildRibbonPages(wxRibbonBar* ribbon, const RibbonModel& model);

// Removes every page but those of keep from the ribbon; the toolkit destroys
// them at the next idle time. Not to be called from a handler of theirs.
void deleteRibbonPagesExcept(wxRibbonBar* ribbon, const std::vector<wxRibbonPage*>& keep);

// Adds a button or drop-down button (translated label, picture from img).
void addRibbonButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button);

} // namespace mgx
