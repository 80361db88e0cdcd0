// The main window by keyboard alone, with the real program on the demo stack:
// where the focus is after start-up and after each change of tab, dialog or
// find bar; F6 and the ribbon's keys; the key tips in French and Arabic; the
// shortcuts under Arabic and Russian keyboard layouts and with Caps Lock.
// The keys go to whatever has the focus: no test clicks into the page first.
#include "demo_stack_fixture.h"
#include "session.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

class Keyboard : public ShellOnDemoStack {
protected:
    void TearDown() override
    {
        setLayout("us");
        ShellOnDemoStack::TearDown();
    }

    // Keys as typed: the modifiers and layout of the moment stay (xdotool's
    // --clearmodifiers would turn Caps Lock off for the key).
    static bool keys(const std::string& combination)
    {
        return runCommand({"xdotool", "key", "--delay", "60", combination}, {{"DISPLAY", desktop().display()}},
                          30000ms)
            .ok();
    }

    static bool setLayout(const std::string& layout)
    {
        return runCommand({"setxkbmap", "-display", desktop().display(), layout}, {}, 30000ms).ok();
    }

    // The start page's first link, reached with Tab from the top of the page,
    // is "Voir les clients": the page had the keyboard when it opens.
    bool pageHasTheKeyboard(const std::string& step) const
    {
        const size_t mark = log->mark();
        keys("Tab");
        keys("Return");
        const bool reached = log->waitFor("REQ GET /customers", mark, 15000ms).has_value();
        if (!reached)
            ADD_FAILURE() << step << ": Tab and Enter did not reach the page\n"
                          << log->since(mark) << Session::screenshotPath(step);
        if (!reached)
            screenshot(step);
        return reached;
    }

    bool newTab() const
    {
        const size_t mark = log->mark();
        return keys("ctrl+n") && startPageLoads(mark);
    }

    // The window once two screenshots in a row are the same.
    std::optional<ScreenImage> stableScreenshot(const std::string& label) const
    {
        std::optional<ScreenImage> last = screenshot(label);
        waitUntil(
            [&] {
                std::optional<ScreenImage> next = screenshot(label);
                const bool same = last && next && next->differenceIn(*last, {0, 0, next->width(), next->height()}) == 0.0;
                last = next;
                return same;
            },
            5000ms, 200ms);
        return last;
    }

    void startIn(const std::string& locale)
    {
        profile->writeSettings(*install, "locale=" + locale + "\n");
        ASSERT_NO_FATAL_FAILURE(startShell());
    }
};

TEST_F(Keyboard, ThePageHasTheKeyboardAfterStartUpAndEachChange)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    // Typing reaches a field of the page: the customers' search.
    ASSERT_TRUE(pageHasTheKeyboard("start-up"));
    size_t mark = log->mark();
    keys("Tab");
    ASSERT_TRUE(desktop().type("zz"));
    keys("Return");
    EXPECT_TRUE(log->waitFor("REQ GET /customers?q=zz", mark, 15000ms)) << log->since(mark);

    const struct {
        const char* step;
        std::vector<std::string> keys;
        bool languageDialog;
    } steps[] = {
        {"new-tab", {}, false},
        {"find-bar-closed", {"ctrl+f", "Escape"}, false},
        // Two new tabs, the second closed: the first, untouched, is selected.
        {"tab-closed", {"ctrl+n", "ctrl+w"}, false},
        {"tab-changed", {"ctrl+n", "ctrl+Prior"}, false},
        {"dialog-closed", {}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        ASSERT_TRUE(newTab()) << step.step;
        for (const std::string& k : step.keys) {
            mark = log->mark();
            keys(k);
            if (k == "ctrl+n")
                ASSERT_TRUE(startPageLoads(mark));
        }
        if (step.languageDialog) {
            // Opened with the mouse, closed with Escape.
            click(layout::viewTab);
            clickRibbonButton(layout::language);
            const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()});
            ASSERT_TRUE(dialog) << mgx->describe();
            keys("Escape");
            ASSERT_TRUE(waitUntil([&] { return mgx->visibleWindows().size() == 1; }, 10000ms)) << mgx->describe();
        }
        EXPECT_TRUE(pageHasTheKeyboard(step.step));
    }
}

// Whether the screenshot shows the keyboard's focus ring in `area`.
bool showsRing(const ScreenImage& image, Rect area)
{
    constexpr Rgb ring{0, 84, 166};
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            const Rgb p = image.pixel(x, y);
            if (p.r == ring.r && p.g == ring.g && p.b == ring.b)
                return true;
        }
    return false;
}

// F6 takes the keyboard to the ribbon: the arrows go from button to button
// (mirrored in Arabic) and from page to page, Enter runs the button, Down a
// drop-down button's drop-down; a panel's corner comes after its buttons.
TEST_F(Keyboard, F6ThenArrowsThenEnterRunARibbonButton)
{
    const struct {
        const char* locale;
        const char* forward;
    } languages[] = {{"fr_FR", "Right"}, {"ar_AR", "Left"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.locale);
        ASSERT_NO_FATAL_FAILURE(startIn(language.locale));
        const std::string ringShot = std::string("ring-") + language.locale;
        const struct {
            std::vector<std::string> keys; // after F6; the last one runs
            const char* runs;
        } walks[] = {
            // "Clients", down to the page "Édition" and back up, on to "Nouveau client".
            {{"Down", "Up", language.forward, "Return"}, "CALL showDialog #customer-new"},
            // The last item: the corner of the panel "Ventes".
            {{"End", "space"}, "CALL getPage /invoices"},
            // Before it, the drop-down button "Rapports".
            {{"End", "shift+Tab", "Down"}, "CALL getPage /reports"},
        };
        bool first = true;
        for (const auto& walk : walks) {
            ASSERT_TRUE(newTab());
            keys("F6");
            for (size_t i = 0; i + 1 < walk.keys.size(); ++i)
                keys(walk.keys[i]);
            if (first) {
                const std::optional<ScreenImage> ring = stableScreenshot(ringShot);
                ASSERT_TRUE(ring);
                EXPECT_TRUE(showsRing(*ring, layout::ribbonButtons(ring->width())))
                    << "no focus ring: " << Session::screenshotPath(ringShot);
                first = false;
            }
            const size_t mark = log->mark();
            keys(walk.keys.back());
            EXPECT_TRUE(log->waitFor(walk.runs, mark, 15000ms))
                << walk.runs << " did not come\n" << log->since(mark) << Session::screenshotPath(ringShot);
        }

        // Escape gives the keyboard back to the page; F6 twice reaches the
        // tab strip, a third time the page.
        ASSERT_TRUE(newTab());
        keys("F6");
        keys("Escape");
        EXPECT_TRUE(pageHasTheKeyboard(std::string("escape-") + language.locale));
        ASSERT_TRUE(newTab());
        keys("F6");
        keys("F6");
        const std::string stripShot = std::string("tab-strip-") + language.locale;
        const std::optional<ScreenImage> strip = stableScreenshot(stripShot);
        ASSERT_TRUE(strip);
        EXPECT_TRUE(showsRing(*strip, {0, strip->height() - 30, strip->width(), 30}))
            << "no focus ring on the tab: " << Session::screenshotPath(stripShot);
        keys("F6");
        EXPECT_TRUE(pageHasTheKeyboard(std::string("f6-round-") + language.locale));
        mgx.reset();
    }
}

// Alt alone shows letters over the page tabs; one chooses a page and shows
// letters over its buttons; one runs a button. The letters come from the
// labels: in Arabic, Arabic letters typed on the Arabic layout.
TEST_F(Keyboard, AltThenTwoLettersRunAButtonOfAnotherPage)
{
    const struct {
        const char* locale;
        const char* layout;
        const char* page;   // "Affichage"
        const char* button; // "Menus"
    } languages[] = {{"fr_FR", "us", "a", "m"}, {"ar_AR", "ara", "Arabic_ain", "Arabic_qaf"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.locale);
        ASSERT_NO_FATAL_FAILURE(startIn(language.locale));
        ASSERT_TRUE(setLayout(language.layout));
        const std::string name = std::string("-") + language.locale;

        // Escape steps back to the pages' letters, then hides them; Alt
        // again hides them too. The page has the keyboard afterwards.
        keys("alt");
        keys(language.page);
        keys("Escape");
        keys("Escape");
        keys("alt");
        keys("alt");
        EXPECT_TRUE(pageHasTheKeyboard("tips-gone" + name));

        const std::optional<ScreenImage> before = stableScreenshot("before" + name);
        ASSERT_TRUE(before);
        keys("alt");
        const std::optional<ScreenImage> pageTips = stableScreenshot("page-tips" + name);
        ASSERT_TRUE(pageTips);
        EXPECT_GT(pageTips->differenceIn(*before, layout::ribbonTabRow(before->width())), 0.0)
            << "no key tips over the page tabs: " << Session::screenshotPath("page-tips" + name);
        keys(language.page);
        stableScreenshot("button-tips" + name);
        const size_t mark = log->mark();
        keys(language.button);
        EXPECT_TRUE(log->waitFor("CALL getPage /menus", mark, 15000ms))
            << log->since(mark) << Session::screenshotPath("button-tips" + name);
        setLayout("us");
        mgx.reset();
    }
}

// Keys typed while the window is busy wait in the queue and are read in
// order once it goes on (here it is held still, its process stopped): Alt
// alone shows the key tips before the letters that follow are read.
TEST_F(Keyboard, KeyTipsTypedWhileTheWindowIsBusyKeepTheirOrder)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    const auto typedWhileBusy = [&](const std::vector<std::string>& sequence) {
        ASSERT_EQ(kill(mgx->pid(), SIGSTOP), 0);
        for (const std::string& k : sequence)
            keys(k);
        ASSERT_EQ(kill(mgx->pid(), SIGCONT), 0);
    };
    // Into the tips and out again, twice: the page has the keyboard.
    ASSERT_NO_FATAL_FAILURE(typedWhileBusy({"alt", "a", "Escape", "Escape", "alt", "alt"}));
    EXPECT_TRUE(pageHasTheKeyboard("busy-tips-gone"));
    // "Affichage", then "Menus".
    const size_t mark = log->mark();
    ASSERT_NO_FATAL_FAILURE(typedWhileBusy({"alt", "a", "m"}));
    EXPECT_TRUE(log->waitFor("CALL getPage /menus", mark, 15000ms)) << log->since(mark);
}

// The shortcuts go by the key's place, whatever the layout and Caps Lock.
TEST_F(Keyboard, ShortcutsUnderOtherLayoutsAndCapsLock)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    const struct {
        const char* what;
        const char* layout;
        std::vector<std::string> keys; // the last one opens or reloads the start page
    } cases[] = {
        {"Ctrl+N, Arabic", "ara", {"ctrl+Arabic_alefmaksura"}},
        {"Ctrl+N, Russian", "ru", {"ctrl+Cyrillic_te"}},
        {"Ctrl+R, Arabic", "ara", {"ctrl+Arabic_qaf"}},
        {"Ctrl+N, Caps Lock", "us", {"Caps_Lock", "ctrl+n"}},
        {"Ctrl+N, Caps Lock, Russian", "ru", {"ctrl+Cyrillic_te"}},
        {"F5, Arabic, Caps Lock off again", "ara", {"Caps_Lock", "F5"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(setLayout(c.layout)) << c.what;
        const size_t mark = log->mark();
        for (const std::string& k : c.keys)
            keys(k);
        EXPECT_TRUE(startPageLoads(mark)) << c.what << "\n" << log->since(mark);
    }
}

} // namespace
} // namespace mgx::e2e
