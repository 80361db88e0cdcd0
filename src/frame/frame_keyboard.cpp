#include "frame_keyboard.h"

#include "command_table.h"
#include "find_bar.h"
#include "key_position.h"
#include "key_tip_letters.h"
#include "keyboard_marks.h"
#include "logic_frame.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/webview.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace mgx {

namespace {

int modifiersOf(const wxKeyEvent& event)
{
    return event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
}

bool isEnter(int key)
{
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE;
}

// The window counts as inside itself, since the walk up the parents starts with it. A null window
// gives false.
bool isInside(const wxWindow* window, const wxWindow* area)
{
    for (; window; window = window->GetParent())
        if (window == area)
            return true;
    return false;
}

} // namespace

// The event filter is application-wide: from here on FilterEvent sees the events of other windows
// and dialogs too, so it has to test whose event it gets.
FrameKeyboard::FrameKeyboard(LogicFrame& frame) : frame_(frame)
{
    wxEvtHandler::AddFilter(this);
}

FrameKeyboard::~FrameKeyboard()
{
    // wxWidgets keeps only a plain pointer to the filter, so it must be taken out before this
    // object is gone. The marks outlive the frame and are emptied for the same reason: they would
    // still point at its windows.
    wxEvtHandler::RemoveFilter(this);
    KeyboardMarks::get().setTips({});
    KeyboardMarks::get().setFocus({});
}

bool FrameKeyboard::rightToLeft() const
{
    return frame_.GetLayoutDirection() == wxLayout_RightToLeft;
}

void FrameKeyboard::focusWindow(wxWindow* window)
{
    // While moving_ is set, FilterEvent ignores the kill-focus event that SetFocus causes;
    // otherwise it would take this move for a mouse click and set the area back to the page.
    moving_ = true;
    // At most one window is kept focusable by force; the previous one gets back the answer of its
    // own AcceptsFocus.
    if (focusable_ && focusable_ != window)
        focusable_->SetCanFocus(focusable_->AcceptsFocus());
    focusable_ = window;
    // Has to come before SetFocus: a window that cannot take the focus may not receive it.
    window->SetCanFocus(true);
    window->SetFocus();
    moving_ = false;
}

void FrameKeyboard::releaseFocusables()
{
    // As the toolkit made it: the mouse finds it as before.
    if (focusable_)
        focusable_->SetCanFocus(focusable_->AcceptsFocus());
    focusable_ = nullptr;
}

void FrameKeyboard::focusPage()
{
    hideKeyTips();
    // The area and the mark change before the focus moves, and the forced window is released only
    // at the end, once it no longer holds the focus.
    area_ = Area::Page;
    KeyboardMarks::get().setFocus({});
    moving_ = true;
    if (wxWebView* view = frame_.currentWebView())
        view->SetFocus();
    else
        frame_.getContentPanel()->SetFocus();
    moving_ = false;
    releaseFocusables();
}

// Areas that cannot be entered are passed over. With step -1 from the page, (0 - 1 + 3) % 3 = 2
// tries the tabs; if no tab is selected, the next try is 1, the ribbon. Three tries cover the
// whole ring, and the page accepts every time.
void FrameKeyboard::moveArea(int step)
{
    hideKeyTips();
    static const Area order[] = {Area::Page, Area::Ribbon, Area::Tabs};
    int at = static_cast<int>(std::find(std::begin(order), std::end(order), area_) - std::begin(order));
    for (int tries = 0; tries < 3; ++tries) {
        at = (at + step + 3) % 3;
        switch (order[at]) {
        case Area::Page:
            focusPage();
            return;
        case Area::Ribbon:
            if (enterRibbon())
                return;
            break;
        case Area::Tabs:
            if (enterTabs())
                return;
            break;
        }
    }
}

// --- The ribbon -------------------------------------------------------------

std::vector<RibbonItem> FrameKeyboard::items() const
{
    wxRibbonBar* ribbon = frame_.getRibbon();
    if (!ribbon || ribbon->GetActivePage() == wxNOT_FOUND || !ribbon->ArePanelsShown())
        return {};
    return ribbonItems(ribbon->GetPage(ribbon->GetActivePage()));
}

bool FrameKeyboard::enterRibbon()
{
    wxRibbonBar* ribbon = frame_.getRibbon();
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
        wxRibbonBar* ribbon = frame_.getRibbon();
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
    wxRibbonBar* ribbon = frame_.getRibbon();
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
    const int modifiers = modifiersOf(event);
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
            if (isEnter(key)) {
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

// --- The tab strip ----------------------------------------------------------

wxAuiTabCtrl* FrameKeyboard::selectedTabRow() const
{
    wxAuiNotebook* notebook = frame_.getNotebook();
    const int selection = notebook->GetSelection();
    if (selection == wxNOT_FOUND)
        return nullptr;
    wxAuiTabCtrl* row = nullptr;
    int index = 0;
    if (!notebook->FindTab(notebook->GetPage(selection), &row, &index))
        return nullptr;
    return row;
}

// The mark names the page's window, not the row, because one row holds several tabs; the row is
// handed over separately. Without a selection the empty part clears the mark.
void FrameKeyboard::markTab()
{
    wxAuiNotebook* notebook = frame_.getNotebook();
    const int selection = notebook->GetSelection();
    // The tab is drawn by its row.
    KeyboardMarks::get().setFocus(selection == wxNOT_FOUND ? MarkedPart()
                                                           : MarkedPart{notebook->GetPage(selection), 0},
                                  selectedTabRow());
}

// False leaves area and focus untouched, so that moveArea can go on to the next area.
bool FrameKeyboard::enterTabs()
{
    wxAuiTabCtrl* row = selectedTabRow();
    if (!row)
        return false;
    area_ = Area::Tabs;
    focusWindow(row);
    markTab();
    return true;
}

// While the keyboard is in the strip it stays there, so that arrow keys can go on from tab to tab;
// in the other areas a newly selected tab hands the keyboard to its page.
void FrameKeyboard::tabSelected()
{
    if (area_ != Area::Tabs) {
        focusPage();
        return;
    }
    // The selected tab may sit in another row.
    if (wxAuiTabCtrl* row = selectedTabRow()) {
        if (row != focusable_.get())
            focusWindow(row);
        markTab();
    } else {
        focusPage();
    }
}

bool FrameKeyboard::tabsKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (modifiersOf(event) != wxMOD_NONE)
        return false;
    const int right = rightToLeft() ? -1 : 1;
    switch (key) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        frame_.selectTab(-right);
        return true;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        frame_.selectTab(right);
        return true;
    case WXK_ESCAPE:
    case WXK_UP:
    case WXK_DOWN:
        focusPage();
        return true;
    default:
        if (isEnter(key)) {
            focusPage();
            return true;
        }
    }
    return false;
}

// --- Key tips ---------------------------------------------------------------

void FrameKeyboard::showKeyTips()
{
    wxRibbonBar* ribbon = frame_.getRibbon();
    tipPages_ = shownRibbonPages(ribbon);
    if (tipPages_.empty())
        return;
    if (tipState_ == TipState::None)
        areaBeforeTips_ = area_;
    // The letters typed next are the ribbon's, not the page's.
    area_ = Area::Ribbon;
    focusWindow(ribbon);
    KeyboardMarks::get().setFocus({});
    std::vector<wxString> labels;
    for (wxRibbonPage* page : tipPages_)
        labels.push_back(page->GetLabel());
    tips_ = keyTipLetters(labels);
    std::map<MarkedPart, wxString> shown;
    for (size_t i = 0; i < tipPages_.size(); ++i)
        if (!tips_[i].empty())
            shown[{tipPages_[i], 0}] = tips_[i];
    tipState_ = TipState::Pages;
    KeyboardMarks::get().setTips(std::move(shown));
    ribbon->Refresh(false); // draws the page tabs
}

void FrameKeyboard::showButtonTips(wxRibbonPage* page)
{
    wxRibbonBar* ribbon = frame_.getRibbon();
    ribbon->SetActivePage(page);
    tipItems_ = ribbonItems(page);
    std::vector<wxString> labels;
    for (const RibbonItem& item : tipItems_)
        labels.push_back(item.label);
    tips_ = keyTipLetters(labels);
    std::map<MarkedPart, wxString> shown;
    for (size_t i = 0; i < tipItems_.size(); ++i)
        if (!tips_[i].empty())
            shown[{tipItems_[i].window, tipItems_[i].id}] = tips_[i];
    tipState_ = TipState::Buttons;
    KeyboardMarks::get().setTips(std::move(shown));
    ribbon->Refresh(false); // the page tabs lose theirs
}

void FrameKeyboard::hideKeyTips()
{
    if (tipState_ == TipState::None)
        return;
    tipState_ = TipState::None;
    tipPages_.clear();
    tipItems_.clear();
    tips_.clear();
    KeyboardMarks::get().setTips({});
    if (wxRibbonBar* ribbon = frame_.getRibbon())
        ribbon->Refresh(false);
}

int FrameKeyboard::typedTip(const wxKeyEvent& event, const std::vector<wxString>& tips) const
{
    const wxChar typed = event.GetUnicodeKey();
    if (typed != WXK_NONE) {
        const int found = keyTipMatching(tips, static_cast<wchar_t>(typed));
        if (found >= 0)
            return found;
    }
    // Arabic letters typed on a Latin layout, or the reverse: what the key
    // gives in the keyboard's other layouts.
    for (wchar_t c : charactersOfKey(event.GetRawKeyFlags())) {
        const int found = keyTipMatching(tips, c);
        if (found >= 0)
            return found;
    }
    // Latin letters on a keyboard with no Latin layout: by the key's place.
    if (const int latin = usKeyboardCharacter(event.GetRawKeyFlags()))
        return keyTipMatching(tips, static_cast<wchar_t>(latin));
    return -1;
}

void FrameKeyboard::tipKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ALT || key == WXK_SHIFT || key == WXK_CONTROL)
        return; // Alt released again hides them (FilterEvent)
    if (key == WXK_ESCAPE) {
        if (tipState_ == TipState::Buttons) {
            showKeyTips(); // a step back, to the pages
            return;
        }
        hideKeyTips();
        if (areaBeforeTips_ == Area::Ribbon)
            enterRibbon();
        else
            focusPage();
        return;
    }
    const int found = (modifiersOf(event) & ~wxMOD_SHIFT) != 0 ? -1 : typedTip(event, tips_);
    if (found < 0) {
        // Any other key hides them.
        focusPage();
        return;
    }
    if (tipState_ == TipState::Pages) {
        showButtonTips(tipPages_[found]);
        return;
    }
    const RibbonItem item = tipItems_[found];
    hideKeyTips();
    runItem(item);
}

// --- Keys -------------------------------------------------------------------

bool FrameKeyboard::shortcutKey(wxKeyEvent& event)
{
    const int modifiers = modifiersOf(event);
    const unsigned keycode = event.GetRawKeyFlags();
    const int keyCode = shortcutKeyCode(event.GetKeyCode(), keycode,
                                        isLayoutIndependent(event.GetKeyCode()) ? std::vector<unsigned>()
                                                                                : keysymsOfKey(keycode));
    // Letters are upper case in the table, whatever Caps Lock says.
    const int wanted = keyCode < 127 ? static_cast<int>(std::toupper(keyCode)) : keyCode;
    for (const Shortcut& shortcut : keyboardShortcuts())
        if (shortcut.flags == modifiers && shortcut.keyCode == wanted) {
            wxCommandEvent command(wxEVT_MENU, shortcut.id);
            command.SetEventObject(&frame_);
            frame_.GetEventHandler()->ProcessEvent(command);
            return true;
        }
    for (const FindKey& find : findKeys())
        if (find.flags == modifiers && find.keyCode == wanted) {
            wxCommandEvent command(wxEVT_MENU, find.id);
            command.SetEventObject(&frame_);
            frame_.GetEventHandler()->ProcessEvent(command);
            return true;
        }
    return false;
}

void FrameKeyboard::onCharHook(wxKeyEvent& event)
{
    // The order decides who gets a key: shown key tips take every one, then the area holding the
    // keyboard, then the shortcuts. Only a key that none of them wants is skipped on to the
    // focused window.
    if (keyTipsShown()) {
        tipKey(event);
        return;
    }
    if (area_ == Area::Ribbon && ribbonKey(event))
        return;
    if (area_ == Area::Tabs && tabsKey(event))
        return;
    if (shortcutKey(event))
        return;
    event.Skip();
}

void FrameKeyboard::onActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        return;
    // Back from a dialog (or another program): the keyboard goes where it was.
    frame_.CallAfter([this] {
        if (area_ != Area::Page)
            return;
        const wxWindow* focus = wxWindow::FindFocus();
        FindBar* bar = frame_.getFindBar();
        if (focus && bar && bar->IsShown() && isInside(focus, bar))
            return;
        wxWebView* view = frame_.currentWebView();
        // A child of the web view keeps the focus it has; focus on the view itself is not enough
        // and is set again through focusPage.
        if (focus && view && isInside(focus, view) && focus != view)
            return;
        focusPage();
    });
}

int FrameKeyboard::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // A key handled in the hook makes no key-down event: both are watched.
    if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) {
        auto& key = static_cast<wxKeyEvent&>(event);
        altAlone_ = key.GetKeyCode() == WXK_ALT && (key.GetModifiers() & ~wxMOD_ALT) == 0;
    } else if (type == wxEVT_KEY_UP) {
        auto& key = static_cast<wxKeyEvent&>(event);
        wxWindow* window = wxDynamicCast(key.GetEventObject(), wxWindow);
        if (key.GetKeyCode() == WXK_ALT && altAlone_ && window && wxGetTopLevelParent(window) == &frame_) {
            altAlone_ = false;
            if (keyTipsShown())
                frame_.CallAfter([this] { focusPage(); });
            else
                frame_.CallAfter([this] { showKeyTips(); });
        }
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
        altAlone_ = false;
        if (keyTipsShown())
            frame_.CallAfter([this] {
                hideKeyTips();
                if (area_ == Area::Ribbon)
                    focusPage();
            });
    } else if (type == wxEVT_KILL_FOCUS && !moving_ && area_ != Area::Page &&
               focusable_ && event.GetEventObject() == focusable_.get()) {
        // The mouse put the focus elsewhere: the page's, unless it went
        // to another area on purpose.
        area_ = Area::Page;
        hideKeyTips();
        KeyboardMarks::get().setFocus({});
        frame_.CallAfter([this] {
            if (area_ == Area::Page)
                releaseFocusables();
        });
    }
    return Event_Skip;
}

} // namespace mgx
