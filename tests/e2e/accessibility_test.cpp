// The real program as a screen reader and a keyboard user meet it: seen over
// AT-SPI on an accessibility bus of the test's own (a private session bus
// from dbus-run-session, which starts at-spi2-core's bus launcher when the
// program asks for it), and its command search typed with the keyboard.
#include "demo_stack_fixture.h"
#include "private_bus.h"
#include "session.h"

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// A reference to an AT-SPI object, dropped with the holder.
using Object = std::shared_ptr<AtspiAccessible>;

Object hold(AtspiAccessible* accessible)
{
    return Object(accessible, [](AtspiAccessible* a) {
        if (a)
            g_object_unref(a);
    });
}

std::string nameOf(const Object& object)
{
    gchar* name = atspi_accessible_get_name(object.get(), nullptr);
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

AtspiRole roleOf(const Object& object)
{
    return atspi_accessible_get_role(object.get(), nullptr);
}

// What the client library keeps of the program's objects is dropped before
// each look: the tests watch them change. (Turning its cache off instead
// makes it call the program from inside its own event handling, where it
// waits for ever.)
void forget(const Object& object)
{
    atspi_accessible_clear_cache(object.get());
}

bool hasState(const Object& object, AtspiStateType state)
{
    forget(object);
    AtspiStateSet* set = atspi_accessible_get_state_set(object.get());
    const bool has = set && atspi_state_set_contains(set, state);
    if (set)
        g_object_unref(set);
    return has;
}

std::vector<Object> childrenOf(const Object& object)
{
    std::vector<Object> children;
    const gint count = atspi_accessible_get_child_count(object.get(), nullptr);
    for (gint i = 0; i < count; ++i)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object.get(), i, nullptr))
            children.push_back(hold(child));
    return children;
}

// The objects under `root` that `wanted` picks, in tree order. The page's own
// content (the engine's document) is not walked.
void collect(const Object& root, const std::function<bool(const Object&)>& wanted, std::vector<Object>& found,
             int depth = 0)
{
    if (depth > 40)
        return;
    for (const Object& child : childrenOf(root)) {
        if (wanted(child))
            found.push_back(child);
        const AtspiRole role = roleOf(child);
        if (role != ATSPI_ROLE_DOCUMENT_WEB && role != ATSPI_ROLE_DOCUMENT_FRAME && role != ATSPI_ROLE_EMBEDDED)
            collect(child, wanted, found, depth + 1);
    }
}

std::vector<Object> find(const Object& root, const std::function<bool(const Object&)>& wanted)
{
    forget(root);
    std::vector<Object> found;
    collect(root, wanted, found);
    return found;
}

std::vector<std::string> namesOf(const std::vector<Object>& objects)
{
    std::vector<std::string> names;
    for (const Object& object : objects)
        names.push_back(nameOf(object));
    return names;
}

// The object's actions by name.
std::vector<std::string> actionsOf(const Object& object)
{
    std::vector<std::string> names;
    AtspiAction* action = atspi_accessible_get_action_iface(object.get());
    if (!action)
        return names;
    const gint count = atspi_action_get_n_actions(action, nullptr);
    for (gint i = 0; i < count; ++i) {
        gchar* name = atspi_action_get_action_name(action, i, nullptr);
        names.push_back(name ? name : "");
        g_free(name);
    }
    g_object_unref(action);
    return names;
}

bool runAction(const Object& object, gint index = 0)
{
    AtspiAction* action = atspi_accessible_get_action_iface(object.get());
    if (!action)
        return false;
    const bool done = atspi_action_do_action(action, index, nullptr);
    g_object_unref(action);
    return done;
}

class Accessibility : public ShellOnDemoStack {
protected:
    static void SetUpTestSuite()
    {
        ShellOnDemoStack::SetUpTestSuite();
        if (!install)
            return;
        bus = std::make_unique<PrivateBus>(install->scratch("a11y-bus"));
        if (bus->address().empty() || bus->accessibilityAddress().empty())
            return;
        // This process asks the same bus for the program's objects.
        for (const auto& [name, value] : bus->environment())
            setenv(name.c_str(), value.c_str(), 1);
        atspiReady = atspi_init() >= 0;
    }

    static void TearDownTestSuite()
    {
        if (atspiReady)
            atspi_exit();
        atspiReady = false;
        bus.reset();
        ShellOnDemoStack::TearDownTestSuite();
    }

    // The shell, reachable over the accessibility bus.
    void startSeenShell()
    {
        ASSERT_TRUE(bus && !bus->address().empty()) << "no session bus";
        ASSERT_TRUE(atspiReady);
        Environment onTheBus = bus->environment();
        onTheBus["NO_AT_BRIDGE"] = "0";
        ASSERT_NO_FATAL_FAILURE(startShell(onTheBus));
    }

    // The program's application object on the bus.
    Object application() const
    {
        Object found;
        waitUntil(
            [&] {
                Object root = hold(atspi_get_desktop(0));
                for (const Object& app : childrenOf(root))
                    if (atspi_accessible_get_process_id(app.get(), nullptr) == static_cast<guint>(mgx->pid())) {
                        found = app;
                        return true;
                    }
                return false;
            },
            30000ms, 250ms);
        return found;
    }

    // The one object under root of that role and name, waited for.
    Object waitForOne(const Object& root, AtspiRole role, const std::string& name) const
    {
        Object found;
        waitUntil(
            [&] {
                const std::vector<Object> all =
                    find(root, [&](const Object& o) { return roleOf(o) == role && nameOf(o) == name; });
                if (all.size() == 1)
                    found = all.front();
                return found != nullptr;
            },
            15000ms, 250ms);
        return found;
    }

    static std::unique_ptr<PrivateBus> bus;
    static bool atspiReady;
};

std::unique_ptr<PrivateBus> Accessibility::bus;
bool Accessibility::atspiReady = false;

bool isButton(const Object& o)
{
    const AtspiRole role = roleOf(o);
    return role == ATSPI_ROLE_PUSH_BUTTON || role == ATSPI_ROLE_PUSH_BUTTON_MENU;
}

TEST_F(Accessibility, WindowRibbonAndTabsAreSeenAndRunOverAtSpi)
{
    ASSERT_NO_FATAL_FAILURE(startSeenShell());
    const Object app = application();
    ASSERT_TRUE(app) << "the program never showed on the accessibility bus\n" << mgx->describe();

    // The window goes by the application's name (the description's "app").
    const Object window = waitForOne(app, ATSPI_ROLE_FRAME, "MGX Démo");
    ASSERT_TRUE(window) << "frames: " << testing::PrintToString(namesOf(childrenOf(app)));

    // The ribbon: its page tabs, the first one shown.
    const Object ribbon = waitForOne(window, ATSPI_ROLE_PAGE_TAB_LIST, "Ruban");
    ASSERT_TRUE(ribbon);
    const std::vector<Object> pages = find(ribbon, [](const Object& o) { return roleOf(o) == ATSPI_ROLE_PAGE_TAB; });
    EXPECT_EQ(namesOf(pages),
              (std::vector<std::string>{"Gestion commerciale", "Édition", "Affichage", "Serveur"}));
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(hasState(pages[0], ATSPI_STATE_SELECTED));
    for (const Object& page : pages)
        EXPECT_EQ(actionsOf(page), std::vector<std::string>{"click"}) << nameOf(page);

    // Every button of the shown page, by name and kind, each with "click";
    // the panels' dialog corners among them.
    const auto shownButtons = [&] {
        return find(ribbon, [](const Object& o) { return isButton(o) && hasState(o, ATSPI_STATE_SHOWING); });
    };
    const std::vector<Object> buttons = shownButtons();
    EXPECT_EQ(namesOf(buttons),
              (std::vector<std::string>{"Clients", "Nouveau client", "Plus d'options : Tiers", "Factures", "Rapports",
                                        "Plus d'options : Ventes", "Réduire le ruban", "Aide"}));
    for (const Object& button : buttons) {
        EXPECT_EQ(actionsOf(button), std::vector<std::string>{"click"}) << nameOf(button);
        EXPECT_EQ(roleOf(button), nameOf(button) == "Rapports" ? ATSPI_ROLE_PUSH_BUTTON_MENU : ATSPI_ROLE_PUSH_BUTTON)
            << nameOf(button);
    }

    // "click" runs the button: the page is asked for the customers.
    size_t mark = log->mark();
    ASSERT_FALSE(buttons.empty());
    EXPECT_TRUE(runAction(buttons[0]));
    EXPECT_TRUE(log->waitFor("CALL getPage /customers", mark)) << log->since(mark);

    // Another page by its tab, and a button of it: a new tab.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_TRUE(runAction(pages[2]));
    EXPECT_TRUE(waitUntil([&] { return hasState(pages[2], ATSPI_STATE_SELECTED); }, 10000ms));
    EXPECT_FALSE(hasState(pages[0], ATSPI_STATE_SELECTED));
    Object newTab;
    waitUntil(
        [&] {
            for (const Object& button : shownButtons())
                if (nameOf(button) == "Nouvel onglet")
                    newTab = button;
            return newTab != nullptr;
        },
        10000ms);
    ASSERT_TRUE(newTab) << testing::PrintToString(namesOf(shownButtons()));
    mark = log->mark();
    EXPECT_TRUE(runAction(newTab));
    EXPECT_TRUE(startPageLoads(mark)) << log->since(mark);

    // The tab strip: both tabs by title, the new one selected.
    const Object strip = waitForOne(window, ATSPI_ROLE_PAGE_TAB_LIST, "Onglets");
    ASSERT_TRUE(strip);
    std::vector<Object> tabs;
    EXPECT_TRUE(waitUntil(
        [&] {
            tabs = find(strip, [](const Object& o) { return roleOf(o) == ATSPI_ROLE_PAGE_TAB; });
            return tabs.size() == 2 && nameOf(tabs[1]) == "Accueil" && hasState(tabs[1], ATSPI_STATE_SELECTED);
        },
        15000ms))
        << testing::PrintToString(namesOf(tabs));
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(actionsOf(tabs[0]), (std::vector<std::string>{"click", "close"}));
    EXPECT_TRUE(runAction(tabs[0]));
    EXPECT_TRUE(waitUntil([&] { return hasState(tabs[0], ATSPI_STATE_SELECTED); }, 10000ms));

    // The strip's own buttons, by name.
    const std::vector<Object> stripButtons = find(strip, isButton);
    EXPECT_EQ(namesOf(stripButtons), (std::vector<std::string>{"Liste des onglets", "Fermer l'onglet"}));
    for (const Object& button : stripButtons)
        EXPECT_TRUE(hasState(button, ATSPI_STATE_SHOWING)) << nameOf(button);

    // "close" on the tab not selected closes it, and only it.
    EXPECT_TRUE(runAction(tabs[1], 1));
    EXPECT_TRUE(waitUntil(
        [&] {
            tabs = find(strip, [](const Object& o) { return roleOf(o) == ATSPI_ROLE_PAGE_TAB; });
            return tabs.size() == 1;
        },
        10000ms))
        << testing::PrintToString(namesOf(tabs));

    // The ribbon's minimise button folds the panels away and is then named
    // for what it does next.
    const auto ribbonHeight = [&] {
        forget(ribbon);
        AtspiComponent* component = atspi_accessible_get_component_iface(ribbon.get());
        AtspiRect* rect = component ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
        const int height = rect ? rect->height : -1;
        g_free(rect);
        if (component)
            g_object_unref(component);
        return height;
    };
    const int pinned = ribbonHeight();
    const Object minimise = waitForOne(ribbon, ATSPI_ROLE_PUSH_BUTTON, "Réduire le ruban");
    ASSERT_TRUE(minimise);
    EXPECT_TRUE(runAction(minimise));
    const Object show = waitForOne(ribbon, ATSPI_ROLE_PUSH_BUTTON, "Afficher le ruban");
    EXPECT_TRUE(show);
    EXPECT_TRUE(waitUntil([&] { return ribbonHeight() > 0 && ribbonHeight() < pinned / 2; }, 10000ms))
        << pinned << " then " << ribbonHeight();
    if (show)
        EXPECT_TRUE(runAction(show));
    EXPECT_TRUE(waitUntil([&] { return ribbonHeight() == pinned; }, 10000ms)) << pinned << " then " << ribbonHeight();
}

// Ctrl+K, a few letters, Enter: the command runs, with no mouse.
TEST_F(Accessibility, CommandSearchRunsWhatIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    const auto openSearch = [&]() -> std::optional<WindowId> {
        if (!desktop().focus(mgx->frame()) || !desktop().key("ctrl+k"))
            return std::nullopt;
        return mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
    };
    const auto closed = [&] { return waitUntil([&] { return mgx->visibleWindows().size() == 1; }, 10000ms); };

    // Escape closes it and runs nothing.
    std::optional<WindowId> search = openSearch();
    ASSERT_TRUE(search) << mgx->describe();
    EXPECT_EQ(desktop().title(*search), "Rechercher une commande");
    size_t mark = log->mark();
    ASSERT_TRUE(desktop().key("Escape"));
    EXPECT_TRUE(closed()) << mgx->describe();

    // The best match of what is typed, accents left out: the invoices.
    search = openSearch();
    ASSERT_TRUE(search) << mgx->describe();
    ASSERT_TRUE(desktop().type("factu"));
    ASSERT_TRUE(waitUntil(
        [&] { return desktop().screenshot(*search, Session::screenshotPath("search-factu")); }, 5000ms));
    ASSERT_TRUE(desktop().key("Return"));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(log->waitFor("CALL getPage /invoices", mark)) << log->since(mark);

    // Down chooses the next: "Nouveau client" first, then the ribbon's "Nouvel onglet".
    mark = log->mark();
    search = openSearch();
    ASSERT_TRUE(search) << mgx->describe();
    ASSERT_TRUE(desktop().type("nouv"));
    ASSERT_TRUE(desktop().key("Down"));
    ASSERT_TRUE(desktop().key("Return"));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(startPageLoads(mark)) << "no new tab\n" << log->since(mark);
    EXPECT_FALSE(log->find("CALL showDialog #customer-new", mark)) << log->since(mark);

    // With nothing typed, the command run last comes first: another new tab.
    mark = log->mark();
    search = openSearch();
    ASSERT_TRUE(search) << mgx->describe();
    ASSERT_TRUE(waitUntil(
        [&] { return desktop().screenshot(*search, Session::screenshotPath("search-recent")); }, 5000ms));
    ASSERT_TRUE(desktop().key("Return"));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(startPageLoads(mark)) << "the recent command did not run\n" << log->since(mark);
}

// In Arabic the search reads right to left and finds the Arabic labels.
TEST_F(Accessibility, CommandSearchInArabic)
{
    profile->writeSettings(*install, "locale=ar_AR\n");
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    ASSERT_TRUE(desktop().key("ctrl+k"));
    const std::optional<WindowId> search = mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
    ASSERT_TRUE(search) << mgx->describe();
    EXPECT_EQ(desktop().title(*search), "البحث عن أمر");
    const size_t mark = log->mark();
    ASSERT_TRUE(desktop().type("فوات")); // of "الفواتير", the invoices
    ASSERT_TRUE(waitUntil(
        [&] { return desktop().screenshot(*search, Session::screenshotPath("search-arabic")); }, 5000ms));
    ASSERT_TRUE(desktop().key("Return"));
    EXPECT_TRUE(log->waitFor("CALL getPage /invoices", mark)) << log->since(mark);
}

} // namespace
} // namespace mgx::e2e
