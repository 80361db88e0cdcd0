#pragma once
// What the engine layer's files share (engine_*.cpp), and nothing else
// includes: the engine interface of engine.h over WebKitGTK (4.0 or 4.1).
//
// Each browser is a WebKitWebView. A small link object rides on the view
// (object data "mgx-browser") and carries every signal to the browser's
// client; it goes when the view is destroyed, which is when the browser
// closes. WebKit reports sub-frame loads only to the page itself, so a
// script of our own, run in every frame in a world apart from the page's
// scripts, posts a message when a sub-frame document starts and when it has
// loaded.
//
// The files, by concern: engine_view_signals.cpp (a view's signals, its
// making and its end), engine_policy.cpp (whether a navigation may send its
// request, what the main frame may show, and who asked for a load, a popup
// or a download), engine_downloads.cpp, engine_async_results.cpp,
// engine_finding.cpp, engine_printing.cpp (the print dialog, and the file
// printer behind PDF printing), engine_context.cpp (start-up, shutdown and
// new browsers), engine_preload.cpp, engine_browser.cpp (the browser's
// operations), engine_permissions.cpp (what pages may use),
// engine_script_dialogs.cpp (what a page's script asks the user).

#include "engine.h"

#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mgx::engine {

// Constructs browsers and reaches their fields for the engine layer.
struct BrowserAccess {
    static BrowserRef make() { return BrowserRef(new Browser); }
    static int& id(Browser& b) { return b.id_; }
    static void*& widget(Browser& b) { return b.widget_; }
    static ClientRef& client(Browser& b) { return b.client_; }
    static ClientRef& host(Browser& b) { return b.host_; }
    static bool& loadFailed(Browser& b) { return b.loadFailed_; }
    // The client of the window that shows the browser: a popup's host, else its own.
    static ClientRef showing(Browser& b) { return b.host_ ? b.host_ : b.client_; }
};

namespace detail {

// Our scripts run in this world: the page's scripts cannot see or change them.
inline const char* const scriptWorld = "mgx";
inline const char* const frameMessageHandler = "mgxFrame";
// A page shown in place of another (ShowPlaceholder) reloads through this one.
inline const char* const reloadMessageHandler = "mgxReload";
// ... and asks the shell for a command through this one.
inline const char* const commandMessageHandler = "mgxCommand";
// A text field of the page took the keyboard (once a document).
inline const char* const editingMessageHandler = "mgxEditing";
inline const char* const browserKey = "mgx-browser";

class WaitingClient;

// A browser made before anything shows it (engine_preload.cpp).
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
    SandboxStatus sandbox;
    std::vector<wxString> notificationOrigins;
    int nextId = 1;
    wxString userAgent;
    std::unique_ptr<Preload> preload;
    // The view of warmUp (referenced) until the first browser takes its web
    // process over.
    WebKitWebView* warmView = nullptr;
    // Browsers that share a web process, each group's first one made
    // unrelated, the others related to a member.
    std::vector<std::vector<std::weak_ptr<Browser>>> processGroups;
    // Browsers' web views not yet finalized (liveWebViews).
    int liveWebViews = 0;
    // The engine's downloads not yet finalized (liveDownloads).
    int liveDownloads = 0;
};

// The one engine of the run.
EngineState& state();

wxString fromUtf8(const char* text);
std::string utf8(const wxString& text);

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
    // Between a main-frame load's start and its end, as the view reported them.
    bool loadStarted = false;
    // A stop asked for while a load was under way but not yet reported
    // started: WebKitGTK 4.1 (2.54) ignores a stop then, on a new view's first
    // load, and the load goes on with no signal, so it is stopped once its
    // start is reported. A new load asked for meanwhile takes it back.
    bool stopWhenStarted = false;
    // The latest navigations of any frame, newest last: whether a click
    // started them is known only there, and a response or a download that
    // follows is matched to its navigation by address.
    struct Navigation {
        std::string uri;
        bool userGesture = false;
        bool sendsForm = false; // a POST
    };
    std::deque<Navigation> navigations;
    // TryClose waits for the page's answer: "close" if it agrees, a
    // leave-page question answered "stay" if not.
    bool closeAsked = false;
};

// The link riding on an open view; null once it has closed.
Link* linkOf(WebKitWebView* view);
WebKitWebView* webView(const Browser& b);

// A new content manager with our frame script and message handlers.
WebKitUserContentManager* newContentManager();
// The internal children WebKitGTK gives a new view, noted at its birth, and
// those it leaves behind, unparented as the view is destroyed (once its
// dispose has run).
void rememberEngineChildren(WebKitWebView* view);
void releaseEngineChildren(WebKitWebView* view);

// Makes a browser of a new web view (floating or not) and hooks its signals.
BrowserRef adopt(WebKitWebView* view, WebKitUserContentManager* contentManager, ClientRef client, ClientRef host);

// A page's text field or editable area took the keyboard: the languages of
// setSpellCheckingLanguagesWhenNeeded, if still waiting, are given now
// (engine_spelling.cpp).
void fieldTookKeyboard(WebKitWebView* view);
// Waits for a dictionary being read, before the context goes.
void stopSpelling();

// The view's "decide-policy".
gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data);
// Who asked for request: its Referer, and whether the navigation of that
// address a view's link saw last was started by a click (link may be null).
Initiator initiatorOf(const Link* link, WebKitURIRequest* request);
// Whether the navigation of uri the link saw last sent a form's data.
bool sentForm(const Link* link, const char* uri);
// Puts a view's permission requests, permission queries and password
// prompts to its browser's client (engine_permissions.cpp).
void connectPermissionSignals(WebKitWebView* view, Link* link);
// Keys the page leaves unhandled reach the page's next key no matter where
// the focus went in between (engine_key_return.cpp).
void returnUnhandledKeysToTheView(WebKitWebView* view);
// Names the view's own accessible by its page's title and gives it the
// states of a control that takes the keyboard, focused and showing among
// them, which the engine's own leaves out (engine_view_accessible.cpp).
void exposeViewToScreenReaders(WebKitWebView* view);
// Puts a view's script dialogs (alert, confirm, prompt, the leave-page
// question) to the client that shows its browser (engine_script_dialogs.cpp).
void connectScriptDialogs(WebKitWebView* view, Link* link);
// The web context's "initialize-notification-permissions".
void onInitializeNotificationPermissions(WebKitWebContext* context, gpointer data);

// The web context's "download-started".
void onDownloadStarted(WebKitWebContext* context, WebKitDownload* download, gpointer data);

// Completes webkit_web_view_evaluate_javascript; data is a new ScriptCallback.
void onScriptResult(GObject* source, GAsyncResult* result, gpointer data);
// Completes webkit_web_resource_get_data; data is a new StringVisitorRef.
void onSourceData(GObject* source, GAsyncResult* result, gpointer data);

// A new browser served by client, in a web process group with room left.
BrowserRef newBrowser(const ClientRef& client, const BrowserSettings& settings);

// Closes the preloaded browser, if any.
void closePreload();
// The view of warmUp, to relate the first browser to; null when none.
WebKitWebView* warmView();
// Lets the view of warmUp go, once a browser shares its web process.
void closeWarmView();
// Hands the preloaded browser to client when it is the browser asked for
// (true); else closes it.
bool takeOverPreload(const ClientRef& client, const wxString& url, const BrowserSettings& settings);

} // namespace detail
} // namespace mgx::engine
