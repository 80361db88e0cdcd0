/*
 * Loads the last print's settings and page setup from a key file, hands them out, and writes them
 * back after each change. The constructor fills the two GTK objects, and each stays null when its
 * group is absent or unreadable. Both remember functions end in save(), which rewrites the whole
 * file from those objects.
 */
#include "print_memory.h"

namespace mgx {

namespace {

// Takes ownership of error and frees it, so the caller's pointer dangles afterwards; null gives an
// empty message.
std::string takeMessage(GError* error)
{
    std::string message = error && error->message ? error->message : "";
    if (error)
        g_error_free(error);
    return message;
}

} // namespace

PrintMemory::PrintMemory(std::string path) : path_(std::move(path))
{
    if (path_.empty() || !g_file_test(path_.c_str(), G_FILE_TEST_EXISTS))
        return;
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file, path_.c_str(), G_KEY_FILE_NONE, &error)) {
        loadError_ = takeMessage(error);
        g_key_file_free(file);
        return;
    }
    // Either part may be missing: a page setup made before any print.
    if (g_key_file_has_group(file, "Print Settings")) {
        settings_ = gtk_print_settings_new_from_key_file(file, nullptr, &error);
        if (!settings_)
            loadError_ = takeMessage(error);
    }
    // GLib wants a null error pointer going in, and takeMessage may just have freed this one.
    error = nullptr;
    if (g_key_file_has_group(file, "Page Setup")) {
        // The first failure's message is the one kept; a later error is only freed.
        pageSetup_ = gtk_page_setup_new_from_key_file(file, nullptr, &error);
        if (!pageSetup_ && loadError_.empty())
            loadError_ = takeMessage(error);
        else if (error)
            g_error_free(error);
    }
    g_key_file_free(file);
}

PrintMemory::~PrintMemory()
{
    if (settings_)
        g_object_unref(settings_);
    if (pageSetup_)
        g_object_unref(pageSetup_);
}

bool PrintMemory::hasPrinter() const
{
    const gchar* printer = settings_ ? gtk_print_settings_get_printer(settings_) : nullptr;
    return printer && *printer;
}

bool PrintMemory::rememberPrint(GtkPrintSettings* settings, GtkPageSetup* pageSetup)
{
    if (settings) {
        // Copied before the old object is released, so passing in what settings() returned works
        // too.
        GtkPrintSettings* copy = gtk_print_settings_copy(settings);
        // The pages of one print are not those of the next.
        gtk_print_settings_set_print_pages(copy, GTK_PRINT_PAGES_ALL);
        gtk_print_settings_unset(copy, GTK_PRINT_SETTINGS_PAGE_RANGES);
        gtk_print_settings_unset(copy, GTK_PRINT_SETTINGS_PAGE_SET);
        if (settings_)
            g_object_unref(settings_);
        settings_ = copy;
    }
    if (pageSetup) {
        GtkPageSetup* copy = gtk_page_setup_copy(pageSetup);
        if (pageSetup_)
            g_object_unref(pageSetup_);
        pageSetup_ = copy;
    }
    return save();
}

bool PrintMemory::rememberPageSetup(GtkPageSetup* pageSetup)
{
    return rememberPrint(nullptr, pageSetup);
}

bool PrintMemory::save()
{
    error_.clear();
    // Memory-only use counts as a success.
    if (path_.empty())
        return true;
    // The key file starts empty, so groups other than the two written here do not survive a save.
    GKeyFile* file = g_key_file_new();
    if (settings_)
        gtk_print_settings_to_key_file(settings_, file, nullptr);
    if (pageSetup_)
        gtk_page_setup_to_key_file(pageSetup_, file, nullptr);
    gchar* folder = g_path_get_dirname(path_.c_str());
    g_mkdir_with_parents(folder, 0700);
    g_free(folder);
    GError* error = nullptr;
    // Written to a new file that then replaces the old one: a crash leaves one or the other.
    const bool saved = g_key_file_save_to_file(file, path_.c_str(), &error);
    if (!saved)
        error_ = takeMessage(error);
    g_key_file_free(file);
    return saved;
}

} // namespace mgx
