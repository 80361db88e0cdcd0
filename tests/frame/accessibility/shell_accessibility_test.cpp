// What assistive technologies are shown of the ribbon and the tab strip, read
// in the program through ATK as the accessibility bus reads it: names,
// roles, states, places on the screen, and "click" running the control.
#include "drawn_accessible.h"
#include "frame_keyboard.h"
#include "frame_fixture.h"
#include "shell_accessibility.h"

#include <wx/aui/auibook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace mgx;
using mgx::test::FrameTest;
using mgx::test::fixtureText;
using mgx::test::pumpUntil;

namespace {

// GTK keeps ownership of the returned accessible, so callers must not unref it.
AtkObject* accessibleOf(wxWindow* window)
{
    return gtk_widget_get_accessible(window->GetHandle());
}

std::string nameOf(AtkObject* object)
{
    // ATK returns null for an object without a name, and a std::string must not be built from
    // null, so such an object reads as "".
    const gchar* name = atk_object_get_name(object);
    return name ? name : "";
}

bool hasState(AtkObject* object, AtkStateType state)
{
    // ATK hands over a new reference to the state set, which has to be released after the one
    // lookup.
    AtkStateSet* set = atk_object_ref_state_set(object);
    const bool has = atk_state_set_contains_state(set, state);
    g_object_unref(set);
    return has;
}

// The children that stand for drawn controls (the others are widgets').
std::vector<AtkObject*> drawnChildren(AtkObject* parent)
{
    std::vector<AtkObject*> children;
    const gint count = atk_object_get_n_accessible_children(parent);
    for (gint i = 0; i < count; ++i) {
        // This call returns a reference of our own, so both paths below have to give it back.
        AtkObject* child = atk_object_ref_accessible_child(parent, i);
        if (!child)
            continue;
        // Accessibles of real widgets derive from GtkAccessible and those of drawn controls do
        // not, which is how the two are told apart.
        if (GTK_IS_ACCESSIBLE(child)) {
            g_object_unref(child);
            continue;
        }
        EXPECT_EQ(atk_object_get_parent(child), parent);
        // The index counts all children, widgets' included, so it is compared with i and not with
        // the position in the returned vector.
        EXPECT_EQ(atk_object_get_index_in_parent(child), i);
        children.push_back(child);
        g_object_unref(child); // the window's accessible keeps it
    }
    return children;
}

// Those of one role, in order.
std::vector<AtkObject*> ofRole(const std::vector<AtkObject*>& objects, AtkRole role)
{
    std::vector<AtkObject*> found;
    for (AtkObject* object : objects)
        if (atk_object_get_role(object) == role)
            found.push_back(object);
    return found;
}

std::vector<std::string> namesOf(const std::vector<AtkObject*>& objects)
{
    std::vector<std::string> names;
    for (AtkObject* object : objects)
        names.push_back(nameOf(object));
    return names;
}

// The first drawn child with this name, or null. The pointer is borrowed, as in drawnChildren().
AtkObject* childNamed(AtkObject* parent, const std::string& name)
{
    for (AtkObject* child : drawnChildren(parent))
        if (nameOf(child) == name)
            return child;
    return nullptr;
}

// Runs action 0 only if it is called "click". The result says just that the action was accepted;
// callers wait for its effect with pumpUntil().
bool click(AtkObject* object)
{
    if (!ATK_IS_ACTION(object) || atk_action_get_n_actions(ATK_ACTION(object)) < 1 ||
        std::string(atk_action_get_name(ATK_ACTION(object), 0)) != "click")
        return false;
    return atk_action_do_action(ATK_ACTION(object), 0);
}

// A tab's second action.
bool closeAction(AtkObject* object)
{
    // Requires exactly two actions, so an object that offers only "click" gives false instead of
    // running something else.
    if (!ATK_IS_ACTION(object) || atk_action_get_n_actions(ATK_ACTION(object)) != 2 ||
        std::string(atk_action_get_name(ATK_ACTION(object), 1)) != "close")
        return false;
    return atk_action_do_action(ATK_ACTION(object), 1);
}

wxRect screenExtents(AtkObject* object)
{
    // The zeros leave an empty rectangle if nothing is filled in, and the tests wait on IsEmpty()
    // until a control has its place. Screen coordinates make the result comparable with
    // GetScreenRect().
    gint x = 0, y = 0, width = 0, height = 0;
    atk_component_get_extents(ATK_COMPONENT(object), &x, &y, &width, &height, ATK_XY_SCREEN);
    return wxRect(x, y, width, height);
}

// Looks at direct children only and takes the first that is a T or derived from it. To reach a
// button bar the tests therefore go step by step, from the page to its panel and from the panel to
// its bar.
template <typename T> T* childOfKind(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// SetUp() runs before the test body, so the server flag is already set when a test calls
// makeFrame() and the ribbon is built from its description.
class ShellAccessibilityTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        mgx::serverMode = true; // the example's second page is for servers
    }

    // Shown and laid out, so that the controls have their places.
    void show()
    {
        frame->Show();
        frame->Update();
        runIdle();
    }
};

// Follows one ribbon from its first display through clicks, a page change and focus moves to a
// rebuild. The steps build on each other: the accessibles collected early are used until setupUI()
// replaces them.
TEST_F(ShellAccessibilityTest, RibbonPagesButtonsAndDialogCornersAreNamedAndRun)
{
    makeFrame(fixtureText("example.xml"));
    show();
    wxRibbonBar* ribbon = frame->ribbon().bar();
    ASSERT_NE(ribbon, nullptr);

    AtkObject* tabList = accessibleOf(ribbon);
    EXPECT_EQ(atk_object_get_role(tabList), ATK_ROLE_PAGE_TAB_LIST);
    EXPECT_EQ(nameOf(tabList), "Ruban");
    // The bar's accessible lists page tabs and its own buttons together, so the role separates
    // them.
    const std::vector<AtkObject*> tabs = ofRole(drawnChildren(tabList), ATK_ROLE_PAGE_TAB);
    ASSERT_EQ(namesOf(tabs), (std::vector<std::string>{"Accueil", "Serveur"}));
    // After them, the bar's own buttons.
    EXPECT_EQ(namesOf(ofRole(drawnChildren(tabList), ATK_ROLE_PUSH_BUTTON)),
              (std::vector<std::string>{"Réduire le ruban", "Aide"}));
    for (AtkObject* tab : tabs) {
        EXPECT_EQ(atk_object_get_role(tab), ATK_ROLE_PAGE_TAB);
        EXPECT_TRUE(pumpUntil([&] { return !screenExtents(tab).IsEmpty(); }, 5000)) << nameOf(tab);
        EXPECT_TRUE(hasState(tab, ATK_STATE_SHOWING)) << nameOf(tab);
        EXPECT_TRUE(frame->GetScreenRect().Contains(screenExtents(tab))) << nameOf(tab);
    }
    EXPECT_TRUE(hasState(tabs[0], ATK_STATE_SELECTED));
    EXPECT_FALSE(hasState(tabs[1], ATK_STATE_SELECTED));

    // The shown page: its panel with the dialog corner, its bar of buttons.
    wxRibbonPage* page = ribbon->GetPage(ribbon->GetActivePage());
    auto* panel = childOfKind<wxRibbonPanel>(page);
    ASSERT_NE(panel, nullptr);
    auto* bar = childOfKind<wxRibbonButtonBar>(panel);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(nameOf(accessibleOf(page)), "Accueil");
    EXPECT_EQ(nameOf(accessibleOf(panel)), "Documents");
    EXPECT_EQ(atk_object_get_role(accessibleOf(bar)), ATK_ROLE_TOOL_BAR);
    const std::vector<AtkObject*> buttons = drawnChildren(accessibleOf(bar));
    ASSERT_EQ(namesOf(buttons), (std::vector<std::string>{"Factures", "Imprimer"}));
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(atk_object_get_role(buttons[i]), ATK_ROLE_PUSH_BUTTON);
        EXPECT_TRUE(hasState(buttons[i], ATK_STATE_ENABLED));
        EXPECT_TRUE(hasState(buttons[i], ATK_STATE_FOCUSABLE));
        // Accessibles and bar items are expected in the same order, so index i serves both.
        // GetItemRect() takes the id and gives a place relative to the bar, hence the conversion
        // to screen coordinates before the exact comparison.
        const int id = bar->GetItemId(bar->GetItem(i));
        const wxRect drawn = bar->GetItemRect(id);
        EXPECT_EQ(screenExtents(buttons[i]), wxRect(bar->ClientToScreen(drawn.GetTopLeft()), drawn.GetSize()));
    }
    // The corner has no text of its own on screen; its spoken name is built from the panel's
    // label, here "Documents".
    AtkObject* corner = childNamed(accessibleOf(panel), "Plus d'options : Documents");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(atk_object_get_role(corner), ATK_ROLE_PUSH_BUTTON);

    // "click" runs what a click runs: the button's or the panel's command.
    std::vector<wxString> ran;
    // Both handlers translate the event's id into its command string and then Skip(), so that
    // recording does not keep the event from other handlers.
    frame->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [&](wxRibbonButtonBarEvent& event) {
        ran.push_back(frame->commands().commandMap()[event.GetId()]);
        event.Skip();
    });
    frame->Bind(wxEVT_RIBBONPANEL_EXTBUTTON_ACTIVATED, [&](wxRibbonPanelEvent& event) {
        ran.push_back(frame->commands().commandMap()[event.GetId()]);
        event.Skip();
    });
    EXPECT_TRUE(click(buttons[1]));
    EXPECT_TRUE(click(corner));
    // Waits for both commands, then compares order as well: the button was clicked before the
    // corner.
    EXPECT_TRUE(pumpUntil([&] { return ran.size() == 2; }, 5000));
    EXPECT_EQ(ran, (std::vector<wxString>{"PRINT", "#nouveau-document"}));

    // The other page tab shows its page; the tabs' states follow.
    EXPECT_TRUE(click(tabs[1]));
    // The page change and the tab's state are waited for separately, as the state may follow
    // later.
    EXPECT_TRUE(pumpUntil([&] { return ribbon->GetActivePage() == 1; }, 5000));
    EXPECT_TRUE(pumpUntil([&] { return hasState(tabs[1], ATK_STATE_SELECTED); }, 5000));
    EXPECT_FALSE(hasState(tabs[0], ATK_STATE_SELECTED));

    // The keyboard's focus on a button is reported, with an event, and taken back.
    std::vector<std::string> changes;
    // The unary plus turns the captureless lambda into a plain function pointer, which G_CALLBACK
    // can cast. The vector therefore travels as the user data, and its address must stay valid
    // while the handler is connected.
    const gulong handler = g_signal_connect(
        buttons[0], "state-change",
        G_CALLBACK(+[](AtkObject*, const gchar* state, gboolean on, gpointer changes) {
            static_cast<std::vector<std::string>*>(changes)->push_back(std::string(state) + (on ? "+" : "-"));
        }),
        &changes);
    // From here the states are read straight after each call, without pumpUntil(): the focus has
    // to be reported before the call returns.
    focusRibbonButton(bar, bar->GetItemId(bar->GetItem(0)));
    EXPECT_TRUE(hasState(buttons[0], ATK_STATE_FOCUSED));
    EXPECT_FALSE(hasState(buttons[1], ATK_STATE_FOCUSED));
    focusRibbonPanelCorner(panel); // a control of another window: the button loses it
    EXPECT_FALSE(hasState(buttons[0], ATK_STATE_FOCUSED));
    EXPECT_TRUE(hasState(corner, ATK_STATE_FOCUSED));
    leaveDrawnFocus();
    EXPECT_FALSE(hasState(corner, ATK_STATE_FOCUSED));
    // Only buttons[0] is watched, so exactly one gain and one loss are expected. The corner's
    // changes and leaveDrawnFocus() add nothing, since the button had already lost the focus.
    EXPECT_EQ(changes, (std::vector<std::string>{"focused+", "focused-"}));
    // Disconnected before the rebuild, so that state changes of the dying button are not recorded
    // and nothing keeps the address of the local vector.
    g_signal_handler_disconnect(buttons[0], handler);

    // A new description: the old controls are gone (defunct), the new ones shown.
    g_object_ref(buttons[0]);
    ASSERT_TRUE(frame->ribbon().setupUI(wxString(R"(<r><main><ui>
        <page ui="1" label="Ventes" img="b"><panel label="Tiers">
          <button label="Clients" img="b" sid="/clients"/>
          <dropButton label="Exporter" img="b" sid="#export"/>
        </panel></page></ui></main></r>)")));
    runIdle();
    EXPECT_TRUE(hasState(buttons[0], ATK_STATE_DEFUNCT));
    g_object_unref(buttons[0]);
    // The bar itself survives the rebuild, so tabList is still valid. The page, panel and button
    // bar below it are new and have to be looked up again.
    EXPECT_EQ(namesOf(ofRole(drawnChildren(tabList), ATK_ROLE_PAGE_TAB)), (std::vector<std::string>{"Ventes"}));
    page = ribbon->GetPage(ribbon->GetActivePage());
    bar = childOfKind<wxRibbonButtonBar>(childOfKind<wxRibbonPanel>(page));
    ASSERT_NE(bar, nullptr);
    const std::vector<AtkObject*> rebuilt = drawnChildren(accessibleOf(bar));
    ASSERT_EQ(namesOf(rebuilt), (std::vector<std::string>{"Clients", "Exporter"}));
    // A dropButton in the description gets the menu role, unlike the plain button beside it.
    EXPECT_EQ(atk_object_get_role(rebuilt[1]), ATK_ROLE_PUSH_BUTTON_MENU);
}

// Checks the strip's tabs and its two buttons, then selecting, renaming and closing, while one
// list accessible is kept throughout and has to follow the notebook.
TEST_F(ShellAccessibilityTest, TabStripShowsTheTabsByTitle)
{
    makeFrame();
    wxAuiNotebook* notebook = frame->tabs().notebook();
    // The last argument selects each page as it is added, so "Clients", index 2, ends up selected.
    for (const char* title : {"Accueil", "Factures", "Clients"})
        notebook->AddPage(new wxWindow(notebook, wxID_ANY), title, true);
    show();
    auto* strip = childOfKind<wxAuiTabCtrl>(notebook);
    ASSERT_NE(strip, nullptr);

    AtkObject* list = accessibleOf(strip);
    EXPECT_EQ(atk_object_get_role(list), ATK_ROLE_PAGE_TAB_LIST);
    EXPECT_EQ(nameOf(list), "Onglets");
    std::vector<AtkObject*> tabs = ofRole(drawnChildren(list), ATK_ROLE_PAGE_TAB);
    ASSERT_EQ(namesOf(tabs), (std::vector<std::string>{"Accueil", "Factures", "Clients"}));
    // The strip's own buttons are children of the same list as the tabs; the one that opens the
    // list of tabs has the menu role.
    EXPECT_EQ(namesOf(ofRole(drawnChildren(list), ATK_ROLE_PUSH_BUTTON)), std::vector<std::string>{"Fermer l'onglet"});
    EXPECT_EQ(namesOf(ofRole(drawnChildren(list), ATK_ROLE_PUSH_BUTTON_MENU)),
              std::vector<std::string>{"Liste des onglets"});
    EXPECT_TRUE(hasState(tabs[2], ATK_STATE_SELECTED));
    EXPECT_FALSE(hasState(tabs[0], ATK_STATE_SELECTED));
    for (AtkObject* tab : tabs) {
        EXPECT_EQ(atk_object_get_role(tab), ATK_ROLE_PAGE_TAB);
        // Places are known once the strip has drawn its tabs.
        EXPECT_TRUE(pumpUntil([&] { return !screenExtents(tab).IsEmpty(); }, 5000)) << nameOf(tab);
        EXPECT_TRUE(strip->GetScreenRect().Contains(screenExtents(tab))) << nameOf(tab);
    }

    // "click" selects; a new title and a closed tab show without asking again.
    EXPECT_TRUE(click(tabs[0]));
    EXPECT_TRUE(pumpUntil([&] { return notebook->GetSelection() == 0; }, 5000));
    EXPECT_TRUE(pumpUntil([&] { return hasState(tabs[0], ATK_STATE_SELECTED); }, 5000));
    notebook->SetPageText(1, L"Facture n° 12");
    // The tab keeps its accessible when its title changes: the pointer collected earlier must
    // report the new name.
    EXPECT_TRUE(pumpUntil([&] { return nameOf(tabs[1]) == "Facture n° 12"; }, 5000));
    // Keeps the third tab's accessible alive past DeletePage(), so that its defunct state can
    // still be read.
    g_object_ref(tabs[2]);
    AtkObject* closed = tabs[2];
    notebook->DeletePage(2);
    EXPECT_TRUE(pumpUntil([&] { return ofRole(drawnChildren(list), ATK_ROLE_PAGE_TAB).size() == 2; }, 5000));
    EXPECT_TRUE(hasState(closed, ATK_STATE_DEFUNCT));
    g_object_unref(closed);

    // "close" closes that tab, selected or not.
    tabs = ofRole(drawnChildren(list), ATK_ROLE_PAGE_TAB);
    // The list was collected again because the old vector still held the deleted tab. The size is
    // asserted because tabs[1] is used next.
    ASSERT_EQ(tabs.size(), 2u);
    // The click above selected tab 0, so this closes a tab that is not selected. The title left
    // over proves that the right one went.
    EXPECT_TRUE(closeAction(tabs[1]));
    EXPECT_TRUE(pumpUntil([&] { return notebook->GetPageCount() == 1; }, 5000));
    EXPECT_EQ(notebook->GetPageText(0), "Accueil");
}

} // namespace

// Moves the keyboard through the areas and checks at each stop that the new control is reported
// focused and the previous one no longer is.
TEST_F(ShellAccessibilityTest, WhatTheKeyboardHoldsIsReportedFocused)
{
    makeFrame(fixtureText("example.xml"));
    wxAuiNotebook* notebook = frame->tabs().notebook();
    // One page is needed so that the strip has a tab to receive the focus.
    notebook->AddPage(new wxWindow(notebook, wxID_ANY), "Accueil", true);
    show();
    wxRibbonBar* ribbon = frame->ribbon().bar();
    ASSERT_NE(ribbon, nullptr);
    wxRibbonPage* page = ribbon->GetPage(ribbon->GetActivePage());
    auto* bar = childOfKind<wxRibbonButtonBar>(childOfKind<wxRibbonPanel>(page));
    ASSERT_NE(bar, nullptr);
    const std::vector<AtkObject*> buttons = drawnChildren(accessibleOf(bar));
    ASSERT_EQ(buttons.size(), 2u);
    auto* strip = childOfKind<wxAuiTabCtrl>(notebook);
    ASSERT_NE(strip, nullptr);
    const std::vector<AtkObject*> tabs = ofRole(drawnChildren(accessibleOf(strip)), ATK_ROLE_PAGE_TAB);
    ASSERT_EQ(tabs.size(), 1u);

    // F6 to the ribbon: its first button; F6 again: the selected tab; F6: the page.
    FrameKeyboard& keyboard = frame->keyboard();
    // Calls the step forward directly instead of sending a key press. The area is asserted first,
    // since the focus checks below make sense only in that area.
    keyboard.moveArea(1);
    ASSERT_EQ(keyboard.area(), FrameKeyboard::Area::Ribbon);
    EXPECT_TRUE(hasState(buttons[0], ATK_STATE_FOCUSED));
    EXPECT_FALSE(hasState(buttons[1], ATK_STATE_FOCUSED));
    keyboard.moveArea(1);
    ASSERT_EQ(keyboard.area(), FrameKeyboard::Area::Tabs);
    EXPECT_FALSE(hasState(buttons[0], ATK_STATE_FOCUSED));
    EXPECT_TRUE(hasState(tabs[0], ATK_STATE_FOCUSED));
    // The page is no drawn control, so on this last step it is enough that the tab gives up its
    // focus.
    keyboard.moveArea(1);
    EXPECT_EQ(keyboard.area(), FrameKeyboard::Area::Page);
    EXPECT_FALSE(hasState(tabs[0], ATK_STATE_FOCUSED));
}
