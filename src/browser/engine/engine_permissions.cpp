// What a view's pages may use: the engine's permission requests, the
// queries of the pages' Permissions API and the engine's password dialog,
// each put to the browser's client. Left unanswered, WebKit would decide
// some of them by itself (pointer lock, for one, it grants).

#include "engine_private.h"

#include <cstring>

namespace mgx::engine::detail {

namespace {

Permission permissionOf(WebKitPermissionRequest* request)
{
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
        return Permission::Notifications;
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))
        return Permission::Location;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request))
        return Permission::CameraOrMicrophone;
    if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request))
        return Permission::DeviceList;
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request))
        return Permission::PointerLock;
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request))
        return Permission::ClipboardRead;
    if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request))
        return Permission::MediaKeys;
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request))
        return Permission::StorageAccess;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (WEBKIT_IS_INSTALL_MISSING_MEDIA_PLUGINS_PERMISSION_REQUEST(request))
        return Permission::MediaPlugins;
    G_GNUC_END_IGNORE_DEPRECATIONS
    return Permission::Other;
}

// The names of the Permissions API (navigator.permissions.query).
Permission permissionNamed(const char* name)
{
    static const struct {
        const char* name;
        Permission permission;
    } names[] = {
        {"notifications", Permission::Notifications},
        {"push", Permission::Notifications},
        {"geolocation", Permission::Location},
        {"camera", Permission::CameraOrMicrophone},
        {"microphone", Permission::CameraOrMicrophone},
        {"display-capture", Permission::CameraOrMicrophone},
        {"speaker-selection", Permission::DeviceList},
        {"pointer-lock", Permission::PointerLock},
        {"clipboard-read", Permission::ClipboardRead},
        {"storage-access", Permission::StorageAccess},
    };
    for (const auto& n : names)
        if (name && std::strcmp(name, n.name) == 0)
            return n.permission;
    return Permission::Other;
}

wxString originText(WebKitSecurityOrigin* origin)
{
    if (!origin)
        return wxString();
    gchar* text = webkit_security_origin_to_string(origin);
    const wxString result = fromUtf8(text);
    g_free(text);
    return result;
}

gboolean onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    // The engine names no origin for most requests: the page shown asks
    // (a framed page of another site may use none of these powers).
    const wxString url = fromUtf8(webkit_web_view_get_uri(view));
    if (BrowserAccess::client(*browser)->OnPermissionRequest(browser, permissionOf(request), url))
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    return TRUE;
}

gboolean onQueryPermissionState(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    const Permission permission = permissionNamed(webkit_permission_state_query_get_name(query));
    const wxString url = originText(webkit_permission_state_query_get_security_origin(query));
    const bool granted = BrowserAccess::client(*browser)->OnPermissionRequest(browser, permission, url);
    webkit_permission_state_query_finish(query, granted ? WEBKIT_PERMISSION_STATE_GRANTED : WEBKIT_PERMISSION_STATE_DENIED);
    return TRUE;
}

gboolean onAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer data)
{
    // The proxy of the company's network asks for the user's own password,
    // whatever site the page is of: the engine's dialog.
    if (webkit_authentication_request_is_for_proxy(request))
        return FALSE;
    BrowserRef browser = static_cast<Link*>(data)->browser;
    const wxString url = originText(webkit_authentication_request_get_security_origin(request));
    if (BrowserAccess::client(*browser)->OnPermissionRequest(browser, Permission::PasswordPrompt, url))
        return FALSE; // the engine's own dialog
    webkit_authentication_request_cancel(request);
    return TRUE;
}

} // namespace

void connectPermissionSignals(WebKitWebView* view, Link* link)
{
    g_signal_connect(view, "permission-request", G_CALLBACK(onPermissionRequest), link);
    g_signal_connect(view, "query-permission-state", G_CALLBACK(onQueryPermissionState), link);
    g_signal_connect(view, "authenticate", G_CALLBACK(onAuthenticate), link);
}

void onInitializeNotificationPermissions(WebKitWebContext* context, gpointer)
{
    GList* allowed = nullptr;
    for (const wxString& origin : state().notificationOrigins)
        if (WebKitSecurityOrigin* o = webkit_security_origin_new_for_uri(utf8(origin).c_str()))
            allowed = g_list_append(allowed, o);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

} // namespace mgx::engine::detail
