#pragma once
// The browser engine behind a small interface of our own. WebKitGTK does the
// work, but only the engine layer (engine_*.cpp) knows it: nothing here names
// a WebKit or GTK type.
//
// WebKitGTK runs its signals on the GUI thread, so every callback of Client,
// App and the result callbacks below arrives on the GUI thread, in the order
// the engine reports things. The engine's web and network processes are
// WebKit's own helper programs: our executable never serves as one.

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mgx::engine {

class Browser;
class Client;
using BrowserRef = std::shared_ptr<Browser>;
using ClientRef = std::shared_ptr<Client>;

// ---------------------------------------------------------------------------
// Start-up and shutdown

struct Settings {
    wxString cachePath;              // absolute; cache and page data go there
    wxString userAgent;
    std::vector<wxString> languages; // preferred first, e.g. "fr-FR", "fr"
    // The proxy of the environment; when none is given, the system's default.
    std::string proxyHttp, proxyHttps, proxyAll;
    std::vector<std::string> proxyBypass; // hosts reached directly
    // Origins ("http://host:port") whose pages may show desktop
    // notifications from the start, without asking.
    std::vector<wxString> notificationOrigins;
};

// The engine application object: callbacks about the engine as a whole.
class App {
public:
    virtual ~App() = default;
    // The engine is set up and ready for browsers.
    virtual void OnContextInitialized() {}
};

// Sets the engine up with the settings; true when it is ready. Browsers can
// be created from then on until shutdown().
bool initialize(const Settings& settings, std::shared_ptr<App> app);

// Stops handing out browsers and lets the engine go once the last browser
// has gone. Nothing happens when the engine never started.
void shutdown();

bool isRunning();

// Whether the engine's web processes run in WebKit's sandbox (bubblewrap:
// namespaces of their own, a system-call filter, only the files they need).
// initialize() turns it on, before the first web process, wherever the
// system can provide it; where it cannot, pages run without it and `reason`
// says why.
struct SandboxStatus {
    bool on = false;
    std::string reason;
};
SandboxStatus sandboxStatus();

// Where the last print's settings and page setup are kept (GTK's key-file
// format); read now, written after each print. Without it they are kept for
// the run only.
void rememberPrintsIn(const wxString& path);

// The page setup dialog (paper, orientation, margins) over the window of
// parentWidget (a GtkWidget*, or null); the next prints use what it sets.
void runPageSetupDialog(void* parentWidget);

// Spell checking of the pages' fields in these languages (dictionary names
// such as "fr_FR"); a language without a dictionary checks nothing. Call
// after initialize().
void setSpellCheckingLanguages(const std::vector<std::string>& languages);
// The same, once a page's text field or editable area first takes the
// keyboard: the engine reads a dictionary into memory (some 13 MB and 90 ms
// for French, 190 ms for Arabic), which a run that never types in a page
// does without. It is read on a thread of its own, and the fields are checked
// once it is.
void setSpellCheckingLanguagesWhenNeeded(const std::vector<std::string>& languages);
// The languages the engine checks: those asked for that have a dictionary.
std::vector<std::string> spellCheckingLanguages();

// True on the thread that initialised the engine (its UI thread).
bool currentlyOnUiThread();

// ---------------------------------------------------------------------------
// What callbacks receive

struct Frame {
    wxString url;
    wxString name;      // the frame's window name; "" for a main frame
    bool isMain = true;
};

struct LoadError {
    wxString domain;    // the error domain's name, e.g. "soup-http-error-quark"
    int code = 0;
    wxString text;      // the engine's message
    bool sentForm = false; // the failed load sent a form's data (a POST)
};

// Who asked for a load, a popup or a download, as far as the engine can
// tell: pages cannot forge the Referer their requests carry, only leave it out.
struct Initiator {
    wxString referrer;        // the address (or origin) the request names as its page; "" when none
    bool userGesture = false; // a click or a key press started it; so does a script the program runs
    bool sendsForm = false;   // the request carries a form's data (a POST)
};

// What started a navigation, as the engine tells it.
enum class NavigationType { Link, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A navigation of any frame of a browser (the engine does not tell which
// one), before its request leaves.
struct NavigationAction {
    wxString url;
    NavigationType type = NavigationType::Other;
    bool redirect = false; // the server answered the previous request with a redirect
    Initiator initiator;
};

// Lets a navigation go or stops it; either may come later than the
// callback. Stopped, or dropped undecided, it sends nothing and the page
// stays as it was.
class NavigationCallback {
public:
    virtual ~NavigationCallback() = default;
    virtual void Go() = 0;
    virtual void Stop() = 0;
};
using NavigationCallbackRef = std::shared_ptr<NavigationCallback>;

// Stops a download that is still running; nothing once it has ended.
class RunningDownload {
public:
    virtual ~RunningDownload() = default;
    virtual void Cancel() = 0;
};
using RunningDownloadRef = std::shared_ptr<RunningDownload>;

struct DownloadItem {
    int id = 0;             // the download's number in this run, from 1
    wxString url;
    wxString fullPath;      // where the file was saved; "" until decided
    bool isInProgress = false; // data is coming (OnDownloadUpdated a few times a second)
    bool isComplete = false;
    bool isCanceled = false;
    bool isFailed = false;  // includes a body cut short by the server
    bool isTooLarge = false; // stopped at the size limit given to Continue (not failed)
    wxString failure;       // why it failed, in the engine's words; "" when not failed
    std::uint64_t receivedBytes = 0;
    std::uint64_t totalBytes = 0; // as the response announced it; 0 when unknown
    wxString responseUrl;   // the address that answered, after redirects; "" until known
    Initiator initiator;
    RunningDownloadRef control; // cancels it; set from the first update on
};

// Decides where a download goes. A callback dropped undecided cancels the
// download.
class DownloadCallback {
public:
    virtual ~DownloadCallback() = default;
    // Saves to path (absolute), replacing a file of that name. With a
    // maxBytes other than 0 a download announced or grown larger is stopped
    // and its file removed (DownloadItem::isTooLarge).
    virtual void Continue(const wxString& path, std::uint64_t maxBytes = 0) = 0;
    virtual void Cancel() = 0;
};
using DownloadCallbackRef = std::shared_ptr<DownloadCallback>;

// Why the web process that showed a browser's pages ended.
enum class ProcessEnd {
    Crashed,     // it crashed or was killed
    OutOfMemory, // the engine ended it for using too much memory
    Ended,       // the program asked the engine to end it
};

// Receives a string the engine delivers later (page source or text).
class StringVisitor {
public:
    virtual ~StringVisitor() = default;
    virtual void Visit(const wxString& string) = 0;
};
using StringVisitorRef = std::shared_ptr<StringVisitor>;

// Where a popup goes. The engine hands one to Client::OnBeforePopup; whoever
// adopts the popup puts its own client in `host` before the callback
// returns, and that client's OnAfterCreated then receives the popup's
// browser to show it.
struct WindowInfo {
    ClientRef host;
};

// What a page's script asks the user: alert(), confirm(), prompt(), or the
// leave-page question of its beforeunload handler.
enum class ScriptDialogKind {
    Alert,
    Confirm,
    Prompt,
    LeavePage,
};

struct ScriptDialogRequest {
    ScriptDialogKind kind = ScriptDialogKind::Alert;
    wxString message;     // the page's text (for LeavePage, what the page returned: not to be shown)
    wxString defaultText; // Prompt's field, as the page fills it
    wxString url;         // the address of the page that asks (its main frame)
};

// The user's answer to a script dialog; the page waits until it comes. A
// callback dropped unanswered answers Cancel (for LeavePage: stay).
class ScriptDialogCallback {
public:
    virtual ~ScriptDialogCallback() = default;
    // ok: OK, or leave the page; text: what Prompt returns when ok.
    virtual void Answer(bool ok, const wxString& text = wxString()) = 0;
};
using ScriptDialogCallbackRef = std::shared_ptr<ScriptDialogCallback>;

// Powers a page may ask the engine for.
enum class Permission {
    Notifications,      // desktop notifications
    Location,
    CameraOrMicrophone, // and sharing the screen
    DeviceList,         // the names of cameras and microphones
    PointerLock,
    ClipboardRead,
    MediaKeys,          // playing protected media
    StorageAccess,      // a framed site's own cookies and storage
    MediaPlugins,       // installing missing media plug-ins
    PasswordPrompt,     // the engine's dialog asking for a site's password
    Other,              // a kind the engine added later
};

// ---------------------------------------------------------------------------
// Callbacks of one browser (and of the popups opened from it). A popup
// shown by another client (WindowInfo::host) has that client's DoClose,
// OnCloseRefused and OnScriptDialog: they concern the window that shows it.

class Client {
public:
    virtual ~Client() = default;

    // Life span. OnBeforePopup returns true to cancel the popup.
    virtual bool OnBeforePopup(const BrowserRef& browser, const wxString& targetUrl,
                               const wxString& targetFrameName, const Initiator& initiator,
                               WindowInfo& windowInfo) = 0;
    virtual void OnAfterCreated(const BrowserRef& browser) = 0;
    // The page may close: it agreed after Browser::TryClose, or it called
    // window.close() and agreed (its beforeunload handler ran either way).
    // False lets the engine close the browser at once; true leaves it to
    // the client (it closes the browser by destroying what shows it).
    virtual bool DoClose(const BrowserRef& browser) = 0;
    // After Browser::TryClose the user chose to stay on the page.
    virtual void OnCloseRefused(const BrowserRef&) {}
    virtual void OnBeforeClose(const BrowserRef& browser) = 0;

    // Display.
    virtual void OnAddressChange(const BrowserRef&, const Frame&, const wxString& /*url*/) {}
    virtual void OnTitleChange(const BrowserRef& browser, const wxString& title) = 0;

    // The main frame is about to show the page at url (its address after
    // redirects; a response the engine downloads does not come here). True
    // stops it there: the browser stays on the page it shows.
    virtual bool OnBeforeBrowse(const BrowserRef&, const wxString& /*url*/, const Initiator&) { return false; }

    // A navigation is about to send its request (OnBeforeBrowse follows at
    // its response); it waits until decision is given.
    virtual void OnBeforeNavigation(const BrowserRef&, const NavigationAction&, NavigationCallbackRef decision)
    {
        decision->Go();
    }

    // Loads. A load that fails gets OnLoadError only. A client that calls
    // ShowPlaceholder from inside OnLoadError shows that page at the failed
    // address; else the engine shows its own error text there (not for a
    // cancelled load, which leaves the page as it was).
    virtual void OnLoadingStateChange(const BrowserRef&, bool /*isLoading*/) {}
    virtual void OnLoadStart(const BrowserRef& browser, const Frame& frame) = 0;
    virtual void OnLoadEnd(const BrowserRef& browser, const Frame& frame, int httpStatusCode) = 0;
    virtual void OnLoadError(const BrowserRef& browser, const Frame& frame, const LoadError& error) = 0;

    // A script dialog of the page (ScriptDialogRequest): true when the
    // client shows it and answers through callback, now or later; false for
    // the engine's own dialog.
    virtual bool OnScriptDialog(const BrowserRef&, const ScriptDialogRequest&, ScriptDialogCallbackRef)
    {
        return false;
    }

    // Context menu: true shows no menu at all.
    virtual bool OnBeforeContextMenu(const BrowserRef& browser) = 0;

    // A page shown in place of another (ShowPlaceholder) asks for a command
    // of the shell: window.webkit.messageHandlers.mgxCommand.postMessage(name).
    // No other page reaches this.
    virtual void OnPlaceholderCommand(const BrowserRef&, const wxString& /*command*/) {}

    // The page called window.print(): true when the client prints it itself
    // (Browser::Print, later), false for the engine's own dialog.
    virtual bool OnPrintRequest(const BrowserRef&) { return false; }

    // The web process behind the browser ended: its page is gone, and the
    // browser shows nothing until it loads again.
    virtual void OnRenderProcessTerminated(const BrowserRef&, ProcessEnd) {}

    // How many times the text of the last FindInPage is in the page; 0 when
    // it is not there.
    virtual void OnFindResult(const BrowserRef&, int /*matches*/) {}

    // A page asks for a power, or whether it has it (the page's Permissions
    // API): true grants it. url is the address of the page that asks, or the
    // site whose password the engine would ask for. Asked for every request:
    // what the engine would otherwise decide by itself is refused.
    virtual bool OnPermissionRequest(const BrowserRef&, Permission, const wxString& /*url*/) { return false; }

    // Downloads started by the browser's pages.
    virtual void OnBeforeDownload(const BrowserRef& browser, const DownloadItem& item,
                                  const wxString& suggestedName, DownloadCallbackRef callback) = 0;
    virtual void OnDownloadUpdated(const BrowserRef& browser, const DownloadItem& item) = 0;
};

// ---------------------------------------------------------------------------
// Browsers

struct BrowserSettings {
    bool fileAccessFromFileUrls = false; // pages from file URLs may read other file URLs
};

// Creates a browser served by client, whose OnAfterCreated receives it at
// once, and loads url into it (nothing when url is empty). False when the
// engine is not running.
bool createBrowser(const ClientRef& client, const wxString& url, const BrowserSettings& settings);

// Answers Client::OnBeforeBrowse for a browser that has no client of its own yet.
using BrowsePolicy = std::function<bool(const BrowserRef&, const wxString& url, const Initiator&)>;

// Starts a browser loading url before anything shows it, so that the
// engine's processes start and the page loads while the window is still
// being built. The next createBrowser takes it over when it asks for the
// same url and settings and the page did not fail to load: its client then
// receives OnAfterCreated and what the browser reported so far, in order. Any other createBrowser, and
// shutdown(), close it unused. Nothing happens when the engine is not running.
// Until it is taken over, beforeBrowse decides what its main frame may show
// (everything, when empty).
void preloadBrowser(const wxString& url, const BrowserSettings& settings, BrowsePolicy beforeBrowse = {});

// Starts a web process before any page is asked for, so that it starts while
// the program does the rest of its start-up: a hidden view of an empty
// document. The next browser that would start a web process of its own
// shares that one instead (the view then goes), as later ones share it with
// that browser. Nothing happens when the engine is not running or such a
// process waits already.
void warmUp();

// The engine's web views of browsers that still exist in memory: a closed
// tab's goes once nothing holds it any more.
int liveWebViews();

// The engine's downloads still in memory, running or not: an ended one goes
// once its last signal has been handled.
int liveDownloads();

using ScriptCallback = std::function<void(bool ok, const wxString& result)>;
using PdfPrintCallback = std::function<void(const wxString& path, bool ok)>;

// One engine browser. Handles are shared; once the browser has closed every
// operation does nothing.
class Browser {
public:
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    int GetIdentifier() const { return id_; }
    bool IsClosed() const { return widget_ == nullptr; }
    bool IsLoading() const;
    wxString GetURL() const;        // the main frame's address
    wxString GetMainFrameName() const;

    // Asks the page whether it may close: its beforeunload handler runs,
    // and puts its leave-page question (Client::OnScriptDialog) when it has
    // one and the user has acted in the page. Then Client::DoClose when the
    // page agrees, OnCloseRefused when the user stays. A page that gives no
    // answer at once (its process is busy) is taken by the engine as
    // agreeing; a browser without a page agrees at once.
    void TryClose();

    void LoadURL(const wxString& url);                          // "" does nothing
    void LoadString(const wxString& html, const wxString& baseUrl); // either "" does nothing
    void Reload();
    void ReloadIgnoreCache();
    void StopLoad();
    // Shows html in place of the page at url: a reload loads url again, and
    // so does the script window.webkit.messageHandlers.mgxReload.postMessage(0)
    // run in it. Its load is reported to nobody (no load, title or history
    // event).
    void ShowPlaceholder(const wxString& html, const wxString& url);

    // Runs a script in the main frame's page; no result comes back.
    void ExecuteJavaScript(const wxString& code);
    // Runs a script in the main frame's page and reports its result as text.
    void EvaluateJavaScript(const wxString& code, ScriptCallback done);

    // The main frame's raw source and its text, delivered later.
    void GetSource(StringVisitorRef visitor);
    void GetText(StringVisitorRef visitor);

    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();

    // Zoom as a factor of the normal size (1.0).
    void SetZoomFactor(double factor);
    double GetZoomFactor() const;

    void Find(const wxString& text, bool forward, bool matchCase, bool findNext);
    // Finds text ignoring case, going round at either end, and highlights
    // it: a text other than the last one starts a new search and has its
    // matches counted (Client::OnFindResult), the same text moves to its next
    // or previous match. An empty text, like StopFinding, ends the search.
    void FindInPage(const wxString& text, bool forward);
    void StopFinding();

    // Prints through the print dialog, which proposes the settings of the
    // last print (of this run or, with rememberPrintsIn, an earlier one);
    // what the user chooses is kept for the next.
    void Print();
    // Prints with the last print's printer and settings, with no dialog;
    // the dialog when there was no print yet or that printer has gone.
    void PrintDirect();
    // Prints the page to a PDF file at path, with no dialog; done reports
    // whether the file was written.
    void PrintToPDF(const wxString& path, PdfPrintCallback done);

    // The browser's native widget (a GtkWidget*); null once closed.
    void* GetWindowHandle() const { return widget_; }

private:
    friend struct BrowserAccess;
    Browser() = default;

    int id_ = 0;
    void* widget_ = nullptr;   // the web view, referenced while open
    ClientRef client_;         // serves the browser's callbacks
    ClientRef host_;           // shows a popup's browser, when another client does
    bool loadFailed_ = false;  // the current load failed: its end is not a load end
    wxString findText_;        // the text FindInPage looks for; "" when not finding
};

} // namespace mgx::engine
