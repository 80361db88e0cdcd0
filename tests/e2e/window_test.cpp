// The main window of the real program, driven from outside with the keyboard
// and the pointer, on a demo stack that the suite starts once.
#include "demo_stack_fixture.h"
#include "file_access.h"
#include "session.h"
#include "window_manager.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// One shell per test, as a user of its own, on a server installation whose
// stack runs for the whole suite.
class MainWindow : public ShellOnDemoStack {
protected:
    void keys(const std::string& combination) const
    {
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        ASSERT_TRUE(desktop().key(combination));
    }

    // Clicks a ribbon button and waits for the call of the page function it
    // leads to; false when none came.
    bool clickReaches(layout::Point button, const std::string& call, Millis limit = 15000ms) const
    {
        const size_t mark = log->mark();
        if (!desktop().clickIn(mgx->frame(), button.x, button.y))
            return false;
        return log->waitFor(call, mark, limit).has_value();
    }

    // Ctrl+N: a new tab that loads the start page.
    void addTabByKeyboard() const
    {
        const size_t mark = log->mark();
        keys("ctrl+n");
        ASSERT_TRUE(startPageLoads(mark)) << "Ctrl+N opened no tab\n" << log->since(mark);
    }
};

TEST_F(MainWindow, KeyboardOpensAndClosesTabs)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    // Whether a tab is open: the page button reaches a page, or nothing does.
    // "Nothing" needs a bound: a new tab's start page, opened after the click,
    // loads after the call would have arrived.
    const auto expectNoTab = [&](const std::string& label) {
        // The area repaints a moment after the tabs go (longer in a sanitizer build).
        bool blank = false;
        waitUntil(
            [&] {
                const std::optional<ScreenImage> image = screenshot(label);
                blank = image && image->uniform(layout::tabContent, 4);
                return blank;
            },
            10000ms, 250ms);
        EXPECT_TRUE(blank) << "a page is still shown: " << Session::screenshotPath(label);
        const size_t mark = log->mark();
        click(layout::customers);
        ASSERT_NO_FATAL_FAILURE(addTabByKeyboard());
        EXPECT_FALSE(log->find("CALL getPage /customers", mark)) << "a page button reached a page\n" << log->since(mark);
        EXPECT_TRUE(clickReaches(layout::customers, "CALL getPage /customers")) << "not in the new tab";
    };

    ASSERT_NO_FATAL_FAILURE(addTabByKeyboard());
    ASSERT_NO_FATAL_FAILURE(addTabByKeyboard());
    // Three tabs: Ctrl+W closes them one at a time.
    keys("ctrl+w");
    keys("ctrl+w");
    EXPECT_TRUE(clickReaches(layout::customers, "CALL getPage /customers")) << "the last tab was closed too";
    keys("ctrl+w");
    ASSERT_NO_FATAL_FAILURE(expectNoTab("after-ctrl-w"));

    // Ctrl+Shift+W closes every tab at once.
    ASSERT_NO_FATAL_FAILURE(addTabByKeyboard());
    ASSERT_NO_FATAL_FAILURE(addTabByKeyboard());
    keys("ctrl+shift+w");
    ASSERT_NO_FATAL_FAILURE(expectNoTab("after-ctrl-shift-w"));
}

TEST_F(MainWindow, RibbonButtonsShowPagesAndDialogsOfTheApplication)
{
    ASSERT_NO_FATAL_FAILURE(startShell());

    size_t mark = log->mark();
    click(layout::customers);
    const auto call = log->waitFor("CALL getPage /customers", mark);
    ASSERT_TRUE(call) << log->since(mark);
    EXPECT_TRUE(log->waitFor("REQ GET /customers", *call)) << log->since(mark);

    mark = log->mark();
    click(layout::customerNew);
    const auto dialog = log->waitFor("CALL showDialog #customer-new", mark);
    ASSERT_TRUE(dialog) << log->since(mark);
    EXPECT_TRUE(log->waitFor("REQ GET /dialog/customer-new", *dialog)) << log->since(mark);
    screenshot("dialog");
}

TEST_F(MainWindow, MenuXmlDownloadReplacesTheRibbon)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    const std::optional<ScreenImage> before = screenshot("before");
    ASSERT_TRUE(before);
    const std::optional<Rect> tabsBefore =
        before->inkBounds(layout::ribbonTabRow(before->width()), layout::ribbonTabRowBackground, 60);
    ASSERT_TRUE(tabsBefore);
    EXPECT_GT(tabsBefore->right(), 400) << "four page tabs expected";

    click(layout::viewTab);
    size_t mark = log->mark();
    clickRibbonButton(layout::menus);
    ASSERT_TRUE(log->waitFor("REQ GET /menus", mark)) << log->since(mark);

    // The link is there once the page has drawn it: click until it downloads.
    mark = log->mark();
    const bool downloaded = waitUntil(
        [&] {
            desktop().clickIn(mgx->frame(), layout::simpleMenuLink.x, layout::simpleMenuLink.y);
            return log->waitFor("REQ GET /download/menu.xml?variant=simple", mark, 2000ms).has_value();
        },
        30000ms);
    ASSERT_TRUE(downloaded) << log->since(mark);

    // The ribbon changes to the single page "Consultation".
    std::optional<ScreenImage> after;
    const bool replaced = waitUntil(
        [&] {
            after = screenshot("after");
            const std::optional<Rect> tabs =
                after ? after->inkBounds(layout::ribbonTabRow(after->width()), layout::ribbonTabRowBackground, 60) : std::nullopt;
            return tabs && tabs->right() < 260;
        },
        30000ms, 300ms);
    EXPECT_TRUE(replaced) << "the page tabs did not change: " << Session::screenshotPath("after");
    // A single page: its tab drawn whole, the minimise and help buttons still
    // at the right end of the row.
    ASSERT_TRUE(after);
    const std::optional<Rect> tab =
        after->inkBounds(layout::ribbonTabRow(after->width()), layout::ribbonTabRowBackground, 60);
    ASSERT_TRUE(tab);
    EXPECT_GE(tab->height, 12) << "the page tab is cut: " << Session::screenshotPath("after");
    const std::optional<Rect> rowEnd =
        after->inkBounds({after->width() - 56, 3, 52, 22}, layout::ribbonTabRowBackground, 60);
    EXPECT_TRUE(rowEnd && rowEnd->width >= 20) << "no minimise and help buttons: " << Session::screenshotPath("after");
    EXPECT_TRUE(fileExists(install->path("instances"))) << "the download was not saved under instances";
    EXPECT_FALSE(fileExists(install->path("instances/menu.xml"))) << "menu.xml was not consumed";

    // Its buttons are the ones shown and clicked: "Factures" where "Nouveau client" was.
    EXPECT_TRUE(clickReaches(layout::simpleMenuInvoices, "CALL getPage /invoices"))
        << "the new ribbon's button did not answer\n" << log->since(mark);
}

// French chosen, on a desktop that speaks no language (C.UTF-8) and on a
// French one: GTK's save dialog speaks French too, and the file printer is
// found under its French name.
TEST_F(MainWindow, PrintToPdfWritesTheChosenFile)
{
    for (const char* lang : {"C.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(lang);
        profile->writeSettings(*install, "locale=fr_FR\n");
        ASSERT_NO_FATAL_FAILURE(startShell({{"LANG", lang}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}));
        const std::string target = install->scratch(std::string("printed-") + lang + ".pdf");

        click(layout::editTab);
        clickRibbonButton(layout::printPdf);
        const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()});
        ASSERT_TRUE(dialog) << "no file dialog\n" << mgx->describe();
        // The file chooser's title comes from GTK's catalog, its buttons too.
        EXPECT_EQ(desktop().title(*dialog), "Sélectionner un fichier");
        desktop().screenshotRoot(Session::screenshotPath(std::string("file-dialog-") + lang));
        ASSERT_TRUE(desktop().focus(*dialog));
        // The name field proposes the page's title, its part before ".pdf"
        // selected: the whole field is replaced.
        desktop().key("ctrl+a");
        desktop().type(target);
        // The name field may first take Enter for its completion: press it until the dialog goes.
        const auto dialogOpen = [&] {
            const std::vector<WindowId> windows = mgx->visibleWindows();
            return std::find(windows.begin(), windows.end(), *dialog) != windows.end();
        };
        for (int attempt = 0; attempt < 5 && dialogOpen(); ++attempt) {
            desktop().focus(*dialog);
            desktop().key("Return");
            waitUntil([&] { return !dialogOpen(); }, 3000ms);
        }
        ASSERT_FALSE(dialogOpen()) << mgx->describe();

        // The shell confirms in a message box once the file is written.
        const std::optional<WindowId> notice = mgx->waitForWindowOtherThan({mgx->frame()});
        ASSERT_TRUE(notice) << mgx->describe();
        desktop().screenshotRoot(Session::screenshotPath(std::string("written-") + lang));
        // wxWidgets' own caption, from its French catalog.
        EXPECT_NE(desktop().title(*notice).find("Informations"), std::string::npos) << desktop().title(*notice);
        ASSERT_TRUE(fileExists(target)) << mgx->describe();
        EXPECT_EQ(readAll(target).substr(0, 5), "%PDF-");
        const CommandResult text = runCommand({"pdftotext", target, "-"});
        ASSERT_TRUE(text.ok()) << text.err;
        EXPECT_NE(text.out.find("Bienvenue"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("Gestion commerciale de démonstration"), std::string::npos) << text.out;

        desktop().focus(*notice);
        desktop().key("Return");
        mgx.reset();
    }
}

// Pixels of the ribbon's buttons drawn hovered or pressed.
int highlightedButtonPixels(const ScreenImage& image)
{
    const Rect area = layout::ribbonButtons(image.width());
    return image.pixelsOf(area, layout::hoveredButtonFill) + image.pixelsOf(area, layout::pressedButtonFill);
}

// As on a desktop with a window manager: the main window starts maximised
// over the work area; the dialog of a ribbon button opens over it, inside the
// screen, and takes the keyboard; once it is closed with the pointer away
// from the ribbon, the keyboard is the main window's again and the button is
// no longer drawn hovered.
TEST_F(MainWindow, MaximisedWithDialogsOverItAndTheKeyboardBack)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    const std::string& display = desktop().display();
    EXPECT_TRUE(waitUntil([&] { return isMaximized(display, mgx->frame()); }, 10000ms)) << mgx->describe();
    const std::optional<Geometry> area = workArea(display);
    const std::optional<Geometry> frame = desktop().geometry(mgx->frame());
    ASSERT_TRUE(area && frame);
    // All of the work area but the title bar.
    EXPECT_EQ(frame->x, area->x);
    EXPECT_EQ(frame->width, area->width);
    EXPECT_GT(frame->y, area->y);
    EXPECT_LE(frame->y + frame->height, area->y + area->height);
    EXPECT_GT(frame->height, area->height - 60) << mgx->describe();

    click(layout::viewTab);
    clickRibbonButton(layout::language);
    const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()});
    ASSERT_TRUE(dialog) << mgx->describe();
    EXPECT_TRUE(waitUntil([&] { return activeWindow(display) == *dialog; }, 10000ms))
        << "the dialog did not get the keyboard";
    const std::optional<Geometry> placed = desktop().geometry(*dialog);
    ASSERT_TRUE(placed);
    desktop().screenshotRoot(Session::screenshotPath("dialog-placed"));
    EXPECT_GE(placed->x, 0);
    EXPECT_GE(placed->y, 0);
    EXPECT_LE(placed->x + placed->width, XServer::width);
    EXPECT_LE(placed->y + placed->height, XServer::height);
    const int centreX = placed->x + placed->width / 2, centreY = placed->y + placed->height / 2;
    EXPECT_TRUE(centreX > frame->x && centreX < frame->x + frame->width && centreY > frame->y &&
                centreY < frame->y + frame->height)
        << "the dialog is not over the main window: " << Session::screenshotPath("dialog-placed");

    // The button that opened it is drawn highlighted while the dialog is up.
    const std::optional<ScreenImage> open = screenshot("dialog-open");
    ASSERT_TRUE(open);
    EXPECT_GT(highlightedButtonPixels(*open), 0) << "no highlighted button: " << Session::screenshotPath("dialog-open");

    // Closed from the keyboard with the pointer over the dialog, away from the ribbon.
    ASSERT_TRUE(desktop().movePointer(centreX, centreY));
    ASSERT_TRUE(desktop().key("Escape"));
    const auto dialogShown = [&] {
        const std::vector<WindowId> windows = mgx->visibleWindows();
        return std::find(windows.begin(), windows.end(), *dialog) != windows.end();
    };
    ASSERT_TRUE(waitUntil([&] { return !dialogShown(); }, 10000ms)) << mgx->describe();
    EXPECT_TRUE(waitUntil([&] { return activeWindow(display) == mgx->frame(); }, 10000ms))
        << "the main window did not get the keyboard back";
    bool normal = false;
    waitUntil(
        [&] {
            const std::optional<ScreenImage> closed = screenshot("dialog-closed");
            normal = closed && highlightedButtonPixels(*closed) == 0;
            return normal;
        },
        5000ms, 250ms);
    EXPECT_TRUE(normal) << "the button stays highlighted: " << Session::screenshotPath("dialog-closed");

    // The keyboard reaches the main window without anyone focusing it.
    const size_t mark = log->mark();
    ASSERT_TRUE(desktop().key("ctrl+n"));
    EXPECT_TRUE(log->waitFor("REQ GET /", mark)) << "Ctrl+N after the dialog opened no tab\n" << log->since(mark);
}

TEST_F(MainWindow, ArabicChosenWithLangGivesARightToLeftRibbonAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    const std::optional<ScreenImage> french = screenshot("french");
    ASSERT_TRUE(french);

    click(layout::viewTab);
    clickRibbonButton(layout::language);
    const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()});
    ASSERT_TRUE(dialog) << mgx->describe();
    EXPECT_EQ(desktop().title(*dialog), "Changement de langue");
    desktop().screenshotRoot(Session::screenshotPath("language-dialog"));
    // The choices are English, French, Arabic: the last one, then OK.
    ASSERT_TRUE(desktop().focus(*dialog));
    desktop().key("End");
    desktop().key("Return");
    EXPECT_TRUE(waitUntil([&] { return profile->setting(*install, "locale") == std::string("ar_AR"); }, 15000ms))
        << profile->settingsText(*install);

    // The next start asks for the Arabic description and lays the window out right to left.
    mgx.reset();
    const size_t mark = log->mark();
    ASSERT_NO_FATAL_FAILURE(startShell());
    EXPECT_TRUE(log->find("REQ GET /default/ar/client-c.xml", mark)) << log->since(mark);
    const std::optional<ScreenImage> arabic = screenshot("arabic");
    ASSERT_TRUE(arabic);

    const int middle = arabic->width() / 2;
    const auto buttons = [](const ScreenImage& image) {
        return image.inkBounds(layout::ribbonButtons(image.width()), layout::ribbonPageBackground, 60);
    };
    const auto tabs = [](const ScreenImage& image) {
        return image.inkBounds(layout::ribbonTabRow(image.width()), layout::ribbonTabRowBackground, 60);
    };
    ASSERT_TRUE(buttons(*french) && buttons(*arabic) && tabs(*french) && tabs(*arabic));
    EXPECT_LT(buttons(*french)->right(), middle) << "French buttons start on the left";
    EXPECT_GT(buttons(*arabic)->x, middle) << "Arabic buttons start on the right: " << Session::screenshotPath("arabic");
    EXPECT_LT(tabs(*french)->x, 200);
    EXPECT_GT(tabs(*arabic)->x, middle) << "Arabic page tabs start on the right";
}

} // namespace
} // namespace mgx::e2e
