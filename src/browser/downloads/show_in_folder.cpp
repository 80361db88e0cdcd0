/*
 * Asks the file manager over the session bus to select a file, without waiting for the answer.
 * showInFolder() starts the call and onShown() receives its outcome; when there is no bus, no URI
 * or no reply, openFolder() opens the containing folder instead.
 */
#include "show_in_folder.h"

#include "bus_connection.h"
#include "desktop_browser.h"

#include <gio/gio.h>
#include <wx/filename.h>

#include <memory>

namespace mgx {

namespace {

wxString uriOf(const wxString& path)
{
    // Gives null for a path that is not absolute, which callers see as an empty string.
    gchar* uri = g_filename_to_uri(path.utf8_str(), nullptr, nullptr);
    const wxString out = uri ? wxString::FromUTF8(uri) : wxString();
    g_free(uri);
    return out;
}

void openFolder(const wxString& path)
{
    const wxString folder = uriOf(wxFileName(path).GetPath());
    if (!folder.empty())
        openInDesktopBrowser(folder);
}

void onShown(GObject* source, GAsyncResult* result, gpointer data)
{
    // Takes over the copy made in showInFolder(), so it is freed whichever way the call ended.
    std::unique_ptr<wxString> path(static_cast<wxString*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    g_clear_error(&error);
    if (reply)
        g_variant_unref(reply);
    else
        openFolder(*path);
}

} // namespace

void showInFolder(const wxString& path)
{
    GDBusConnection* bus = sessionBus();
    const wxString uri = uriOf(path);
    if (!bus || uri.empty()) {
        openFolder(path);
        return;
    }
    const char* const manager = "org.freedesktop.FileManager1";
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&items, "s", uri.utf8_str().data());
    // g_variant_new consumes the builder. After 10000 ms without an answer the call fails, and
    // onShown() opens the folder.
    g_dbus_connection_call(bus, manager, "/org/freedesktop/FileManager1", manager, "ShowItems",
                           g_variant_new("(ass)", &items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr,
                           onShown, new wxString(path));
}

void openWithDesktop(const wxString& path)
{
    const wxString uri = uriOf(path);
    if (!uri.empty())
        openInDesktopBrowser(uri);
}

} // namespace mgx
