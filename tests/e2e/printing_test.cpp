// Printing that remembers, against a real print system (CUPS with its PDF
// printer, started by the test): the second print's dialog proposes the
// first one's printer and settings, also after a restart and from the page's
// own print button, and PRINT_DIRECT prints with them and no dialog.
#include "demo_layout.h"
#include "fake_server_shell.h"
#include "file_access.h"
#include "print_system.h"
#include "session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace mgx::e2e {
namespace {

const Desktop& desktop()
{
    return Session::desktop();
}

// One page "Essai" whose panel holds "Direct" (PRINT_DIRECT) and "Page" (PAGE_SETUP).
const char* const printDescription =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<interface module=\"c\"><main><ui app=\"Essai\">\n"
    "  <page ui=\"test\" label=\"Essai\" img=\"pg_simple\">\n"
    "    <panel label=\"Impression\" img=\"pn_print\">\n"
    "      <button label=\"Direct\" img=\"print_direct\" sid=\"PRINT_DIRECT\"/>\n"
    "      <button label=\"Page\" img=\"page_setup\" sid=\"PAGE_SETUP\"/>\n"
    "    </panel>\n"
    "  </page>\n"
    "</ui></main></interface>\n";
// A delivery note with its own print button at the top left.
const char* const notePage =
    "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Bon</title></head>"
    "<body style=\"background:#fff;margin:0\">"
    "<button onclick=\"window.print()\" style=\"position:absolute;left:20px;top:20px;width:300px;height:80px\">"
    "Imprimer la page</button>"
    "<p style=\"position:absolute;left:20px;top:150px\">Bon de livraison 42</p></body></html>";

// Places in the main window and in GTK's dialogs (from their top-left corner), in French.
constexpr layout::Point directButton{28, 52};
constexpr layout::Point pageSetupButton{71, 52};
constexpr layout::Point pagePrintButton{170, 185};
// The print dialog: its "Copies" field, its "Mise en page" tab with the
// scale field, and its "Imprimer" button.
constexpr layout::Point copiesField{554, 371};
constexpr layout::Point pageSetupTab{146, 18};
constexpr layout::Point scaleField{207, 249};
constexpr layout::Point printButton{704, 487};
// The page setup dialog: its paper size list and its "Appliquer" button.
constexpr layout::Point paperSizeList{277, 83};
constexpr layout::Point applyButton{375, 207};

class Printing : public ShellOnFakeServer {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShellOnFakeServer::SetUp());
        try {
            cups = std::make_unique<PrintSystem>();
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
        environment = cups->environment();
        description = printDescription;
        startPage = notePage;
    }

    // The dialog that the action opens, titled so.
    std::optional<WindowId> dialogAfter(const std::function<void()>& action, const std::string& title) const
    {
        action();
        const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()}, 30000ms);
        if (dialog) {
            // GTK fills the dialog once the printers are listed.
            waitUntil([&] { return desktop().title(*dialog) == title; }, 5000ms);
            std::this_thread::sleep_for(1500ms);
        }
        return dialog;
    }
    void click(WindowId window, layout::Point at) const { ASSERT_TRUE(desktop().clickIn(window, at.x, at.y)); }
    // Replaces the text of a field of the dialog.
    void fill(WindowId dialog, layout::Point field, const std::string& text) const
    {
        ASSERT_TRUE(desktop().focus(dialog));
        ASSERT_TRUE(runCommand({"xdotool", "mousemove", "--window", std::to_string(dialog), std::to_string(field.x),
                                std::to_string(field.y), "click", "--repeat", "3", "1"},
                               {{"DISPLAY", desktop().display()}})
                        .ok());
        ASSERT_TRUE(desktop().type(text));
        ASSERT_TRUE(desktop().key("Tab"));
    }
    bool gone(WindowId window) const
    {
        return waitUntil(
            [&] {
                const std::vector<WindowId> shown = mgx->visibleWindows();
                return std::find(shown.begin(), shown.end(), window) == shown.end();
            },
            10000ms);
    }
    // Waits for the next job; its impressions and the page size of its file.
    struct Printed {
        int impressions = 0;
        std::string pageSize;
    };
    std::optional<Printed> nextJob(size_t before) const
    {
        if (!waitUntil([&] { return cups->jobs().size() > before && cups->outputs().size() > before; }, 60000ms))
            return std::nullopt;
        Printed printed{cups->jobs().back().impressions, ""};
        const CommandResult info = runCommand({"pdfinfo", cups->outputs().back()});
        const size_t at = info.out.find("Page size:");
        if (at != std::string::npos)
            printed.pageSize = info.out.substr(at, info.out.find('\n', at) - at);
        return printed;
    }

    std::unique_ptr<PrintSystem> cups;
};

// A5 portrait, as pdfinfo tells it.
const char* const a5 = "pts (A5)";

TEST_F(Printing, TheNextPrintProposesTheLastOnesSettingsAlsoAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(startShell());

    // No print yet: "Direct" shows the dialog, which prints as it stands.
    std::optional<WindowId> dialog = dialogAfter([&] { click(mgx->frame(), directButton); }, "Imprimer");
    ASSERT_TRUE(dialog) << mgx->describe();
    desktop().screenshotRoot(Session::screenshotPath("first-dialog"));
    click(*dialog, printButton);
    ASSERT_TRUE(gone(*dialog));
    std::optional<Printed> job = nextJob(0);
    ASSERT_TRUE(job) << cups->describe() << mgx->describe();
    EXPECT_EQ(job->impressions, 1);
    EXPECT_EQ(job->pageSize.find(a5), std::string::npos) << job->pageSize;

    // A5 paper from the page setup; two copies at 80 % in the print dialog.
    dialog = dialogAfter([&] { click(mgx->frame(), pageSetupButton); }, "Mise en page");
    ASSERT_TRUE(dialog) << mgx->describe();
    // The list's keys move its choice: A5 is the fourth paper (after US
    // Letter, US Legal and A4), whatever the locale's default.
    click(*dialog, paperSizeList);
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(desktop().key("Escape"));
    for (const char* key : {"Home", "Down", "Down", "Down"})
        ASSERT_TRUE(desktop().key(key));
    std::this_thread::sleep_for(500ms);
    desktop().screenshotRoot(Session::screenshotPath("page-setup"));
    click(*dialog, applyButton);
    ASSERT_TRUE(gone(*dialog));

    ASSERT_TRUE(desktop().focus(mgx->frame()));
    dialog = dialogAfter([&] { desktop().key("ctrl+p"); }, "Imprimer");
    ASSERT_TRUE(dialog) << mgx->describe();
    fill(*dialog, copiesField, "2");
    click(*dialog, pageSetupTab);
    std::this_thread::sleep_for(800ms);
    fill(*dialog, scaleField, "80");
    desktop().screenshotRoot(Session::screenshotPath("chosen"));
    click(*dialog, printButton);
    ASSERT_TRUE(gone(*dialog));
    job = nextJob(1);
    ASSERT_TRUE(job) << cups->describe();
    EXPECT_EQ(job->impressions, 2);
    EXPECT_NE(job->pageSize.find(a5), std::string::npos) << job->pageSize;

    // The next dialog proposes all that: printed as it opens.
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    dialog = dialogAfter([&] { desktop().key("ctrl+p"); }, "Imprimer");
    ASSERT_TRUE(dialog) << mgx->describe();
    desktop().screenshotRoot(Session::screenshotPath("proposed"));
    click(*dialog, printButton);
    ASSERT_TRUE(gone(*dialog));
    job = nextJob(2);
    ASSERT_TRUE(job) << cups->describe();
    EXPECT_EQ(job->impressions, 2);
    EXPECT_NE(job->pageSize.find(a5), std::string::npos) << job->pageSize;

    // Kept for the user in GTK's format, beside the settings.
    const std::string kept = readAll(install->scratch(std::string("user-") +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                     "/config/" + install->company() + "/" + install->name() + "-print.ini");
    EXPECT_NE(kept.find("printer=PDF"), std::string::npos) << kept;
    EXPECT_NE(kept.find("scale=80"), std::string::npos) << kept;
    EXPECT_NE(kept.find("PPDName=A5"), std::string::npos) << kept;

    // After a restart, the page's own print button opens the same dialog,
    // with the same proposal.
    ASSERT_NO_FATAL_FAILURE(startShell());
    dialog = dialogAfter([&] { click(mgx->frame(), pagePrintButton); }, "Imprimer");
    ASSERT_TRUE(dialog) << mgx->describe();
    desktop().screenshotRoot(Session::screenshotPath("after-restart"));
    click(*dialog, printButton);
    ASSERT_TRUE(gone(*dialog));
    job = nextJob(3);
    ASSERT_TRUE(job) << cups->describe();
    EXPECT_EQ(job->impressions, 2);
    EXPECT_NE(job->pageSize.find(a5), std::string::npos) << job->pageSize;

    // "Direct" now prints with them at once, and no dialog opens.
    click(mgx->frame(), directButton);
    job = nextJob(4);
    ASSERT_TRUE(job) << cups->describe();
    EXPECT_EQ(job->impressions, 2);
    EXPECT_NE(job->pageSize.find(a5), std::string::npos) << job->pageSize;
    EXPECT_EQ(mgx->visibleWindows().size(), 1u) << mgx->describe();
}

} // namespace
} // namespace mgx::e2e
