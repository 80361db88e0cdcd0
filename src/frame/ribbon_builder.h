#pragma once
// Makes ribbon widgets of a RibbonModel. Reads and reports nothing itself:
// the model already holds the ids, commands and messages.

#include "ribbon_model.h"

class wxRibbonBar;
class wxRibbonButtonBar;
class wxWindow;

namespace mgx {

// A new ribbon in parent, with the flat art provider.
wxRibbonBar* createRibbonBar(wxWindow* parent);

// Hides the tab of every page built so far; the pages stay.
void hideRibbonPages(wxRibbonBar* ribbon);

// Appends the model's pages: a panel whose button bar ends empty is
// destroyed, a page left without panels is hidden.
void buildRibbonPages(wxRibbonBar* ribbon, const RibbonModel& model);

// Adds a button or drop-down button (translated label, picture from img).
void addRibbonButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button);

} // namespace mgx
