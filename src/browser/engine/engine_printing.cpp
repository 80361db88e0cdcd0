// Printing: through the print dialog, which proposes the last print's
// settings; with those settings and no dialog; the page setup; and to a PDF
// file through GTK's file printer with no dialog.

#include "engine_private.h"
#include "print_memory.h"

#include <gtk/gtkunixprint.h>

#include <cstring>

namespace mgx::engine {

namespace {

using detail::linkOf;
using detail::utf8;
using detail::webView;

struct PdfJob {
    PdfPrintCallback done;
    wxString path;
    bool failed = false;
};

void onPrintFailed(WebKitPrintOperation*, GError*, gpointer data)
{
    static_cast<PdfJob*>(data)->failed = true;
}

void onPdfPrintFinished(WebKitPrintOperation* operation, gpointer data)
{
    std::unique_ptr<PdfJob> job(static_cast<PdfJob*>(data));
    g_signal_handlers_disconnect_by_data(operation, data);
    // With an unknown printer WebKit finishes at once, reporting nothing:
    // only the file tells.
    const bool written = !job->failed && g_file_test(utf8(job->path).c_str(), G_FILE_TEST_IS_REGULAR);
    g_object_unref(operation);
    if (job->done)
        job->done(job->path, written);
}

void onPrintFinished(WebKitPrintOperation* operation, gpointer)
{
    g_object_unref(operation);
}

// --- The file printer ---------------------------------------------------------

// GTK's file printer bears a name in the user's language ("Print to File",
// "Imprimer dans un fichier"), and a print operation names its printer: the
// printer is found once by what it is, the printer of GTK's file backend,
// which writes the output file of the print settings.
struct FilePrinterSearch {
    bool done = false;
    std::string name;
    std::string virtualPdfPrinter; // a stand-in, should the file backend be missing
    std::vector<std::function<void(const std::string&)>> waiting;
};

FilePrinterSearch& filePrinterSearch()
{
    static FilePrinterSearch search;
    return search;
}

bool ofFileBackend(GtkPrinter* printer)
{
    GObject* backend = nullptr;
    g_object_get(printer, "backend", &backend, nullptr);
    const bool file = backend && std::strcmp(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0;
    if (backend)
        g_object_unref(backend);
    return file;
}

gboolean onPrinterListed(GtkPrinter* printer, gpointer)
{
    FilePrinterSearch& search = filePrinterSearch();
    const char* name = gtk_printer_get_name(printer);
    if (!name)
        return FALSE;
    if (ofFileBackend(printer)) {
        search.name = name;
        return TRUE; // found: the other printers need not be waited for
    }
    if (search.virtualPdfPrinter.empty() && gtk_printer_is_virtual(printer) && gtk_printer_accepts_pdf(printer))
        search.virtualPdfPrinter = name;
    return FALSE;
}

void onPrintersListed(gpointer)
{
    FilePrinterSearch& search = filePrinterSearch();
    if (search.name.empty())
        search.name = search.virtualPdfPrinter;
    search.done = true;
    std::vector<std::function<void(const std::string&)>> waiting;
    waiting.swap(search.waiting);
    for (auto& then : waiting)
        then(search.name);
}

// Calls then with the file printer's name ("" when there is none), at once
// once it is known, else when the printers have been listed.
void withFilePrinter(std::function<void(const std::string&)> then)
{
    FilePrinterSearch& search = filePrinterSearch();
    if (search.done) {
        then(search.name);
        return;
    }
    search.waiting.push_back(std::move(then));
    if (search.waiting.size() == 1)
        gtk_enumerate_printers(onPrinterListed, nullptr, onPrintersListed, FALSE);
}

// view is null when the browser closed meanwhile.
void printToFile(WebKitWebView* view, const std::string& printer, const wxString& path, const PdfPrintCallback& done)
{
    gchar* uri = g_filename_to_uri(utf8(path).c_str(), nullptr, nullptr);
    if (!view || printer.empty() || !uri) {
        g_free(uri);
        if (done)
            done(path, false);
        return;
    }
    WebKitPrintOperation* operation = webkit_print_operation_new(view);
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, printer.c_str());
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);

    auto* job = new PdfJob{done, path};
    g_signal_connect(operation, "failed", G_CALLBACK(onPrintFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onPdfPrintFinished), job);
    webkit_print_operation_print(operation);
}

// --- The last print's settings -------------------------------------------------

PrintMemory& printMemory(const std::string& path = std::string(), bool reopen = false)
{
    static std::unique_ptr<PrintMemory> memory;
    if (!memory || reopen)
        memory = std::make_unique<PrintMemory>(path);
    return *memory;
}

GtkWindow* windowOf(GtkWidget* widget)
{
    GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    return top && gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// A new operation on the view with the last print's settings and page setup.
WebKitPrintOperation* rememberedOperation(WebKitWebView* view)
{
    WebKitPrintOperation* operation = webkit_print_operation_new(view);
    PrintMemory& memory = printMemory();
    if (memory.settings())
        webkit_print_operation_set_print_settings(operation, memory.settings());
    if (memory.pageSetup())
        webkit_print_operation_set_page_setup(operation, memory.pageSetup());
    // The operation lives until printing has finished.
    g_signal_connect(operation, "finished", G_CALLBACK(onPrintFinished), nullptr);
    return operation;
}

void printWithDialog(WebKitWebView* view)
{
    WebKitPrintOperation* operation = rememberedOperation(view);
    if (webkit_print_operation_run_dialog(operation, windowOf(GTK_WIDGET(view))) ==
        WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        g_signal_handlers_disconnect_by_func(operation, reinterpret_cast<gpointer>(onPrintFinished), nullptr);
        g_object_unref(operation);
        return;
    }
    // What the user chose is what the next print proposes.
    PrintMemory& memory = printMemory();
    if (!memory.rememberPrint(webkit_print_operation_get_print_settings(operation),
                              webkit_print_operation_get_page_setup(operation)))
        g_warning("The print settings could not be kept in %s: %s", memory.path().c_str(), memory.error().c_str());
}

// --- Finding a printer by name ----------------------------------------------------

struct PrinterSearch {
    std::string name;
    bool found = false;
    std::function<void(bool)> then;
};

gboolean onPrinterSeen(GtkPrinter* printer, gpointer data)
{
    auto* search = static_cast<PrinterSearch*>(data);
    const char* name = gtk_printer_get_name(printer);
    search->found = search->found || (name && search->name == name);
    return search->found ? TRUE : FALSE;
}

void onPrintersSeen(gpointer data)
{
    std::unique_ptr<PrinterSearch> search(static_cast<PrinterSearch*>(data));
    search->then(search->found);
}

// Calls then with whether a printer of that name is there, once the
// printers have been listed.
void withPrinterNamed(const std::string& name, std::function<void(bool)> then)
{
    gtk_enumerate_printers(onPrinterSeen, new PrinterSearch{name, false, std::move(then)}, onPrintersSeen, FALSE);
}

} // namespace

void rememberPrintsIn(const wxString& path)
{
    PrintMemory& memory = printMemory(utf8(path), true);
    if (!memory.loadError().empty())
        g_warning("The print settings in %s cannot be read (%s): the next print replaces them.", utf8(path).c_str(),
                  memory.loadError().c_str());
}

void Browser::Print()
{
    if (widget_)
        printWithDialog(webView(*this));
}

void Browser::PrintDirect()
{
    if (!widget_)
        return;
    PrintMemory& memory = printMemory();
    if (!memory.hasPrinter()) {
        printWithDialog(webView(*this));
        return;
    }
    // A printer that has gone would print nothing, and say nothing: the
    // dialog then lets the user choose another.
    auto* view = WEBKIT_WEB_VIEW(g_object_ref(widget_));
    withPrinterNamed(gtk_print_settings_get_printer(memory.settings()), [view](bool found) {
        if (linkOf(view)) {
            if (found)
                webkit_print_operation_print(rememberedOperation(view));
            else
                printWithDialog(view);
        }
        g_object_unref(view);
    });
}

void runPageSetupDialog(void* parentWidget)
{
    PrintMemory& memory = printMemory();
    GtkPageSetup* setup = gtk_print_run_page_setup_dialog(windowOf(static_cast<GtkWidget*>(parentWidget)),
                                                          memory.pageSetup(), memory.settings());
    // Cancelled, it is the setup given: kept as it was.
    if (!memory.rememberPageSetup(setup))
        g_warning("The page setup could not be kept in %s: %s", memory.path().c_str(), memory.error().c_str());
    g_object_unref(setup);
}

void Browser::PrintToPDF(const wxString& path, PdfPrintCallback done)
{
    if (!widget_) {
        if (done)
            done(path, false);
        return;
    }
    // The view may close while the printers are listed: held, and asked.
    auto* view = WEBKIT_WEB_VIEW(g_object_ref(widget_));
    withFilePrinter([view, path, done](const std::string& printer) {
        const bool open = linkOf(view) != nullptr;
        printToFile(open ? view : nullptr, printer, path, done);
        g_object_unref(view);
    });
}


} // namespace mgx::engine
