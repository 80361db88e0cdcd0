// The engine interface over WebKitGTK 4.0: the one file that talks to WebKit.
//
// Each browser is a WebKitWebView. A small link object rides on the view
// (object data "mgx-browser") and carries every signal to the browser's
// client; it goes when the view is destroyed, which is when the browser
// closes. WebKit reports sub-frame loads only to the page itself, so a
// script of our own, run in every frame in a world apart from the page's
// scripts, posts a message when a sub-frame document starts and when it has
// loaded.

#include "engine.h"

#include <webkit2/webkit2.h>

#include <glib/gstdio.h>

#include <string>

namespace mgx::engine {

// Constructs browsers and reaches their fields for the signal handlers below.
struct BrowserAccess {
    static BrowserRef make() { return BrowserRef(new Browser); }
    static int& id(Browser& b) { return b.id_; }
    static void*& widget(Browser& b) { return b.widget_; }
    static ClientRef& client(Browser& b) { return b.client_; }
    static ClientRef& host(Browser& b) { return b.host_; }
    static bool& loadFailed(Browser& b) { return b.loadFailed_; }
};

namespace {

// Our scripts run in this world: the page's scripts cannot see or change them.
const char* const scriptWorld = "mgx";
const char* const frameMessageHandler = "mgxFrame";
const char* const browserKey = "mgx-browser";

// Posted from every sub-frame: {k: "start" | "end", u: address, n: window name}.
const char* const frameScript =
    "(function () {"
    "  if (window.top === window) return;"
    "  var post = function (kind) {"
    "    window.webkit.messageHandlers.mgxFrame.postMessage({k: kind, u: location.href, n: window.name});"
    "  };"
    "  post('start');"
    "  window.addEventListener('load', function () { post('end'); });"
    "})();";

struct EngineState {
    WebKitWebContext* context = nullptr;
    std::shared_ptr<App> app;
    GThread* uiThread = nullptr;
    bool running = false;
    int nextId = 1;
    wxString userAgent;
};

EngineState& state()
{
    static EngineState s;
    return s;
}

wxString fromUtf8(const char* text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Rides on a web view while it lives.
struct Link {
    BrowserRef browser;
    WebKitUserContentManager* contentManager = nullptr; // referenced
};

WebKitWebView* webView(const Browser& b)
{
    return WEBKIT_WEB_VIEW(b.GetWindowHandle());
}

// --- Signals of a web view -------------------------------------------------

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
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
        break;
    }
    default:
        break;
    }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    BrowserAccess::loadFailed(*browser) = true;
    // A response turned into a download interrupts the load: not an error.
    const bool becameDownload = error->domain == WEBKIT_POLICY_ERROR
        && error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
    if (!becameDownload) {
        LoadError e{fromUtf8(g_quark_to_string(error->domain)), error->code, fromUtf8(error->message)};
        BrowserAccess::client(*browser)->OnLoadError(browser, Frame{fromUtf8(failingUri), wxString(), true}, e);
    }
    // No error page of WebKit's own: it would arrive as a load of its own.
    return TRUE;
}

void onTitleChanged(WebKitWebView* view, GParamSpec*, gpointer data)
{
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

void onClose(WebKitWebView* view, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    if (!BrowserAccess::client(*browser)->DoClose(browser))
        gtk_widget_destroy(GTK_WIDGET(view));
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

WebKitUserContentManager* newContentManager()
{
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_in_world(manager, frameMessageHandler, scriptWorld);
    WebKitUserScript* script = webkit_user_script_new_for_world(frameScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, scriptWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    return manager;
}

// Makes a browser of a new web view (floating or not) and hooks its signals.
BrowserRef adopt(WebKitWebView* view, WebKitUserContentManager* contentManager, ClientRef client, ClientRef host)
{
    g_object_ref_sink(view);
    gtk_widget_show(GTK_WIDGET(view));
    BrowserRef browser = BrowserAccess::make();
    BrowserAccess::id(*browser) = state().nextId++;
    BrowserAccess::widget(*browser) = view;
    BrowserAccess::client(*browser) = std::move(client);
    BrowserAccess::host(*browser) = std::move(host);

    Link* link = new Link{browser, contentManager};
    g_object_set_data(G_OBJECT(view), browserKey, link);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), link);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), link);
    g_signal_connect(view, "notify::title", G_CALLBACK(onTitleChanged), link);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), link);
    g_signal_connect(view, "create", G_CALLBACK(onCreate), link);
    g_signal_connect(view, "close", G_CALLBACK(onClose), link);
    g_signal_connect(view, "destroy", G_CALLBACK(onDestroy), link);
    g_signal_connect(contentManager, "script-message-received::mgxFrame", G_CALLBACK(onFrameMessage), link);
    return browser;
}

GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data)
{
    BrowserRef opener = static_cast<Link*>(data)->browser;
    ClientRef client = BrowserAccess::client(*opener);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const wxString url = fromUtf8(request ? webkit_uri_request_get_uri(request) : nullptr);
    const wxString name = fromUtf8(webkit_navigation_action_get_frame_name(action));

    WindowInfo windowInfo;
    if (client->OnBeforePopup(opener, url, name, windowInfo))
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
    g_signal_handlers_disconnect_by_data(widget, link);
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

// --- Downloads --------------------------------------------------------------

struct DownloadState {
    BrowserRef browser;
    ClientRef client;
    wxString url;
    wxString path;
    bool failed = false;
    bool canceled = false;
};
using DownloadStateRef = std::shared_ptr<DownloadState>;

class DownloadDecision : public DownloadCallback {
public:
    DownloadDecision(WebKitDownload* download, DownloadStateRef state)
        : download_(WEBKIT_DOWNLOAD(g_object_ref(download))), state_(std::move(state))
    {
    }
    ~DownloadDecision() override
    {
        if (!decided_)
            Cancel();
        g_object_unref(download_);
    }
    void Continue(const wxString& path) override
    {
        if (decided_)
            return;
        decided_ = true;
        state_->path = path;
        gchar* uri = g_filename_to_uri(utf8(path).c_str(), nullptr, nullptr);
        if (!uri) {
            state_->canceled = true;
            webkit_download_cancel(download_);
            return;
        }
        webkit_download_set_allow_overwrite(download_, TRUE);
        webkit_download_set_destination(download_, uri);
        g_free(uri);
    }
    void Cancel() override
    {
        if (decided_)
            return;
        decided_ = true;
        state_->canceled = true;
        webkit_download_cancel(download_);
    }

private:
    WebKitDownload* download_;
    DownloadStateRef state_;
    bool decided_ = false;
};

DownloadStateRef& downloadState(gpointer data)
{
    return *static_cast<DownloadStateRef*>(data);
}

void freeDownloadState(gpointer data, GClosure*)
{
    delete static_cast<DownloadStateRef*>(data);
}

gboolean onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    DownloadItem item{state->url, wxString()};
    state->client->OnBeforeDownload(state->browser, item, fromUtf8(suggestedName),
                                    std::make_shared<DownloadDecision>(download, state));
    // The destination is set through the callback, now or later.
    return TRUE;
}

void onDownloadFailed(WebKitDownload*, GError* error, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    state->failed = true;
    if (error->domain == WEBKIT_DOWNLOAD_ERROR && error->code == WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)
        state->canceled = true;
}

void onDownloadFinished(WebKitDownload* download, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    if (!state->failed && !state->path.empty()) {
        // A body cut short by the server still "finishes": compare with what
        // the response announced.
        WebKitURIResponse* response = webkit_download_get_response(download);
        const guint64 announced = response ? webkit_uri_response_get_content_length(response) : 0;
        if (announced > 0 && webkit_download_get_received_data_length(download) < announced) {
            state->failed = true;
            g_remove(utf8(state->path).c_str());
        }
    }
    DownloadItem item{state->url, state->path};
    item.isCanceled = state->canceled;
    item.isFailed = state->failed && !state->canceled;
    item.isComplete = !state->failed && !state->canceled && !state->path.empty();
    state->client->OnDownloadUpdated(state->browser, item);
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    WebKitWebView* view = webkit_download_get_web_view(download);
    Link* link = view ? static_cast<Link*>(g_object_get_data(G_OBJECT(view), browserKey)) : nullptr;
    if (!link)
        return;
    auto state = std::make_shared<DownloadState>();
    state->browser = link->browser;
    state->client = BrowserAccess::client(*link->browser);
    WebKitURIRequest* request = webkit_download_get_request(download);
    state->url = fromUtf8(request ? webkit_uri_request_get_uri(request) : nullptr);
    g_signal_connect_data(download, "decide-destination", G_CALLBACK(onDecideDestination),
                          new DownloadStateRef(state), freeDownloadState, GConnectFlags(0));
    g_signal_connect_data(download, "failed", G_CALLBACK(onDownloadFailed),
                          new DownloadStateRef(state), freeDownloadState, GConnectFlags(0));
    g_signal_connect_data(download, "finished", G_CALLBACK(onDownloadFinished),
                          new DownloadStateRef(state), freeDownloadState, GConnectFlags(0));
}

// --- Asynchronous results ----------------------------------------------------

void onScriptResult(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<ScriptCallback> done(static_cast<ScriptCallback*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        const wxString message = fromUtf8(error ? error->message : nullptr);
        g_clear_error(&error);
        (*done)(false, message);
        return;
    }
    wxString text;
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        gchar* s = jsc_value_to_string(value);
        text = fromUtf8(s);
        g_free(s);
    }
    g_object_unref(value);
    (*done)(true, text);
}

void onSourceData(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<StringVisitorRef> visitor(static_cast<StringVisitorRef*>(data));
    gsize length = 0;
    guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, nullptr);
    if (!bytes)
        return;
    const char* chars = reinterpret_cast<const char*>(bytes);
    wxString text = wxString::FromUTF8(chars, length);
    // Not UTF-8: keep the bytes rather than lose the page.
    if (text.empty() && length > 0)
        text = wxString(chars, wxConvISO8859_1, length);
    g_free(bytes);
    (*visitor)->Visit(text);
}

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

} // namespace

// --- Start-up and shutdown ----------------------------------------------------

bool initialize(const Settings& settings, std::shared_ptr<App> app)
{
    EngineState& e = state();
    if (e.running)
        return true;
    e.uiThread = g_thread_self();

    // Chromium keeps cache and page data under one folder: so do we.
    WebKitWebsiteDataManager* data = settings.cachePath.empty()
        ? webkit_website_data_manager_new(nullptr)
        : webkit_website_data_manager_new("base-cache-directory", utf8(settings.cachePath).c_str(),
                                          "base-data-directory", utf8(settings.cachePath).c_str(), nullptr);
    e.context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    if (!e.context)
        return false;

    std::vector<std::string> languages;
    for (const wxString& language : settings.languages)
        languages.push_back(utf8(language));
    std::vector<const gchar*> list;
    for (const std::string& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_preferred_languages(e.context, list.data());
    g_signal_connect(e.context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);

    e.userAgent = settings.userAgent;
    e.app = std::move(app);
    e.running = true;
    if (e.app)
        e.app->OnContextInitialized();
    return true;
}

void shutdown()
{
    EngineState& e = state();
    if (!e.running)
        return;
    e.running = false;
    e.app.reset();
    // Views still open keep the context until they go; its processes end with it.
    g_object_unref(e.context);
    e.context = nullptr;
}

bool isRunning()
{
    return state().running;
}

bool currentlyOnUiThread()
{
    return state().uiThread && g_thread_self() == state().uiThread;
}

bool createBrowser(const ClientRef& client, const wxString& url, const BrowserSettings& browserSettings)
{
    EngineState& e = state();
    if (!e.running || !client)
        return false;

    WebKitSettings* settings = webkit_settings_new();
    if (!e.userAgent.empty())
        webkit_settings_set_user_agent(settings, utf8(e.userAgent).c_str());
    webkit_settings_set_allow_file_access_from_file_urls(settings, browserSettings.fileAccessFromFileUrls);
    // Chromium has no pop-up blocker when embedded, and the web application
    // opens its print previews from scripts.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    // As Chromium prints: without background colours and images.
    webkit_settings_set_print_backgrounds(settings, FALSE);

    WebKitUserContentManager* contentManager = newContentManager();
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
        "web-context", e.context,
        "settings", settings,
        "user-content-manager", contentManager,
        nullptr));
    g_object_unref(settings);

    BrowserRef browser = adopt(view, contentManager, client, ClientRef());
    client->OnAfterCreated(browser);
    if (!url.empty() && !browser->IsClosed())
        webkit_web_view_load_uri(view, utf8(url).c_str());
    return true;
}

// --- Browser operations -------------------------------------------------------

Browser::~Browser()
{
    if (widget_)
        g_object_unref(widget_);
}

bool Browser::IsLoading() const
{
    return widget_ && webkit_web_view_is_loading(webView(*this));
}

wxString Browser::GetURL() const
{
    return widget_ ? fromUtf8(webkit_web_view_get_uri(webView(*this))) : wxString();
}

wxString Browser::GetMainFrameName() const
{
    // WebKit does not tell a main frame's window name; Chromium's is "" too
    // unless a script sets it.
    return wxString();
}

void Browser::LoadURL(const wxString& url)
{
    if (widget_ && !url.empty())
        webkit_web_view_load_uri(webView(*this), utf8(url).c_str());
}

void Browser::LoadString(const wxString& html, const wxString& baseUrl)
{
    if (widget_ && !html.empty() && !baseUrl.empty())
        webkit_web_view_load_html(webView(*this), utf8(html).c_str(), utf8(baseUrl).c_str());
}

void Browser::Reload()
{
    if (widget_)
        webkit_web_view_reload(webView(*this));
}

void Browser::ReloadIgnoreCache()
{
    if (widget_)
        webkit_web_view_reload_bypass_cache(webView(*this));
}

void Browser::StopLoad()
{
    if (widget_)
        webkit_web_view_stop_loading(webView(*this));
}

void Browser::ExecuteJavaScript(const wxString& code)
{
    if (widget_ && !code.empty())
        webkit_web_view_evaluate_javascript(webView(*this), utf8(code).c_str(), -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
}

void Browser::EvaluateJavaScript(const wxString& code, ScriptCallback done)
{
    if (!widget_ || code.empty()) {
        if (done)
            done(false, wxString());
        return;
    }
    webkit_web_view_evaluate_javascript(webView(*this), utf8(code).c_str(), -1, nullptr, nullptr, nullptr,
                                        onScriptResult, new ScriptCallback(std::move(done)));
}

void Browser::GetSource(StringVisitorRef visitor)
{
    if (!widget_ || !visitor)
        return;
    WebKitWebResource* resource = webkit_web_view_get_main_resource(webView(*this));
    if (resource)
        webkit_web_resource_get_data(resource, nullptr, onSourceData, new StringVisitorRef(std::move(visitor)));
}

void Browser::GetText(StringVisitorRef visitor)
{
    if (!widget_ || !visitor)
        return;
    webkit_web_view_evaluate_javascript(webView(*this), "document.body ? document.body.innerText : ''", -1,
        scriptWorld, nullptr, nullptr, onScriptResult,
        new ScriptCallback([visitor](bool ok, const wxString& text) {
            if (ok)
                visitor->Visit(text);
        }));
}

void Browser::Undo()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_UNDO);
}

void Browser::Redo()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_REDO);
}

void Browser::Cut()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_CUT);
}

void Browser::Copy()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_COPY);
}

void Browser::Paste()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_PASTE);
}

void Browser::SelectAll()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_SELECT_ALL);
}

void Browser::SetZoomFactor(double factor)
{
    if (widget_)
        webkit_web_view_set_zoom_level(webView(*this), factor);
}

double Browser::GetZoomFactor() const
{
    return widget_ ? webkit_web_view_get_zoom_level(webView(*this)) : 1.0;
}

void Browser::Find(const wxString& text, bool forward, bool matchCase, bool findNext)
{
    if (!widget_ || text.empty())
        return;
    WebKitFindController* finder = webkit_web_view_get_find_controller(webView(*this));
    const wxString current = fromUtf8(webkit_find_controller_get_search_text(finder));
    if (findNext && current == text) {
        if (forward)
            webkit_find_controller_search_next(finder);
        else
            webkit_find_controller_search_previous(finder);
        return;
    }
    guint32 options = WEBKIT_FIND_OPTIONS_NONE;
    if (!forward)
        options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
    if (!matchCase)
        options |= WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE;
    webkit_find_controller_search(finder, utf8(text).c_str(), options, G_MAXUINT);
}

void Browser::Print()
{
    if (!widget_)
        return;
    WebKitPrintOperation* operation = webkit_print_operation_new(webView(*this));
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(widget_));
    GtkWindow* parent = gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    // The operation lives until printing has finished.
    g_signal_connect(operation, "finished", G_CALLBACK(onPrintFinished), nullptr);
    if (webkit_print_operation_run_dialog(operation, parent) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        g_signal_handlers_disconnect_by_func(operation, reinterpret_cast<gpointer>(onPrintFinished), nullptr);
        g_object_unref(operation);
    }
}

void Browser::PrintToPDF(const wxString& path, PdfPrintCallback done)
{
    gchar* uri = g_filename_to_uri(utf8(path).c_str(), nullptr, nullptr);
    if (!widget_ || !uri) {
        g_free(uri);
        if (done)
            done(path, false);
        return;
    }
    WebKitPrintOperation* operation = webkit_print_operation_new(webView(*this));
    GtkPrintSettings* settings = gtk_print_settings_new();
    // GTK's file printer goes by this name in every locale.
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);

    auto* job = new PdfJob{std::move(done), path};
    g_signal_connect(operation, "failed", G_CALLBACK(onPrintFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onPdfPrintFinished), job);
    webkit_print_operation_print(operation);
}

} // namespace mgx::engine

// error_category.cpp names WebKit's error codes by number.
static_assert(WEBKIT_NETWORK_ERROR_TRANSPORT == 300 && WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL == 301
              && WEBKIT_NETWORK_ERROR_CANCELLED == 302 && WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST == 303
              && WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI == 101 && WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT == 103,
              "WebKit's error codes changed: update error_category.cpp");
