// FrameKeyboard in the ribbon: Left and Right between its buttons and panel
// corners in reading order (mirrored right to left), Up and Down or
// Ctrl+Left and Ctrl+Right between its pages, Enter or Space runs.
#include "frame_keyboard.h"

#include "keyboard_marks.h"
#include "keyboard_host.h"
#include "wrapped_index.h"

#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>

#include <algorithm>

namespace mgx {

std::vector<RibbonItem> FrameKeyboard::items() const
{
    wxRibbonBar* ribbon = host_.ribbonBar();
    if (!ribbon || ribbon->GetActivePage() == wxNOT_FOUND || !ribbon->ArePanelsShown())
        return {};
    return ribbonItems(ribbon->GetPage(ribbon->GetActivePage()));
}

bool FrameKeyboard::enterRibbon()
{
    wxRibbonBar* ribbon = host_.ribbonBar();
    if (!ribbon || shownRibbonPages(ribbon).empty())
        return false;
    area_ = Area::Ribbon;
    itemIndex_ = 0;
    focusWindow(ribbon);
    markItem();
    return true;
}

// The ring on the item, or on the page's tab when the page shows no item
// (its panels hidden, the ribbon minimised).
void FrameKeyboard::markItem()
{
    const std::vector<RibbonItem> all = items();
    if (all.empty()) {
        wxRibbonBar* ribbon = host_.ribbonBar();
        const int active = ribbon ? ribbon->GetActivePage() : wxNOT_FOUND;
        KeyboardMarks::get().setFocus(active == wxNOT_FOUND ? MarkedPart() : MarkedPart{ribbon->GetPage(active), 0},
                                      ribbon);
        return;
    }
    itemIndex_ = std::clamp(itemIndex_, 0, static_cast<int>(all.size()) - 1);
    KeyboardMarks::get().setFocus({all[itemIndex_].window, all[itemIndex_].id});
}

void FrameKeyboard::moveItem(int step)
{
    const int count = static_cast<int>(items().size());
    if (count == 0)
        return;
    itemIndex_ = wrappedIndex(itemIndex_, count, step);
    markItem();
}

void FrameKeyboard::movePage(int step)
{
    wxRibbonBar* ribbon = host_.ribbonBar();
    const std::vector<wxRibbonPage*> pages = shownRibbonPages(ribbon);
    if (pages.empty())
        return;
    const int active = ribbon->GetActivePage();
    const wxRibbonPage* current = active == wxNOT_FOUND ? nullptr : ribbon->GetPage(active);
    const int at = static_cast<int>(std::find(pages.begin(), pages.end(), current) - pages.begin());
    const int next = wrappedIndex(at == static_cast<int>(pages.size()) ? 0 : at, static_cast<int>(pages.size()), step);
    ribbon->SetActivePage(pages[next]);
    itemIndex_ = 0;
    markItem();
}

void FrameKeyboard::runItem(const RibbonItem& item)
{
    // The page has the keyboard again when the command runs: a dialog it
    // shows gives it back there.
    focusPage();
    runRibbonItem(item);
}

bool FrameKeyboard::ribbonKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = keyModifiers(event);
    const std::vector<RibbonItem> all = items();
    const RibbonItem* item = all.empty() ? nullptr : &all[std::clamp(itemIndex_, 0, int(all.size()) - 1)];
    // On screen, Right goes on in a left-to-right reading and back in a right-to-left one.
    const int right = rightToLeft() ? -1 : 1;
    if (modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) {
        switch (key) {
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            moveItem(-right);
            return true;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            moveItem(right);
            return true;
        case WXK_TAB:
            moveItem(modifiers == wxMOD_SHIFT ? -1 : 1);
            return true;
        case WXK_HOME:
            itemIndex_ = 0;
            markItem();
            return true;
        case WXK_END:
            itemIndex_ = static_cast<int>(all.size()) - 1;
            markItem();
            return true;
        case WXK_UP:
        case WXK_NUMPAD_UP:
            movePage(-1);
            return true;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            if (item && item->kind == RibbonItem::Kind::DropDown)
                runItem(*item);
            else
                movePage(1);
            return true;
        case WXK_ESCAPE:
            focusPage();
            return true;
        default:
            if (isEnterKey(key)) {
                if (item)
                    runItem(*item);
                return true;
            }
        }
    }
    if (modifiers == wxMOD_CONTROL && (key == WXK_LEFT || key == WXK_RIGHT)) {
        movePage(key == WXK_RIGHT ? right : -right);
        return true;
    }
    if (modifiers == wxMOD_ALT && (key == WXK_DOWN || key == WXK_NUMPAD_DOWN)) {
        if (item && item->kind == RibbonItem::Kind::DropDown)
            runItem(*item);
        return true;
    }
    return false;
}

void FrameKeyboard::ribbonRebuilt()
{
    hideKeyTips();
    if (area_ == Area::Ribbon) {
        itemIndex_ = 0;
        markItem();
    }
}

} // namespace mgx
