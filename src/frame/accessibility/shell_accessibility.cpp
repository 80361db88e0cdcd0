/*
 * Turns the ribbon, its pages, panels and button bars, and the notebook's tab strips into lists of
 * accessible controls. Each expose function hands its window a source object; items() builds the
 * list at each call, while activate() and close() find the control again by its key and act
 * through the toolkit's events or calls. The focus functions must report the same keys as items(),
 * or the focus would match no control. The sources hold plain pointers to the windows they
 * describe. The notebook's events are bound last, so that new strips get a source and a newly
 * selected tab is announced.
 */
#include "shell_accessibility.h"

#include "drawn_accessible.h"
#include "key_tip_letters.h"
#include "keyboard_marks.h"
#include "ribbon_items.h"
#include "screen_reader_news.h"
#include "translations.h"

#include <wx/aui/auibook.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/toplevel.h>

#include <cstdint>

namespace mgx {

wxRect ShellRibbonBar::pageTabRect(const wxRibbonPage* page) const
{
    for (size_t i = 0; i < m_pages.GetCount(); ++i)
        if (m_pages.Item(i).page == page)
            return m_pages.Item(i).shown ? m_pages.Item(i).rect : wxRect();
    return wxRect();
}

namespace {

// The address serves as an identity only: keys are compared with the keys of the objects present
// now and are not turned back into pointers.
long keyOf(const void* object)
{
    return static_cast<long>(reinterpret_cast<std::intptr_t>(object));
}

constexpr long cornerKey = 1; // a panel's only control
// The small buttons of the ribbon and of the tab strip, beside controls
// keyed by their objects' addresses.
constexpr long toggleKey = 1;
constexpr long helpKey = 2;
// The values 1 and 2 are used again here without a clash, because a key is only looked up within
// the source of its own window.
constexpr long closeButtonKey = 1;
constexpr long windowListKey = 2;

AccessibleItem smallButton(long key, AccessibleRole role, const wxString& name, const wxRect& rect)
{
    AccessibleItem item;
    item.key = key;
    item.role = role;
    item.name = name;
    item.rect = rect;
    return item;
}

// The key tip's letter of the page, as the keyboard gives it; empty for none.
wxString pageTip(wxRibbonBar* ribbon, const wxRibbonPage* page)
{
    // keyTipLetters gives one tip per label, in the same order, so the labels of all shown pages
    // go in even though a single tip is wanted. A page that is not shown finds no match and gets
    // an empty tip.
    const std::vector<wxRibbonPage*> pages = shownRibbonPages(ribbon);
    std::vector<wxString> labels;
    for (const wxRibbonPage* shown : pages)
        labels.push_back(shown->GetLabel());
    const std::vector<wxString> tips = keyTipLetters(labels);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page)
            return tips[i];
    return wxString();
}

// The keys of a page's item (a button, a panel's corner) with the key tips.
wxString itemTipBinding(const wxWindow* window, int id)
{
    // The depth differs by item: a panel can have the page as its direct parent, while a button
    // bar has its panel in between. Climbing until a page turns up covers both.
    wxWindow* parent = window ? window->GetParent() : nullptr;
    while (parent && !wxDynamicCast(parent, wxRibbonPage))
        parent = parent->GetParent();
    // The loop stops at a page or at null, so the static cast needs no further test.
    auto* page = static_cast<wxRibbonPage*>(parent);
    auto* ribbon = page ? wxDynamicCast(page->GetParent(), wxRibbonBar) : nullptr;
    if (!ribbon)
        return wxString();
    const std::vector<RibbonItem> items = ribbonItems(page);
    std::vector<wxString> labels;
    for (const RibbonItem& item : items)
        labels.push_back(item.label);
    const std::vector<wxString> tips = keyTipLetters(labels);
    // The window and the id are compared together, as an id alone would not tell a button from a
    // panel's corner with the same number. The page's tip goes first in the binding, then the
    // item's.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].window == window && items[i].id == id)
            return keyTipBinding({pageTip(ribbon, page), tips[i]});
    return wxString();
}

class RibbonBarSource : public AccessibleSource {
public:
    explicit RibbonBarSource(wxRibbonBar* ribbon) : ribbon_(ribbon) {}

    wxString name() const override { return translate("Ruban"); }
    WindowRole role() const override { return WindowRole::PageTabList; }

    std::vector<AccessibleItem> items() const override
    {
        std::vector<AccessibleItem> items;
        // Null for a plain wxRibbonBar: its tabs are then listed with empty rectangles, and its
        // toggle and help buttons are left out.
        const auto* shell = dynamic_cast<const ShellRibbonBar*>(ribbon_);
        const int active = ribbon_->GetActivePage();
        // The index runs over hidden pages too, because GetActivePage counts them. With pages A, B
        // (hidden) and C active, C is second in the list but is matched as selected at index 2.
        for (size_t i = 0; i < ribbon_->GetPageCount(); ++i) {
            if (!ribbon_->IsPageShown(i))
                continue;
            const wxRibbonPage* page = ribbon_->GetPage(static_cast<int>(i));
            AccessibleItem item;
            item.key = keyOf(page);
            item.role = AccessibleRole::PageTab;
            item.name = page->GetLabel();
            item.rect = shell ? shell->pageTabRect(page) : wxRect();
            item.selected = static_cast<int>(i) == active;
            item.keyBinding = keyTipBinding({pageTip(ribbon_, page)});
            items.push_back(item);
        }
        if (shell && (ribbon_->GetWindowStyleFlag() & wxRIBBON_BAR_SHOW_TOGGLE_BUTTON)) {
            // The expanded mode, where the panels show only temporarily, counts as minimised as
            // well; activate() agrees, since it pins the panels from any mode but pinned.
            const bool minimised = ribbon_->GetDisplayMode() != wxRIBBON_BAR_PINNED;
            items.push_back(smallButton(toggleKey, AccessibleRole::PushButton,
                                        minimised ? translate("Afficher le ruban") : translate(L"Réduire le ruban"),
                                        shell->toggleButtonRect()));
        }
        if (shell && (ribbon_->GetWindowStyleFlag() & wxRIBBON_BAR_SHOW_HELP_BUTTON))
            items.push_back(
                smallButton(helpKey, AccessibleRole::PushButton, translate("Aide"), shell->helpButtonRect()));
        return items;
    }

    // As a click on the tab: the page is asked for, may be refused, shown.
    // The bar's buttons as clicked: the panels pinned or minimised, help.
    void activate(long key) override
    {
        if (key == toggleKey) {
            ribbon_->ShowPanels(ribbon_->GetDisplayMode() == wxRIBBON_BAR_PINNED ? wxRIBBON_BAR_MINIMIZED
                                                                                 : wxRIBBON_BAR_PINNED);
            wxRibbonBarEvent toggled(wxEVT_RIBBONBAR_TOGGLED, ribbon_->GetId());
            toggled.SetEventObject(ribbon_);
            ribbon_->ProcessWindowEvent(toggled);
            // The button's name depends on the display mode, so the list has to be read again
            // after the toggle.
            drawnControlsChanged(ribbon_);
            return;
        }
        if (key == helpKey) {
            wxRibbonBarEvent help(wxEVT_RIBBONBAR_HELP_CLICK, ribbon_->GetId());
            help.SetEventObject(ribbon_);
            ribbon_->ProcessWindowEvent(help);
            return;
        }
        for (size_t i = 0; i < ribbon_->GetPageCount(); ++i) {
            wxRibbonPage* page = ribbon_->GetPage(static_cast<int>(i));
            if (keyOf(page) != key || !ribbon_->IsPageShown(i))
                continue;
            // Choosing the tab already active ends here, with no event sent.
            if (static_cast<int>(i) == ribbon_->GetActivePage())
                return;
            // SetActivePage sends no events itself, so both are sent by hand. The order matters: a
            // handler that vetoes this first one keeps the old page, and PAGE_CHANGED must not
            // follow.
            wxRibbonBarEvent changing(wxEVT_RIBBONBAR_PAGE_CHANGING, ribbon_->GetId(), page);
            changing.SetEventObject(ribbon_);
            ribbon_->ProcessWindowEvent(changing);
            if (!changing.IsAllowed())
                return;
            ribbon_->SetActivePage(i);
            ribbon_->Refresh();
            wxRibbonBarEvent changed(wxEVT_RIBBONBAR_PAGE_CHANGED, ribbon_->GetId(), page);
            changed.SetEventObject(ribbon_);
            ribbon_->ProcessWindowEvent(changed);
            return;
        }
    }

private:
    wxRibbonBar* ribbon_;
};

// A window that is only a named group.
class NamedWindowSource : public AccessibleSource {
public:
    // The name is a copy taken at construction; a label changed afterwards is not followed, unlike
    // PanelSource, which asks its panel each time.
    NamedWindowSource(wxString name, WindowRole role) : name_(std::move(name)), role_(role) {}

    wxString name() const override { return name_; }
    WindowRole role() const override { return role_; }
    std::vector<AccessibleItem> items() const override { return {}; }
    void activate(long) override {}

private:
    wxString name_;
    WindowRole role_;
};

// A panel as a group with at most one control, its dialog corner. The buttons inside belong to the
// panel's button bar, which has a source of its own.
class PanelSource : public AccessibleSource {
public:
    PanelSource(wxRibbonPanel* panel, bool hasExtButton) : panel_(panel), hasExtButton_(hasExtButton) {}

    wxString name() const override { return panel_->GetLabel(); }
    WindowRole role() const override { return WindowRole::Panel; }

    std::vector<AccessibleItem> items() const override
    {
        if (!hasExtButton_)
            return {};
        AccessibleItem corner;
        corner.key = cornerKey;
        corner.role = AccessibleRole::PushButton;
        corner.name = panelDialogName(panel_->GetLabel());
        // On other panel classes the rectangle stays empty. ShellRibbonPanel also gives an empty
        // one while the panel is minimised, yet the corner remains in the list.
        if (const auto* shell = dynamic_cast<const ShellRibbonPanel*>(panel_))
            corner.rect = shell->extButtonRect();
        corner.keyBinding = itemTipBinding(panel_, panel_->GetId());
        return {corner};
    }

    // The key is ignored because the corner is the only control there is to run.
    void activate(long) override
    {
        wxRibbonPanelEvent event(wxEVT_RIBBONPANEL_EXTBUTTON_ACTIVATED, panel_->GetId(), panel_);
        event.SetEventObject(panel_);
        panel_->ProcessWindowEvent(event);
    }

private:
    wxRibbonPanel* panel_;
    bool hasExtButton_;
};

// Works from a list of buttons fixed when the bar is exposed, checked against the bar at each use.
// A button removed from the bar drops out of the list; one added later does not appear until the
// bar is exposed with it.
class ButtonBarSource : public AccessibleSource {
public:
    struct Button {
        int id;
        bool dropDown;
        wxString name;
    };

    ButtonBarSource(wxRibbonButtonBar* bar, wxString name, std::vector<Button> buttons)
        : bar_(bar), name_(std::move(name)), buttons_(std::move(buttons))
    {
    }

    wxString name() const override { return name_; }
    WindowRole role() const override { return WindowRole::ToolBar; }

    std::vector<AccessibleItem> items() const override
    {
        std::vector<AccessibleItem> items;
        for (const Button& button : buttons_) {
            if (!bar_->GetItemById(button.id))
                continue;
            AccessibleItem item;
            item.key = button.id;
            item.role = button.dropDown ? AccessibleRole::MenuButton : AccessibleRole::PushButton;
            item.name = button.name;
            // A hidden bar gives empty rectangles, so its buttons stay listed without claiming a
            // place on the screen.
            item.rect = bar_->IsShown() ? bar_->GetItemRect(button.id) : wxRect();
            item.keyBinding = itemTipBinding(bar_, button.id);
            items.push_back(item);
        }
        return items;
    }

    // A drop-down button is all arrow: the mouse's click on it is the
    // drop-down event.
    void activate(long key) override
    {
        for (const Button& button : buttons_) {
            if (button.id != key)
                continue;
            // Looked up again, as the button may have left the bar since the list was read.
            wxRibbonButtonBarButtonBase* item = bar_->GetItemById(button.id);
            if (!item)
                return;
            wxRibbonButtonBarEvent event(
                button.dropDown ? wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED : wxEVT_RIBBONBUTTONBAR_CLICKED,
                button.id, bar_, item);
            event.SetEventObject(bar_);
            bar_->ProcessWindowEvent(event);
            return;
        }
    }

private:
    wxRibbonButtonBar* bar_;
    wxString name_;
    std::vector<Button> buttons_;
};

// Describes one row of tabs; a split notebook has several, each with its own source. Places within
// the strip and places within the notebook are therefore different numbers, and each call below
// needs the right one.
class TabStripSource : public AccessibleSource {
public:
    TabStripSource(wxAuiNotebook* notebook, wxAuiTabCtrl* strip) : notebook_(notebook), strip_(strip) {}

    wxString name() const override { return translate("Onglets"); }
    WindowRole role() const override { return WindowRole::PageTabList; }

    std::vector<AccessibleItem> items() const override
    {
        std::vector<AccessibleItem> items;
        for (size_t i = 0; i < strip_->GetPageCount(); ++i) {
            const wxAuiNotebookPage& page = strip_->GetPage(i);
            AccessibleItem item;
            // The page's window identifies the tab, so the key survives a reordering of the tabs,
            // which an index would not.
            item.key = keyOf(page.window);
            item.role = AccessibleRole::PageTab;
            item.name = page.caption;
            item.rect = page.rect;
            item.selected = page.active;
            item.closable = true;
            items.push_back(item);
        }
        const wxAuiTabContainerButtonArray& buttons = StripButtons::of(*strip_);
        // Only the close and window-list buttons are taken; others, such as the scroll arrows, are
        // passed over.
        for (size_t i = 0; i < buttons.GetCount(); ++i) {
            const wxAuiTabContainerButton& button = buttons.Item(i);
            if (button.id == wxAUI_BUTTON_CLOSE)
                items.push_back(smallButton(closeButtonKey, AccessibleRole::PushButton, translate("Fermer l'onglet"),
                                            shownRect(button)));
            else if (button.id == wxAUI_BUTTON_WINDOWLIST)
                items.push_back(smallButton(windowListKey, AccessibleRole::MenuButton,
                                            translate("Liste des onglets"), shownRect(button)));
        }
        return items;
    }

    // The strip's buttons as the mouse's click sends them: the strip opens
    // its list of tabs, the notebook closes the selected tab.
    void activate(long key) override
    {
        if (key == closeButtonKey || key == windowListKey) {
            sendButton(key == closeButtonKey ? wxAUI_BUTTON_CLOSE : wxAUI_BUTTON_WINDOWLIST, strip_->GetActivePage());
            return;
        }
        for (size_t i = 0; i < strip_->GetPageCount(); ++i) {
            wxWindow* window = strip_->GetPage(i).window;
            if (keyOf(window) != key)
                continue;
            // Converts from the strip to the notebook. If C of A, B, C is split off into its own
            // row, it is at 0 in that strip but at 2 in the notebook, and SetSelection wants the
            // 2.
            const int index = notebook_->GetPageIndex(window);
            if (index != wxNOT_FOUND)
                notebook_->SetSelection(static_cast<size_t>(index));
            return;
        }
    }

    // As the tab's own close button: the notebook asks, closes, tells.
    void close(long key) override
    {
        for (size_t i = 0; i < strip_->GetPageCount(); ++i)
            if (keyOf(strip_->GetPage(i).window) == key) {
                // Here the place in the strip is right, because the event is sent in the strip's
                // name.
                sendButton(wxAUI_BUTTON_CLOSE, static_cast<int>(i));
                return;
            }
    }

private:
    // The buttons the strip draws by its tabs (the toolkit keeps them to itself).
    struct StripButtons : wxAuiTabCtrl {
        // Naming the protected member through a derived struct satisfies the access check, while
        // the resulting member pointer belongs to the base class. It can thus be applied to any
        // wxAuiTabCtrl, with no cast and no StripButtons object ever made.
        static const wxAuiTabContainerButtonArray& of(const wxAuiTabCtrl& strip)
        {
            return strip.*(&StripButtons::m_buttons);
        }
    };

    static wxRect shownRect(const wxAuiTabContainerButton& button)
    {
        return button.curState & wxAUI_BUTTON_STATE_HIDDEN ? wxRect() : button.rect;
    }

    // The integer carries which button was pressed and the selection carries the tab's place in
    // this strip. The strip's id and object are set as for a real click, so the notebook can tell
    // which row it came from.
    void sendButton(int button, int index)
    {
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_BUTTON, strip_->GetId());
        event.SetInt(button);
        event.SetSelection(index);
        event.SetEventObject(strip_);
        strip_->GetEventHandler()->ProcessEvent(event);
    }

    wxAuiNotebook* notebook_;
    wxAuiTabCtrl* strip_;
};

} // namespace

void exposeRibbonBar(wxRibbonBar* ribbon)
{
    exposeDrawnControls(ribbon, std::make_unique<RibbonBarSource>(ribbon));
}

// The label is read now, so it must be set on the page before this call.
void exposeRibbonPage(wxRibbonPage* page)
{
    exposeDrawnControls(page, std::make_unique<NamedWindowSource>(page->GetLabel(), WindowRole::Panel));
}

void exposeRibbonPanel(wxRibbonPanel* panel, bool hasExtButton)
{
    exposeDrawnControls(panel, std::make_unique<PanelSource>(panel, hasExtButton));
}

// The labels are translated once, here. The ids become the keys, which is why focusRibbonButton
// can pass a button's id unchanged.
void exposeButtonBar(wxRibbonButtonBar* bar, const wxString& panelLabel, const std::vector<RibbonButtonModel>& buttons)
{
    std::vector<ButtonBarSource::Button> shown;
    shown.reserve(buttons.size());
    for (const RibbonButtonModel& button : buttons)
        shown.push_back({button.id, button.kind == RibbonButtonModel::Kind::DropDown, translate(button.label)});
    exposeDrawnControls(bar, std::make_unique<ButtonBarSource>(bar, panelLabel, std::move(shown)));
}

// Strips that already have a source are skipped, so this can be called again after every change
// without replacing the sources in use.
void exposeTabStrips(wxAuiNotebook* notebook)
{
    for (wxWindow* child : notebook->GetChildren())
        if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child))
            if (!drawnControlsSource(strip))
                exposeDrawnControls(strip, std::make_unique<TabStripSource>(notebook, strip));
}

void focusRibbonButton(wxRibbonButtonBar* bar, int buttonId)
{
    setAccessibleFocus(bar, buttonId);
}

void focusRibbonPanelCorner(wxRibbonPanel* panel)
{
    setAccessibleFocus(panel, cornerKey);
}

void focusRibbonPageTab(wxRibbonBar* ribbon, const wxRibbonPage* page)
{
    setAccessibleFocus(ribbon, keyOf(page));
}

// The page is the window shown under the tab, not the tab itself; its address is the key that
// TabStripSource lists.
void focusTab(wxAuiTabCtrl* strip, const wxWindow* page)
{
    setAccessibleFocus(strip, keyOf(page));
}

void leaveDrawnFocus()
{
    setAccessibleFocus(nullptr, std::nullopt);
}

namespace {

// The selected tab by its title and place, as news: said when the tab
// changes while the keyboard is not on the tabs (Ctrl+Tab from the page, a
// tab opened or closed). On the tabs the tab is said as it takes the focus.
void tellSelectedTab(wxAuiNotebook* notebook)
{
    const int selection = notebook->GetSelection();
    // Not while the window is in the background (or not shown yet, as its
    // first tab opens at start): the user is elsewhere.
    auto* top = wxDynamicCast(wxGetTopLevelParent(notebook), wxTopLevelWindow);
    if (selection == wxNOT_FOUND || !top || !top->IsActive())
        return;
    // A mark on a ribbon part also has a window, but not one the notebook knows as a page, so the
    // tab is still announced then.
    const MarkedPart& marked = KeyboardMarks::get().focus();
    if (marked.window && notebook->GetPageIndex(const_cast<wxWindow*>(marked.window)) != wxNOT_FOUND)
        return;
    // The selection counts from zero and the spoken place from one: selection 2 of 5 tabs ends in
    // "3 / 5".
    tellScreenReaders(notebook, notebook->GetPageText(static_cast<size_t>(selection)) + ", " + translate("onglet") +
                                    wxString::Format(" %d / %d", selection + 1, static_cast<int>(notebook->GetPageCount())));
}

} // namespace

void exposeTabStripsAsTheyCome(wxAuiNotebook* notebook)
{
    exposeTabStrips(notebook);
    const auto expose = [notebook](wxAuiNotebookEvent& event) {
        // Skipping lets the event go on to other handlers, which would otherwise not receive it.
        event.Skip();
        exposeTabStrips(notebook);
    };
    // New strips get their source first, so that the refresh after it reaches them too; the
    // announcement comes last.
    notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [notebook](wxAuiNotebookEvent& event) {
        event.Skip();
        exposeTabStrips(notebook);
        // The tabs' selected states now, not at the strip's next paint.
        for (wxWindow* child : notebook->GetChildren())
            if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child))
                drawnControlsChanged(strip);
        tellSelectedTab(notebook);
    });
    // A drag can end with a tab split off into a new row, which needs a source even if the
    // selected tab stays the same.
    notebook->Bind(wxEVT_AUINOTEBOOK_END_DRAG, expose);
}

} // namespace mgx
