// The last print's settings and page setup, kept in GTK's key-file format
// from one print, and one run, to the next.

#include "print_memory.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

using test::TempDir;

// Three tests hand GTK print settings and page setups to a PrintMemory, then look at what it holds
// and what a second PrintMemory built on the same path reads back. The file is the only link
// between those objects, so each new one stands for a new run. The tests cover a full round trip,
// a file that cannot be parsed and a path that cannot be written.
std::string pathOf(const wxString& path)
{
    return path.utf8_string();
}

TEST(PrintMemory, KeepsPrinterPaperOrientationMarginsScaleCopiesAndTwoSidedAcrossRuns)
{
    TempDir dir;
    // Nothing here creates config/company, so the first save has to make the folders itself.
    const std::string file = pathOf(dir / "config/company/app-print.ini");
    {
        PrintMemory memory(file);
        EXPECT_FALSE(memory.hasPrinter());
        EXPECT_EQ(memory.settings(), nullptr);

        GtkPrintSettings* settings = gtk_print_settings_new();
        gtk_print_settings_set_printer(settings, "Comptoir");
        gtk_print_settings_set_n_copies(settings, 3);
        gtk_print_settings_set_duplex(settings, GTK_PRINT_DUPLEX_VERTICAL);
        gtk_print_settings_set_scale(settings, 80);
        // One print's pages are not the next one's.
        gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
        // GTK counts pages from 0, so this range means the second and third pages.
        GtkPageRange range{1, 2};
        gtk_print_settings_set_page_ranges(settings, &range, 1);
        GtkPageSetup* setup = gtk_page_setup_new();
        GtkPaperSize* a5 = gtk_paper_size_new(GTK_PAPER_NAME_A5);
        gtk_page_setup_set_paper_size(setup, a5);
        gtk_paper_size_free(a5);
        gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_LANDSCAPE);
        gtk_page_setup_set_top_margin(setup, 7, GTK_UNIT_MM);
        gtk_page_setup_set_left_margin(setup, 12, GTK_UNIT_MM);
        EXPECT_TRUE(memory.rememberPrint(settings, setup)) << memory.error();
        // The test gives up its references here, so what the memory holds must outlive them.
        g_object_unref(settings);
        g_object_unref(setup);
        EXPECT_TRUE(memory.hasPrinter());
    }

    // The next run reads it back.
    PrintMemory memory(file);
    EXPECT_TRUE(memory.loadError().empty()) << memory.loadError();
    // Fatal, because settings() was null while there was no printer, and the GTK getters below
    // need a real object.
    ASSERT_TRUE(memory.hasPrinter());
    GtkPrintSettings* settings = memory.settings();
    EXPECT_STREQ(gtk_print_settings_get_printer(settings), "Comptoir");
    EXPECT_EQ(gtk_print_settings_get_n_copies(settings), 3);
    EXPECT_EQ(gtk_print_settings_get_duplex(settings), GTK_PRINT_DUPLEX_VERTICAL);
    EXPECT_DOUBLE_EQ(gtk_print_settings_get_scale(settings), 80);
    // GTK answers ALL when the key is absent, so this and the null ranges below show that the page
    // choice was dropped on the way.
    EXPECT_EQ(gtk_print_settings_get_print_pages(settings), GTK_PRINT_PAGES_ALL);
    EXPECT_EQ(gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_PAGE_RANGES), nullptr);
    GtkPageSetup* setup = memory.pageSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_STREQ(gtk_paper_size_get_name(gtk_page_setup_get_paper_size(setup)), GTK_PAPER_NAME_A5);
    EXPECT_EQ(gtk_page_setup_get_orientation(setup), GTK_PAGE_ORIENTATION_LANDSCAPE);
    EXPECT_NEAR(gtk_page_setup_get_top_margin(setup, GTK_UNIT_MM), 7, 0.01);
    EXPECT_NEAR(gtk_page_setup_get_left_margin(setup, GTK_UNIT_MM), 12, 0.01);

    // The page setup dialog changes the page alone; the printer stays.
    GtkPageSetup* portrait = gtk_page_setup_copy(setup);
    gtk_page_setup_set_orientation(portrait, GTK_PAGE_ORIENTATION_PORTRAIT);
    EXPECT_TRUE(memory.rememberPageSetup(portrait));
    g_object_unref(portrait);
    // Built while the earlier object is still alive, so the change must already be on disk when
    // rememberPageSetup returns.
    PrintMemory again(file);
    EXPECT_STREQ(gtk_print_settings_get_printer(again.settings()), "Comptoir");
    EXPECT_EQ(gtk_page_setup_get_orientation(again.pageSetup()), GTK_PAGE_ORIENTATION_PORTRAIT);
}

TEST(PrintMemory, ABadFileIsReportedLeftAloneAndReplacedByTheNextPrint)
{
    TempDir dir;
    const std::string file = pathOf(dir / "app-print.ini");
    const std::string garbage = "\x01\x02 not a key file [[[\n=\n";
    test::writeFile(dir / "app-print.ini", garbage);
    PrintMemory memory(file);
    EXPECT_FALSE(memory.loadError().empty());
    EXPECT_FALSE(memory.hasPrinter());
    // Loading must not touch the file: its bytes stay as they were until a print is remembered.
    EXPECT_EQ(test::readFile(dir / "app-print.ini"), garbage);

    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "PDF");
    // A null page setup is accepted, and the next run then gets null from pageSetup().
    EXPECT_TRUE(memory.rememberPrint(settings, nullptr)) << memory.error();
    g_object_unref(settings);
    PrintMemory next(file);
    EXPECT_TRUE(next.loadError().empty()) << next.loadError();
    EXPECT_STREQ(gtk_print_settings_get_printer(next.settings()), "PDF");
    EXPECT_EQ(next.pageSetup(), nullptr);
}

TEST(PrintMemory, AFileThatCannotBeWrittenSaysWhyAndTheRunStillRemembers)
{
    TempDir dir;
    // A folder where the file should be.
    test::writeFile(dir / "app-print.ini/inside", "x");
    PrintMemory memory(pathOf(dir / "app-print.ini"));
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "PDF");
    EXPECT_FALSE(memory.rememberPrint(settings, nullptr));
    g_object_unref(settings);
    EXPECT_FALSE(memory.error().empty());
    // The settings are kept even though the save returned false, so a failed write costs only the
    // next run.
    EXPECT_TRUE(memory.hasPrinter());
}

} // namespace
} // namespace mgx
