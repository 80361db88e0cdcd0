#pragma once
// The main window by keyboard. Three areas hold the keyboard in turn (F6 and
// Shift+F6): the page, the ribbon and the tab strip; the ribbon and the tab
// strip, drawn by the toolkit, show a focus ring on the part that has it.
// In the ribbon the arrows move between buttons and pages, Enter runs; in
// the tab strip the arrows choose the tab. Alt pressed and released alone
// (or F10) shows the key tips. Shortcuts are found by the key's place when
// the keyboard layout gives no Latin character (key_position.h).

#include "ribbon_items.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class wxRibbonPage;
class wxAuiTabCtrl;

namespace mgx {

class KeyboardHost;

// The modifiers the keys are told apart by: Alt, Ctrl and Shift.
inline int keyModifiers(const wxKeyEvent& event)
{
    return event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
}

inline bool isEnterKey(int key)
{
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE;
}

// The class is spread over frame_keyboard.cpp (the areas, the tab strip,
// the keys), ribbon_keyboard.cpp and key_tips.cpp.
class FrameKeyboard : public wxEventFilter {
public:
    enum class Area { Page, Ribbon, Tabs };

    explicit FrameKeyboard(KeyboardHost& host);
    ~FrameKeyboard() override;
    FrameKeyboard(const FrameKeyboard&) = delete;
    FrameKeyboard& operator=(const FrameKeyboard&) = delete;

    Area area() const { return area_; }

    // The keyboard goes to the page of the selected tab (to the window
    // around the notebook when there is no tab).
    void focusPage();
    // F6 (step 1) and Shift+F6 (step -1): the next area that can take it.
    void moveArea(int step);
    // Alt alone or F10: the letters over the ribbon's page tabs.
    void showKeyTips();
    bool keyTipsShown() const { return tipState_ != TipState::None; }

    // A tab was selected: the tab strip keeps the keyboard when it has it,
    // else the page takes it.
    void tabSelected();
    // The ribbon was rebuilt: what the keyboard held there has gone.
    void ribbonRebuilt();

    // The frame's key hook: the keys of the area, then the shortcuts.
    void onCharHook(wxKeyEvent& event);
    void onActivate(wxActivateEvent& event);

    // Sees Alt pressed and released alone, clicks and focus changes.
    int FilterEvent(wxEvent& event) override;

private:
    enum class TipState { None, Pages, Buttons };

    bool ribbonKey(wxKeyEvent& event);
    bool tabsKey(wxKeyEvent& event);
    void tipKey(wxKeyEvent& event);
    bool shortcutKey(wxKeyEvent& event);

    bool enterRibbon();
    bool enterTabs();
    // Gives the GTK focus to window, which takes it only while we want.
    void focusWindow(wxWindow* window);
    void releaseFocusables();

    std::vector<RibbonItem> items() const;
    void markItem();
    void moveItem(int step);
    void movePage(int step);
    void runItem(const RibbonItem& item);
    wxAuiTabCtrl* selectedTabRow() const;
    void markTab();

    void showButtonTips(wxRibbonPage* page);
    void hideKeyTips();
    // The tip a typed key chooses: its character, or what the same key
    // gives in another layout.
    int typedTip(const wxKeyEvent& event, const std::vector<wxString>& tips) const;
    bool rightToLeft() const;

    KeyboardHost& host_;
    Area area_ = Area::Page;
    int itemIndex_ = 0;
    TipState tipState_ = TipState::None;
    std::vector<wxRibbonPage*> tipPages_;
    std::vector<RibbonItem> tipItems_;
    std::vector<wxString> tips_;
    Area areaBeforeTips_ = Area::Page;
    bool altAlone_ = false;
    bool moving_ = false; // the focus is being moved on purpose
    wxWeakRef<wxWindow> focusable_; // made focusable for the keyboard (a tab row may go)
};

} // namespace mgx
