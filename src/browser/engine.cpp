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

#include "page_title.h"

#include <webkit2/webkit2.h>
#include <gtk/gtkunixprint.h>

#include <glib/gstdio.h>

#include <algorithm>
#include <cstring>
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
// A page shown in place of another (ShowPlaceholder) reloads through this one.
const char* const reloadMessageHandler = "mgxReload";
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

// Serves a preloaded browser until a client takes it over: keeps what the
// browser reports, for that client.
class WaitingClient : public Client {
public:
    using Call = std::function<void(Client&)>;

    bool OnBeforePopup(const BrowserRef&, const wxString&, const wxString&, WindowInfo&) override
    {
        return true; // nobody could show it yet
    }
    void OnAfterCreated(const BrowserRef&) override {}
    bool DoClose(const BrowserRef&) override { return false; }
    void OnBeforeClose(const BrowserRef& b) override
    {
        keep([b](Client& c) { c.OnBeforeClose(b); });
    }
    void OnAddressChange(const BrowserRef& b, const Frame& f, const wxString& url) override
    {
        keep([b, f, url](Client& c) { c.OnAddressChange(b, f, url); });
    }
    void OnTitleChange(const BrowserRef& b, const wxString& title) override
    {
        keep([b, title](Client& c) { c.OnTitleChange(b, title); });
    }
    void OnLoadingStateChange(const BrowserRef& b, bool loading) override
    {
        keep([b, loading](Client& c) { c.OnLoadingStateChange(b, loading); });
    }
    void OnLoadStart(const BrowserRef& b, const Frame& f) override
    {
        keep([b, f](Client& c) { c.OnLoadStart(b, f); });
    }
    void OnLoadEnd(const BrowserRef& b, const Frame& f, int status) override
    {
        keep([b, f, status](Client& c) { c.OnLoadEnd(b, f, status); });
    }
    void OnLoadError(const BrowserRef& b, const Frame& f, const LoadError& e) override
    {
        keep([b, f, e](Client& c) { c.OnLoadError(b, f, e); });
    }
    bool OnBeforeContextMenu(const BrowserRef&) override { return false; }
    void OnRenderProcessTerminated(const BrowserRef& b, ProcessEnd reason) override
    {
        keep([b, reason](Client& c) { c.OnRenderProcessTerminated(b, reason); });
    }
    void OnBeforeDownload(const BrowserRef& b, const DownloadItem& item, const wxString& name,
                          DownloadCallbackRef callback) override
    {
        keep([b, item, name, callback](Client& c) { c.OnBeforeDownload(b, item, name, callback); });
    }
    void OnDownloadUpdated(const BrowserRef& b, const DownloadItem& item) override
    {
        keep([b, item](Client& c) { c.OnDownloadUpdated(b, item); });
    }

    // From now on client receives everything: first what was kept, then
    // what comes later (a download begun before keeps its first client).
    void handOver(const ClientRef& client)
    {
        std::vector<Call> kept;
        kept.swap(calls_);
        for (Call& call : kept)
            call(*client);
        target_ = client;
    }

private:
    void keep(Call call)
    {
        if (target_)
            call(*target_);
        else
            calls_.push_back(std::move(call));
    }

    std::vector<Call> calls_;
    ClientRef target_;
};

struct Preload {
    BrowserRef browser;
    std::shared_ptr<WaitingClient> waiting;
    wxString url;
    BrowserSettings settings;
};

struct EngineState {
    WebKitWebContext* context = nullptr;
    std::shared_ptr<App> app;
    GThread* uiThread = nullptr;
    bool running = false;
    int nextId = 1;
    wxString userAgent;
    std::unique_ptr<Preload> preload;
    // Browsers that share a web process, each group's first one made
    // unrelated, the others related to a member.
    std::vector<std::vector<std::weak_ptr<Browser>>> processGroups;
};

void closePreload();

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
    // After a failed load the view shows the engine's error at the failed
    // address, where a reload can then bring the page. The error page comes
    // as a load of its own: no page of the server, so it raises nothing, and
    // its title (which may come after its load) is not the page's either.
    enum class ErrorPage { None, Requested, Loading, Shown } errorPage = ErrorPage::None;
    std::string errorPageUri;
    unsigned loads = 0; // main-frame loads started, to tell a load from the next
};

void onScriptResult(GObject* source, GAsyncResult* result, gpointer data);

WebKitWebView* webView(const Browser& b)
{
    return WEBKIT_WEB_VIEW(b.GetWindowHandle());
}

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
            const Link* link = static_cast<const Link*>(g_object_get_data(G_OBJECT(view), browserKey));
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
        // Any other load (one the user started meanwhile) ends the error page.
        const gchar* uri = webkit_web_view_get_uri(view);
        const bool errorPage = link->errorPage == Link::ErrorPage::Requested && uri && link->errorPageUri == uri;
        link->errorPage = errorPage ? Link::ErrorPage::Loading : Link::ErrorPage::None;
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
    LoadError e{fromUtf8(g_quark_to_string(error->domain)), error->code, fromUtf8(error->message)};
    BrowserAccess::client(*browser)->OnLoadError(browser, Frame{fromUtf8(failingUri), wxString(), true}, e);
    // A stopped load leaves the page as it was.
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
        return TRUE;
    // The engine's error text, as WebKit's own error page shows it, loaded
    // here so that its load is known for what it is (onLoadChanged).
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

void onClose(WebKitWebView* view, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    if (!BrowserAccess::client(*browser)->DoClose(browser))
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

WebKitUserContentManager* newContentManager()
{
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_in_world(manager, frameMessageHandler, scriptWorld);
    webkit_user_content_manager_register_script_message_handler(manager, reloadMessageHandler);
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

    Link* link = new Link{browser, contentManager, Link::ErrorPage::None, std::string()};
    g_object_set_data(G_OBJECT(view), browserKey, link);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), link);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), link);
    g_signal_connect(view, "notify::title", G_CALLBACK(onTitleChanged), link);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), link);
    g_signal_connect(view, "create", G_CALLBACK(onCreate), link);
    g_signal_connect(view, "close", G_CALLBACK(onClose), link);
    g_signal_connect(view, "destroy", G_CALLBACK(onDestroy), link);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), link);
    WebKitFindController* finder = webkit_web_view_get_find_controller(view);
    g_signal_connect(finder, "counted-matches", G_CALLBACK(onCountedMatches), link);
    g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(onFailedToFind), link);
    g_signal_connect(contentManager, "script-message-received::mgxFrame", G_CALLBACK(onFrameMessage), link);
    g_signal_connect(contentManager, "script-message-received::mgxReload", G_CALLBACK(onReloadMessage), link);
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

// --- Finding ----------------------------------------------------------------

// The next or previous match of the text already searched for (again), or a
// new search for text.
void search(WebKitFindController* finder, const std::string& text, bool again, bool forward, guint32 options)
{
    if (again) {
        if (forward)
            webkit_find_controller_search_next(finder);
        else
            webkit_find_controller_search_previous(finder);
        return;
    }
    if (!forward)
        options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
    webkit_find_controller_search(finder, text.c_str(), options, G_MAXUINT);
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

    // The proxy the interface download uses too; the local machine directly.
    if (!settings.proxyHttp.empty() || !settings.proxyHttps.empty() || !settings.proxyAll.empty()) {
        std::vector<const gchar*> bypass;
        for (const std::string& host : settings.proxyBypass)
            bypass.push_back(host.c_str());
        bypass.push_back(nullptr);
        WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(
            settings.proxyAll.empty() ? nullptr : settings.proxyAll.c_str(), bypass.data());
        if (!settings.proxyHttp.empty())
            webkit_network_proxy_settings_add_proxy_for_scheme(proxy, "http", settings.proxyHttp.c_str());
        if (!settings.proxyHttps.empty())
            webkit_network_proxy_settings_add_proxy_for_scheme(proxy, "https", settings.proxyHttps.c_str());
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        webkit_web_context_set_network_proxy_settings(e.context, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        G_GNUC_END_IGNORE_DEPRECATIONS
        webkit_network_proxy_settings_free(proxy);
    }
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
    closePreload();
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

namespace {

void closePreload()
{
    std::unique_ptr<Preload> preload = std::move(state().preload);
    if (preload && !preload->browser->IsClosed())
        gtk_widget_destroy(GTK_WIDGET(preload->browser->GetWindowHandle()));
}

// The preload, when it is the browser asked for; else it is closed.
std::unique_ptr<Preload> takePreload(const wxString& url, const BrowserSettings& settings)
{
    EngineState& e = state();
    if (!e.preload)
        return nullptr;
    if (e.preload->url != url || e.preload->settings.fileAccessFromFileUrls != settings.fileAccessFromFileUrls
        || e.preload->browser->IsClosed()) {
        closePreload();
        return nullptr;
    }
    return std::move(e.preload);
}

// A web process of its own costs some 40-70 MB; a view that shares one, a
// few MB. Browsers therefore share web processes, up to this many in one:
// a page that crashes its process takes the others of its group with it,
// and no more.
const size_t browsersPerWebProcess = 4;

// A member of a group with room left, to relate a new view to (group then
// names that group); null when the new view starts a group of its own.
WebKitWebView* relatedViewFor(std::vector<std::weak_ptr<Browser>>*& group)
{
    auto& groups = state().processGroups;
    for (auto g = groups.begin(); g != groups.end();) {
        auto& members = *g;
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [](const std::weak_ptr<Browser>& m) {
                                         const BrowserRef b = m.lock();
                                         return !b || b->IsClosed();
                                     }),
                      members.end());
        if (members.empty()) {
            g = groups.erase(g);
            continue;
        }
        if (members.size() < browsersPerWebProcess) {
            group = &members;
            return webView(*members.front().lock());
        }
        ++g;
    }
    return nullptr;
}

BrowserRef newBrowser(const ClientRef& client, const BrowserSettings& browserSettings)
{
    EngineState& e = state();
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
    std::vector<std::weak_ptr<Browser>>* group = nullptr;
    WebKitWebView* related = relatedViewFor(group);
    auto* view = related
        ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
              "related-view", related,
              "settings", settings,
              "user-content-manager", contentManager,
              nullptr))
        : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
              "web-context", e.context,
              "settings", settings,
              "user-content-manager", contentManager,
              nullptr));
    g_object_unref(settings);

    BrowserRef browser = adopt(view, contentManager, client, ClientRef());
    if (!group)
        group = &e.processGroups.emplace_back();
    group->push_back(browser);
    return browser;
}

} // namespace

bool createBrowser(const ClientRef& client, const wxString& url, const BrowserSettings& browserSettings)
{
    EngineState& e = state();
    if (!e.running || !client)
        return false;

    if (std::unique_ptr<Preload> preload = takePreload(url, browserSettings)) {
        BrowserAccess::client(*preload->browser) = client;
        client->OnAfterCreated(preload->browser);
        preload->waiting->handOver(client);
        return true;
    }
    BrowserRef browser = newBrowser(client, browserSettings);
    client->OnAfterCreated(browser);
    if (!url.empty() && !browser->IsClosed())
        webkit_web_view_load_uri(webView(*browser), utf8(url).c_str());
    return true;
}

void preloadBrowser(const wxString& url, const BrowserSettings& settings)
{
    EngineState& e = state();
    if (!e.running || url.empty())
        return;
    closePreload();
    auto preload = std::make_unique<Preload>();
    preload->waiting = std::make_shared<WaitingClient>();
    preload->url = url;
    preload->settings = settings;
    preload->browser = newBrowser(preload->waiting, settings);
    webkit_web_view_load_uri(webView(*preload->browser), utf8(url).c_str());
    e.preload = std::move(preload);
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

void Browser::ShowPlaceholder(const wxString& html, const wxString& url)
{
    if (!widget_ || html.empty())
        return;
    WebKitWebView* view = webView(*this);
    Link* link = static_cast<Link*>(g_object_get_data(G_OBJECT(view), browserKey));
    const std::string address = url.empty() ? std::string("about:blank") : utf8(url);
    // Loaded as the error page of a failed load is: a load of its own that
    // raises nothing, and a reload that brings back the address.
    link->errorPage = Link::ErrorPage::Requested;
    link->errorPageUri = address;
    webkit_web_view_load_alternate_html(view, utf8(html).c_str(), address.c_str(), nullptr);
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
    const bool again = findNext && fromUtf8(webkit_find_controller_get_search_text(finder)) == text;
    const guint32 options = matchCase ? WEBKIT_FIND_OPTIONS_NONE : WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE;
    search(finder, utf8(text), again, forward, options);
}

void Browser::FindInPage(const wxString& text, bool forward)
{
    if (!widget_)
        return;
    if (text.empty()) {
        StopFinding();
        return;
    }
    WebKitFindController* finder = webkit_web_view_get_find_controller(webView(*this));
    const bool again = text == findText_;
    findText_ = text;
    const std::string needle = utf8(text);
    const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    search(finder, needle, again, forward, options);
    if (!again)
        webkit_find_controller_count_matches(finder, needle.c_str(), options, G_MAXUINT);
}

void Browser::StopFinding()
{
    findText_.clear();
    if (widget_)
        webkit_find_controller_search_finish(webkit_web_view_get_find_controller(webView(*this)));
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
    if (!widget_) {
        if (done)
            done(path, false);
        return;
    }
    // The view may close while the printers are listed: held, and asked.
    auto* view = WEBKIT_WEB_VIEW(g_object_ref(widget_));
    withFilePrinter([view, path, done](const std::string& printer) {
        const bool open = g_object_get_data(G_OBJECT(view), browserKey) != nullptr;
        printToFile(open ? view : nullptr, printer, path, done);
        g_object_unref(view);
    });
}

} // namespace mgx::engine

// error_category.cpp names WebKit's error codes by number.
static_assert(WEBKIT_NETWORK_ERROR_TRANSPORT == 300 && WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL == 301
              && WEBKIT_NETWORK_ERROR_CANCELLED == 302 && WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST == 303
              && WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI == 101 && WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT == 103,
              "WebKit's error codes changed: update error_category.cpp");
