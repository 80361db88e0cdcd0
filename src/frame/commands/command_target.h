#pragma once
// What the window's commands act on: the tabs and their pages, and the other
// parts of the window that a command opens or moves to. The frame answers
// for them; the command table and the dispatcher know nothing else of it.

class wxTextCtrl;
class wxWebView;
class wxWindow;
class wxString;

namespace mgx {

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // The window that a command's dialogs belong to.
    virtual wxWindow& commandWindow() = 0;
    // The selected tab's web view; null without one.
    virtual wxWebView* currentWebView() const = 0;

    // A page address ("/...") or a dialog address ("#...") in the current tab.
    virtual void openPage(const wxString& address) = 0;
    virtual void openDialog(const wxString& address) = 0;
    // A new tab on the server's start page.
    virtual void addServerTab() = 0;
    virtual void closeCurrentTab() = 0;
    virtual void closeAllTabs() = 0;
    // The newest closed tab again, with its history; nothing when none is left.
    virtual void reopenClosedTab() = 0;
    // step places after (before, when negative) the selected tab, going round.
    virtual void selectTab(int step) = 0;
    // One step in (direction > 0) or out; 0 resets.
    virtual void zoomPage(int direction) = 0;

    virtual void showFindBar() = 0;
    // The find bar's field while it holds the keyboard (the clipboard keys
    // are the field's then); null otherwise.
    virtual wxTextCtrl* focusedFindField() const = 0;
    virtual void showCommandSearch() = 0;

    // F6 and Shift+F6: the next or previous area of the window.
    virtual void moveKeyboardArea(int step) = 0;
    virtual void showKeyTips() = 0;
};

} // namespace mgx
