// FrameKeyboard: the areas that hold the keyboard in turn, the tab strip, and
// the keys of the frame (its key hook and the event filter).
#include "frame_keyboard.h"

#include "key_position.h"
#include "keyboard_marks.h"
#include "keyboard_host.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/ribbon/bar.h>
#include <wx/webview.h>

#include <algorithm>
#include <cctype>

namespace mgx {

namespace {

bool isInside(const wxWindow* window, const wxWindow* area)
{
    for (; window; window = window->GetParent())
        if (window == area)
            return true;
    return false;
}

} // namespace

FrameKeyboard::FrameKeyboard(KeyboardHost& host) : host_(host)
{
    wxEvtHandler::AddFilter(this);
}

FrameKeyboard::~FrameKeyboard()
{
    wxEvtHandler::RemoveFilter(this);
    KeyboardMarks::get().setTips({});
    KeyboardMarks::get().setFocus({});
}

bool FrameKeyboard::rightToLeft() const
{
    return host_.keyboardWindow().GetLayoutDirection() == wxLayout_RightToLeft;
}

void FrameKeyboard::focusWindow(wxWindow* window)
{
    moving_ = true;
    if (focusable_ && focusable_ != window)
        focusable_->SetCanFocus(focusable_->AcceptsFocus());
    focusable_ = window;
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
    area_ = Area::Page;
    KeyboardMarks::get().setFocus({});
    moving_ = true;
    if (wxWebView* view = host_.currentWebView())
        view->SetFocus();
    else
        host_.pageHolder()->SetFocus();
    moving_ = false;
    releaseFocusables();
}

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
// The tab strip.

wxAuiTabCtrl* FrameKeyboard::selectedTabRow() const
{
    wxAuiNotebook* notebook = host_.notebook();
    const int selection = notebook->GetSelection();
    if (selection == wxNOT_FOUND)
        return nullptr;
    wxAuiTabCtrl* row = nullptr;
    int index = 0;
    if (!notebook->FindTab(notebook->GetPage(selection), &row, &index))
        return nullptr;
    return row;
}

void FrameKeyboard::markTab()
{
    wxAuiNotebook* notebook = host_.notebook();
    const int selection = notebook->GetSelection();
    // The tab is drawn by its row.
    KeyboardMarks::get().setFocus(selection == wxNOT_FOUND ? MarkedPart()
                                                           : MarkedPart{notebook->GetPage(selection), 0},
                                  selectedTabRow());
}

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
    if (keyModifiers(event) != wxMOD_NONE)
        return false;
    const int right = rightToLeft() ? -1 : 1;
    switch (key) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        host_.selectTab(-right);
        return true;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        host_.selectTab(right);
        return true;
    case WXK_ESCAPE:
    case WXK_UP:
    case WXK_DOWN:
        focusPage();
        return true;
    default:
        if (isEnterKey(key)) {
            focusPage();
            return true;
        }
    }
    return false;
}

// --- Key tips ---------------------------------------------------------------
// Keys.

bool FrameKeyboard::shortcutKey(wxKeyEvent& event)
{
    const int modifiers = keyModifiers(event);
    const unsigned keycode = event.GetRawKeyFlags();
    const int keyCode = shortcutKeyCode(event.GetKeyCode(), keycode,
                                        isLayoutIndependent(event.GetKeyCode()) ? std::vector<unsigned>()
                                                                                : keysymsOfKey(keycode));
    // Letters are upper case in the table, whatever Caps Lock says.
    const int wanted = keyCode < 127 ? static_cast<int>(std::toupper(keyCode)) : keyCode;
    return host_.runShortcut(modifiers, wanted);
}

void FrameKeyboard::onCharHook(wxKeyEvent& event)
{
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
    host_.keyboardWindow().CallAfter([this] {
        if (area_ != Area::Page)
            return;
        const wxWindow* focus = wxWindow::FindFocus();
        const wxWindow* bar = host_.shownFindBar();
        if (focus && bar && isInside(focus, bar))
            return;
        wxWebView* view = host_.currentWebView();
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
        // At once, not later: keys typed while the window was busy wait in
        // the queue behind this one, and the letters after Alt are the tips'.
        if (key.GetKeyCode() == WXK_ALT && altAlone_ && window && wxGetTopLevelParent(window) == &host_.keyboardWindow()) {
            altAlone_ = false;
            if (keyTipsShown())
                focusPage();
            else
                showKeyTips();
        }
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
        altAlone_ = false;
        if (keyTipsShown()) {
            hideKeyTips();
            // The click goes where it was aimed first.
            host_.keyboardWindow().CallAfter([this] {
                if (area_ == Area::Ribbon && !keyTipsShown())
                    focusPage();
            });
        }
    } else if (type == wxEVT_KILL_FOCUS && !moving_ && area_ != Area::Page &&
               focusable_ && event.GetEventObject() == focusable_.get()) {
        // The mouse put the focus elsewhere: the page's, unless it went
        // to another area on purpose.
        area_ = Area::Page;
        hideKeyTips();
        KeyboardMarks::get().setFocus({});
        host_.keyboardWindow().CallAfter([this] {
            if (area_ == Area::Page)
                releaseFocusables();
        });
    }
    return Event_Skip;
}

} // namespace mgx
