/*
 * Passes an address through GIO to the desktop's default application for it. A replacement
 * function, when set, gets the address instead and its answer is returned unchanged.
 */
#include "desktop_browser.h"

#include <gdk/gdk.h>
#include <gio/gio.h>
#include <wx/log.h>

namespace mgx {

namespace {

DesktopOpener& replacement()
{
    static DesktopOpener opener;
    return opener;
}

bool launchDefaultHandler(const wxString& url)
{
    // The display's launch context tells the browser where to show itself.
    GdkDisplay* display = gdk_display_get_default();
    // Without a display the context stays null, which GIO accepts.
    GdkAppLaunchContext* context = display ? gdk_display_get_app_launch_context(display) : nullptr;
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(url.utf8_str(), G_APP_LAUNCH_CONTEXT(context), &error);
    // The launch context is a new reference that belongs to the caller, unlike the display, which
    // GDK keeps.
    if (context)
        g_object_unref(context);
    if (!launched) {
        wxLogError(L"E4622 Impossible d'ouvrir %s dans le navigateur du bureau : %s", url,
                   wxString::FromUTF8(error ? error->message : ""));
        g_clear_error(&error);
    }
    return launched;
}

} // namespace

bool openInDesktopBrowser(const wxString& url)
{
    if (replacement())
        return replacement()(url);
    return launchDefaultHandler(url);
}

void setDesktopOpener(DesktopOpener opener)
{
    replacement() = std::move(opener);
}

} // namespace mgx
