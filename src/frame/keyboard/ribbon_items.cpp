/*
 * Flattens a ribbon page's windows into a list of items, and later sends the event that a click on
 * an item would send. Listing and running are separate steps: an item carries a window pointer, an
 * id and a kind, and the running step finds the control again from these. The pointer is not
 * owned, so an item must not be run after its bar or panel is destroyed.
 */
#include "ribbon_items.h"

#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

namespace mgx {

std::vector<wxRibbonPage*> shownRibbonPages(wxRibbonBar* ribbon)
{
    std::vector<wxRibbonPage*> pages;
    // A null ribbon gives an empty list, so a caller that tests for empty needs no null test of
    // its own.
    if (!ribbon)
        return pages;
    for (size_t i = 0; i < ribbon->GetPageCount(); ++i)
        if (ribbon->IsPageShown(i))
            pages.push_back(ribbon->GetPage(static_cast<int>(i)));
    return pages;
}

std::vector<RibbonItem> ribbonItems(wxRibbonPage* page)
{
    std::vector<RibbonItem> items;
    if (!page)
        return items;
    for (wxWindow* child : page->GetChildren()) {
        auto* panel = wxDynamicCast(child, wxRibbonPanel);
        // A skipped panel gives neither buttons nor corner, so an index into the list can shift
        // when a panel is minimised.
        if (!panel || !panel->IsShown() || panel->IsMinimised())
            continue;
        for (wxWindow* inner : panel->GetChildren()) {
            auto* bar = wxDynamicCast(inner, wxRibbonButtonBar);
            if (!bar)
                continue;
            for (size_t n = 0; n < bar->GetButtonCount(); ++n) {
                wxRibbonButtonBarButtonBase* button = bar->GetItem(n);
                RibbonItem item;
                item.window = bar;
                item.id = bar->GetItemId(button);
                // A button without this client object is still listed, as a plain button with an
                // empty label; its key tip can then only be a digit.
                if (auto* info = dynamic_cast<RibbonButtonInfo*>(bar->GetItemClientObject(button))) {
                    item.label = info->label;
                    if (info->dropDown)
                        item.kind = RibbonItem::Kind::DropDown;
                }
                items.push_back(item);
            }
        }
        if (panel->HasExtButton()) {
            RibbonItem corner;
            corner.kind = RibbonItem::Kind::PanelCorner;
            corner.window = panel;
            corner.id = panel->GetId();
            corner.label = panel->GetLabel();
            items.push_back(corner);
        }
    }
    return items;
}

void runRibbonItem(const RibbonItem& item)
{
    if (item.kind == RibbonItem::Kind::PanelCorner) {
        auto* panel = wxDynamicCast(item.window, wxRibbonPanel);
        if (!panel)
            return;
        wxRibbonPanelEvent event(wxEVT_RIBBONPANEL_EXTBUTTON_ACTIVATED, panel->GetId(), panel);
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
        return;
    }
    auto* bar = wxDynamicCast(item.window, wxRibbonButtonBar);
    if (!bar)
        return;
    // Looked up by id, since the item keeps no button pointer; an id the bar does not have ends
    // here without an event.
    wxRibbonButtonBarButtonBase* button = bar->GetItemById(item.id);
    if (!button)
        return;
    // A drop-down button's whole face is its drop-down part.
    wxRibbonButtonBarEvent event(item.kind == RibbonItem::Kind::DropDown ? wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED
                                                                         : wxEVT_RIBBONBUTTONBAR_CLICKED,
                                 item.id, bar, button);
    event.SetEventObject(bar);
    bar->ProcessWindowEvent(event);
}

} // namespace mgx
