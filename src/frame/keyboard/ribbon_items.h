#pragma once
// The ribbon as the keyboard walks it: the shown pages, and on a page its
// buttons and panel corners (the dialog button in a panel's corner) in
// reading order: panel by panel, each panel's buttons as its bar lays them
// out, then its corner.

#include <wx/clntdata.h>
#include <wx/string.h>

#include <vector>

class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonPage;
class wxWindow;

namespace mgx {

// What a ribbon button carries for the keyboard (its bar's client object).
struct RibbonButtonInfo : wxClientData {
    RibbonButtonInfo(const wxString& label, bool dropDown) : label(label), dropDown(dropDown) {}
    wxString label; // translated
    bool dropDown;
};

struct RibbonItem {
    enum class Kind { Button, DropDown, PanelCorner };
    Kind kind = Kind::Button;
    wxWindow* window = nullptr; // the button bar, or the panel of a corner
    int id = 0;                 // the button's id, or the panel's
    wxString label;

    bool operator==(const RibbonItem& other) const { return window == other.window && id == other.id; }
};

// The pages whose tabs show, in order.
std::vector<wxRibbonPage*> shownRibbonPages(wxRibbonBar* ribbon);

// The items of a page, in reading order. A panel the ribbon shows
// minimised (too narrow a window) is left out.
std::vector<RibbonItem> ribbonItems(wxRibbonPage* page);

// Runs an item as a click on it does: a button's click, a drop-down
// button's drop-down, a corner's activation.
void runRibbonItem(const RibbonItem& item);

} // namespace mgx
