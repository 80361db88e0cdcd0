#pragma once
// What the window's keyboard handling reaches of the window it is in: the
// three areas that hold the keyboard in turn, and the shortcuts.

class wxAuiNotebook;
class wxRibbonBar;
class wxWebView;
class wxWindow;

namespace mgx {

class KeyboardHost {
public:
    virtual ~KeyboardHost() = default;

    // The top-level window the keys are typed in.
    virtual wxWindow& keyboardWindow() = 0;
    // What holds the keyboard when there is no tab: the window around the
    // notebook, where the shortcuts still arrive.
    virtual wxWindow* pageHolder() const = 0;
    // The selected tab's web view; null without one.
    virtual wxWebView* currentWebView() const = 0;
    virtual wxAuiNotebook* notebook() const = 0;
    // Null until the first description.
    virtual wxRibbonBar* ribbonBar() const = 0;
    // The find bar while it is shown; null otherwise.
    virtual wxWindow* shownFindBar() const = 0;
    // step places after (before, when negative) the selected tab, going round.
    virtual void selectTab(int step) = 0;
    // Runs the command of a shortcut (flags: wxACCEL_* modifiers, keyCode as
    // the command table has it); false for a key that is none.
    virtual bool runShortcut(int flags, int keyCode) = 0;
};

} // namespace mgx
