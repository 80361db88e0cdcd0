// A web view's signals, carried to its browser's client, and a view's making
// and end.

#include "engine_private.h"

#include "page_title.h"

namespace mgx::engine::detail {

namespace {

// Posted from every sub-frame: {k: "start" | "end", u: address, n: window name}.
// Every frame's document also tells, once, that one of its text fields or
// editable areas took the keyboard (the spell checker waits for that).
const char* const frameScript =
    "(function () {"
    "  var editing = function (e) {"
    "    var t = e.target;"
    "    if (!t || !(t.isContentEditable || t.localName === 'textarea' ||"
    "        (t.localName === 'input' && /^(text|search|email|url|tel)$/.test(t.type)))) return;"
    "    document.removeEventListener('focusin', editing, true);"
    "    window.webkit.messageHandlers.mgxEditing.postMessage('');"
    "  };"
    "  document.addEventListener('focusin', editing, true);"
    "  if (window.top === window) return;"
    "  var post = function (kind) {"
    "    window.webkit.messageHandlers.mgxFrame.postMessage({k: kind, u: location.href, n: window.name});"
    "  };"
    "  post('start');"
    "  window.addEventListener('load', function () { post('end'); });"
    "})();";

// --- Signals of a web view -------------------------------------------------

// A page without a title of its own goes by its address, as in Chromium: a
// tab would otherwise keep the previous page's title. WebKit may tell the
// title only after the load has finished; the page's answer to a script
// comes after it, so an empty title then means the page has none.
void reportAddressAsTitle(Link* link, const wxString& url)
{
    WebKitWebView* view = webView(*link->browser);
    const gchar* title = webkit_web_view_get_title(view);
    if (title && *title)
        return;
    BrowserRef browser = link->browser;
    const unsigned load = link->loads;
    webkit_web_view_evaluate_javascript(view, "document.title", -1, scriptWorld, nullptr, nullptr, onScriptResult,
        new ScriptCallback([browser, load, url](bool ok, const wxString& documentTitle) {
            if (!ok || browser->IsClosed())
                return;
            WebKitWebView* view = webView(*browser);
            const Link* link = linkOf(view);
            if (!link || link->loads != load || link->errorPage != Link::ErrorPage::None)
                return;
            const wxString engineTitle = fromUtf8(webkit_web_view_get_title(view));
            if (!engineTitle.empty() || !documentTitle.empty())
                return;
            BrowserAccess::client(*browser)->OnTitleChange(browser, pageTitle(engineTitle, url));
        }));
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    Link* link = static_cast<Link*>(data);
    if (event == WEBKIT_LOAD_STARTED) {
        ++link->loads;
        link->loadStarted = true;
        if (link->stopWhenStarted) {
            // Stopped now, it ends as any stopped load: cancelled.
            link->stopWhenStarted = false;
            webkit_web_view_stop_loading(view);
        }
        // Any other load (one the user started meanwhile) ends the error page.
        const gchar* uri = webkit_web_view_get_uri(view);
        const bool errorPage = link->errorPage == Link::ErrorPage::Requested && uri && link->errorPageUri == uri;
        link->errorPage = errorPage ? Link::ErrorPage::Loading : Link::ErrorPage::None;
    } else if (event == WEBKIT_LOAD_FINISHED) {
        link->loadStarted = false;
        link->stopWhenStarted = false;
    }
    if (link->errorPage == Link::ErrorPage::Loading) {
        if (event == WEBKIT_LOAD_FINISHED)
            link->errorPage = Link::ErrorPage::Shown;
        return;
    }
    BrowserRef browser = link->browser;
    ClientRef client = BrowserAccess::client(*browser);
    Frame frame{fromUtf8(webkit_web_view_get_uri(view)), wxString(), true};
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        BrowserAccess::loadFailed(*browser) = false;
        client->OnLoadingStateChange(browser, true);
        break;
    case WEBKIT_LOAD_COMMITTED:
        // The frame starts loading its new document.
        client->OnLoadStart(browser, frame);
        break;
    case WEBKIT_LOAD_FINISHED: {
        client->OnLoadingStateChange(browser, false);
        // After a failure WebKit still ends the load, naming the previous page.
        if (BrowserAccess::loadFailed(*browser))
            break;
        int status = 0;
        if (WebKitWebResource* resource = webkit_web_view_get_main_resource(view))
            if (WebKitURIResponse* response = webkit_web_resource_get_response(resource))
                status = static_cast<int>(webkit_uri_response_get_status_code(response));
        client->OnLoadEnd(browser, frame, status);
        reportAddressAsTitle(link, frame.url);
        break;
    }
    default:
        break;
    }
}

gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer data)
{
    Link* link = static_cast<Link*>(data);
    // The error page's own load, stopped by another one: nothing to report.
    if (link->errorPage == Link::ErrorPage::Loading)
        return TRUE;
    BrowserRef browser = link->browser;
    BrowserAccess::loadFailed(*browser) = true;
    // A response turned into a download interrupts the load: not an error.
    const bool becameDownload = error->domain == WEBKIT_POLICY_ERROR
        && error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
    if (becameDownload)
        return TRUE;
    LoadError e{fromUtf8(g_quark_to_string(error->domain)), error->code, fromUtf8(error->message),
                sentForm(link, failingUri)};
    BrowserAccess::client(*browser)->OnLoadError(browser, Frame{fromUtf8(failingUri), wxString(), true}, e);
    // A stopped load leaves the page as it was.
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
        return TRUE;
    // The client may have shown a page of its own in place of the failed one.
    if (link->errorPage == Link::ErrorPage::Requested)
        return TRUE;
    // Else the engine's error text, as WebKit's own error page shows it,
    // loaded here so that its load is known for what it is (onLoadChanged).
    gchar* text = g_markup_escape_text(error->message ? error->message : "", -1);
    gchar* html = g_strdup_printf("<html><body>%s</body></html>", text);
    link->errorPage = Link::ErrorPage::Requested;
    link->errorPageUri = failingUri ? failingUri : "";
    webkit_web_view_load_alternate_html(view, html, failingUri, nullptr);
    g_free(html);
    g_free(text);
    return TRUE;
}

void onTitleChanged(WebKitWebView* view, GParamSpec*, gpointer data)
{
    // The title of a page shown in place of another (an error) is not the page's.
    const Link::ErrorPage errorPage = static_cast<Link*>(data)->errorPage;
    if (errorPage == Link::ErrorPage::Loading || errorPage == Link::ErrorPage::Shown)
        return;
    // WebKit empties the title when a load starts; the new page's title follows.
    const gchar* title = webkit_web_view_get_title(view);
    if (!title || !*title)
        return;
    BrowserRef browser = static_cast<Link*>(data)->browser;
    BrowserAccess::client(*browser)->OnTitleChange(browser, fromUtf8(title));
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    return BrowserAccess::client(*browser)->OnBeforeContextMenu(browser) ? TRUE : FALSE;
}

// The page agreed to close: after TryClose, or when it called window.close().
void onClose(WebKitWebView* view, gpointer data)
{
    Link* link = static_cast<Link*>(data);
    link->closeAsked = false;
    BrowserRef browser = link->browser;
    if (!BrowserAccess::showing(*browser)->DoClose(browser))
        gtk_widget_destroy(GTK_WIDGET(view));
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    ProcessEnd end = ProcessEnd::Crashed;
    if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
        end = ProcessEnd::OutOfMemory;
    else if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        end = ProcessEnd::Ended;
    BrowserAccess::client(*browser)->OnRenderProcessTerminated(browser, end);
}

void reportMatches(Link* link, int matches)
{
    BrowserRef browser = link->browser;
    BrowserAccess::client(*browser)->OnFindResult(browser, matches);
}

void onCountedMatches(WebKitFindController*, guint matches, gpointer data)
{
    reportMatches(static_cast<Link*>(data), static_cast<int>(matches));
}

void onFailedToFind(WebKitFindController*, gpointer data)
{
    reportMatches(static_cast<Link*>(data), 0);
}

void onDestroy(GtkWidget* widget, gpointer data);
GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data);

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void onFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_object(message))
        return;
    auto property = [message](const char* name) {
        JSCValue* value = jsc_value_object_get_property(message, name);
        wxString text;
        if (jsc_value_is_string(value)) {
            gchar* s = jsc_value_to_string(value);
            text = fromUtf8(s);
            g_free(s);
        }
        g_object_unref(value);
        return text;
    };
    const wxString kind = property("k");
    Frame frame{property("u"), property("n"), false};
    BrowserRef browser = static_cast<Link*>(data)->browser;
    ClientRef client = BrowserAccess::client(*browser);
    if (kind == "start")
        client->OnLoadStart(browser, frame);
    else if (kind == "end")
        client->OnLoadEnd(browser, frame, 0);
}
G_GNUC_END_IGNORE_DEPRECATIONS

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void onEditingMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data)
{
    Link* link = static_cast<Link*>(data);
    if (!link->browser->IsClosed())
        fieldTookKeyboard(webView(*link->browser));
}
G_GNUC_END_IGNORE_DEPRECATIONS

// As F5 does: the address the placeholder stands for loads again. (Any page
// may ask: reloading itself is nothing a page could not do anyway.)
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void onReloadMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    if (!browser->IsClosed())
        webkit_web_view_reload(webView(*browser));
}
G_GNUC_END_IGNORE_DEPRECATIONS

// A button of a page shown in place of another asks the shell for a
// command. Only such a page may: the message is dropped for any other.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void onCommandMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    Link* link = static_cast<Link*>(data);
    if (link->errorPage != Link::ErrorPage::Shown)
        return;
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(message))
        return;
    gchar* command = jsc_value_to_string(message);
    const wxString name = fromUtf8(command);
    g_free(command);
    BrowserRef browser = link->browser;
    BrowserAccess::client(*browser)->OnPlaceholderCommand(browser, name);
}
G_GNUC_END_IGNORE_DEPRECATIONS

// window.print(): the shell prints as it does for its own command.
gboolean onPrint(WebKitWebView*, WebKitPrintOperation*, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    return BrowserAccess::client(*browser)->OnPrintRequest(browser) ? TRUE : FALSE;
}

} // namespace

WebKitUserContentManager* newContentManager()
{
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_in_world(manager, frameMessageHandler, scriptWorld);
    webkit_user_content_manager_register_script_message_handler_in_world(manager, editingMessageHandler, scriptWorld);
    webkit_user_content_manager_register_script_message_handler(manager, reloadMessageHandler);
    webkit_user_content_manager_register_script_message_handler(manager, commandMessageHandler);
    WebKitUserScript* script = webkit_user_script_new_for_world(frameScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, scriptWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    return manager;
}

BrowserRef adopt(WebKitWebView* view, WebKitUserContentManager* contentManager, ClientRef client, ClientRef host)
{
    g_object_ref_sink(view);
    // Counted until finalized: a weak reference would be told at its destroy,
    // while something may still hold it.
    ++state().liveWebViews;
    g_object_set_data_full(G_OBJECT(view), "mgx-counted", view, [](gpointer) { --state().liveWebViews; });
    rememberEngineChildren(view);
    gtk_widget_show(GTK_WIDGET(view));
    BrowserRef browser = BrowserAccess::make();
    BrowserAccess::id(*browser) = state().nextId++;
    BrowserAccess::widget(*browser) = view;
    BrowserAccess::client(*browser) = std::move(client);
    BrowserAccess::host(*browser) = std::move(host);

    Link* link = new Link;
    link->browser = browser;
    link->contentManager = contentManager;
    g_object_set_data(G_OBJECT(view), browserKey, link);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), link);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), link);
    g_signal_connect(view, "notify::title", G_CALLBACK(onTitleChanged), link);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), link);
    g_signal_connect(view, "create", G_CALLBACK(onCreate), link);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), link);
    g_signal_connect(view, "close", G_CALLBACK(onClose), link);
    g_signal_connect(view, "destroy", G_CALLBACK(onDestroy), link);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), link);
    connectPermissionSignals(view, link);
    returnUnhandledKeysToTheView(view);
    connectScriptDialogs(view, link);
    exposeViewToScreenReaders(view);
    WebKitFindController* finder = webkit_web_view_get_find_controller(view);
    g_signal_connect(finder, "counted-matches", G_CALLBACK(onCountedMatches), link);
    g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(onFailedToFind), link);
    g_signal_connect(contentManager, "script-message-received::mgxFrame", G_CALLBACK(onFrameMessage), link);
    g_signal_connect(contentManager, "script-message-received::mgxReload", G_CALLBACK(onReloadMessage), link);
    g_signal_connect(contentManager, "script-message-received::mgxCommand", G_CALLBACK(onCommandMessage), link);
    g_signal_connect(view, "print", G_CALLBACK(onPrint), link);
    g_signal_connect(contentManager, "script-message-received::mgxEditing", G_CALLBACK(onEditingMessage), link);
    return browser;
}

namespace {

GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data)
{
    BrowserRef opener = static_cast<Link*>(data)->browser;
    ClientRef client = BrowserAccess::client(*opener);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const wxString url = fromUtf8(request ? webkit_uri_request_get_uri(request) : nullptr);
    const wxString name = fromUtf8(webkit_navigation_action_get_frame_name(action));

    // Every kind of popup (a script's, a link's target) comes here with the
    // click that started it; its Referer names the frame that opened it.
    Initiator initiator = initiatorOf(nullptr, request);
    initiator.userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    WindowInfo windowInfo;
    if (client->OnBeforePopup(opener, url, name, initiator, windowInfo))
        return nullptr;
    // Nobody to show it: no popup.
    if (!windowInfo.host)
        return nullptr;

    WebKitUserContentManager* contentManager = newContentManager();
    auto* popup = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
        "related-view", view,
        "settings", webkit_web_view_get_settings(view),
        "user-content-manager", contentManager,
        nullptr));
    ClientRef host = windowInfo.host == client ? ClientRef() : windowInfo.host;
    BrowserRef browser = adopt(popup, contentManager, client, host);
    // The popup is served by the opener's client, shown by the host's.
    client->OnAfterCreated(browser);
    if (host)
        host->OnAfterCreated(browser);
    return GTK_WIDGET(popup);
}

void onDestroy(GtkWidget* widget, gpointer data)
{
    Link* link = static_cast<Link*>(data);
    BrowserRef browser = link->browser;
    releaseEngineChildren(WEBKIT_WEB_VIEW(widget));
    g_signal_handlers_disconnect_by_data(widget, link);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(WEBKIT_WEB_VIEW(widget)), link);
    g_signal_handlers_disconnect_by_data(link->contentManager, link);
    g_object_unref(link->contentManager);
    g_object_set_data(G_OBJECT(widget), browserKey, nullptr);
    delete link;

    BrowserAccess::widget(*browser) = nullptr;
    ClientRef client = BrowserAccess::client(*browser);
    ClientRef host = BrowserAccess::host(*browser);
    client->OnBeforeClose(browser);
    if (host)
        host->OnBeforeClose(browser);
    // A closed browser calls nobody: let its clients go.
    BrowserAccess::client(*browser).reset();
    BrowserAccess::host(*browser).reset();
    // The reference taken in adopt(); GTK holds the widget until destroy ends.
    g_object_unref(widget);
}

} // namespace

Link* linkOf(WebKitWebView* view)
{
    return static_cast<Link*>(g_object_get_data(G_OBJECT(view), browserKey));
}

WebKitWebView* webView(const Browser& b)
{
    return WEBKIT_WEB_VIEW(b.GetWindowHandle());
}

} // namespace mgx::engine::detail

// error_category.cpp names WebKit's error codes by number.
static_assert(WEBKIT_NETWORK_ERROR_TRANSPORT == 300 && WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL == 301
              && WEBKIT_NETWORK_ERROR_CANCELLED == 302 && WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST == 303
              && WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI == 101 && WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT == 103,
              "WebKit's error codes changed: update error_category.cpp");
