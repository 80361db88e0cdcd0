#pragma once
// ClientHandler: the engine client of one web view. It keeps the view's
// browser, turns the engine's callbacks (for that browser and every popup
// opened from it) into the view's events and state, decides about the
// context menu and popups, whether a navigation may send its request (a
// form sent again asks first: navigation_choice.h), what the main frame may
// show, and where downloads are saved: by the origin of what asked
// (origin_policy.h), so that only the server's pages drive the shell. It
// shows what the page's scripts ask the user (page_dialogs.h), and tells the
// view's owner when its page may close.
//
// Callbacks come from WebKit's signal handlers. Everything that touches the
// view or raises an event is queued and run from the toolkit's event loop,
// in the order of the callbacks, so that no owner's handler runs inside a
// WebKit signal. The new-window event is the exception: the engine needs its
// answer at once, so the queue is emptied first and the event handled then.

#include "engine.h"
#include "origins.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace mgx {

class wxWebViewChromium;

class ClientHandler : public engine::Client, public std::enable_shared_from_this<ClientHandler> {
public:
    // Set by the view right after creating the handler; cleared when the
    // view goes, after which callbacks leave the view alone and raise nothing.
    void setView(wxWebViewChromium* view);
    wxWebViewChromium* view() const { return m_view; }
    engine::BrowserRef browser() const { return m_browser; }

    // Answers OnBeforeBrowse for a browser that no view shows yet, whose
    // page was asked for by the shell: true when url may not show there (a
    // page of another site goes to the desktop's browser).
    static bool refusePageOfNewBrowser(const wxString& url, const engine::Initiator& initiator);

    bool OnBeforePopup(const engine::BrowserRef& browser, const wxString& targetUrl,
                       const wxString& targetFrameName, const engine::Initiator& initiator,
                       engine::WindowInfo& windowInfo) override;
    bool OnBeforeBrowse(const engine::BrowserRef& browser, const wxString& url,
                        const engine::Initiator& initiator) override;
    // By navigationChoice(): a form sent again asks, a click of the page to
    // another site goes to the desktop's browser before anything is sent.
    void OnBeforeNavigation(const engine::BrowserRef& browser, const engine::NavigationAction& action,
                            engine::NavigationCallbackRef decision) override;
    void OnAfterCreated(const engine::BrowserRef& browser) override;
    // The view's own page may close: the view says so (EVT_PAGE_MAY_CLOSE)
    // to whoever holds it, who destroys it.
    bool DoClose(const engine::BrowserRef& browser) override;
    void OnCloseRefused(const engine::BrowserRef& browser) override;
    void OnBeforeClose(const engine::BrowserRef& browser) override;

    void OnTitleChange(const engine::BrowserRef& browser, const wxString& title) override;

    void OnLoadStart(const engine::BrowserRef& browser, const engine::Frame& frame) override;
    void OnLoadEnd(const engine::BrowserRef& browser, const engine::Frame& frame, int httpStatusCode) override;
    void OnLoadError(const engine::BrowserRef& browser, const engine::Frame& frame,
                     const engine::LoadError& error) override;

    // The shell's own dialogs (page_dialogs.h), one at a time, the page's
    // tab brought to the front first (EVT_PAGE_ASKS).
    bool OnScriptDialog(const engine::BrowserRef& browser, const engine::ScriptDialogRequest& request,
                        engine::ScriptDialogCallbackRef callback) override;

    bool OnBeforeContextMenu(const engine::BrowserRef& browser) override;
    void OnPlaceholderCommand(const engine::BrowserRef& browser, const wxString& command) override;
    bool OnPrintRequest(const engine::BrowserRef& browser) override;

    void OnRenderProcessTerminated(const engine::BrowserRef& browser, engine::ProcessEnd reason) override;
    void OnFindResult(const engine::BrowserRef& browser, int matches) override;
    // By permitted(), for the site of url.
    bool OnPermissionRequest(const engine::BrowserRef& browser, engine::Permission permission,
                             const wxString& url) override;

    void OnBeforeDownload(const engine::BrowserRef& browser, const engine::DownloadItem& item,
                          const wxString& suggestedName, engine::DownloadCallbackRef callback) override;
    void OnDownloadUpdated(const engine::BrowserRef& browser, const engine::DownloadItem& item) override;

private:
    using Work = std::function<void(wxWebViewChromium&)>;
    void post(Work work);
    void runQueued();
    // A download to a folder the user chose: its progress and end.
    void followUserDownload(const engine::DownloadItem& item);

    // What is known of the page a browser (the view's, or a popup's) shows.
    struct Page {
        Origin origin;            // of its main frame, once committed
        bool otherFrames = false; // a frame of another origin has been in it
    };
    // Keeps track of the page and its frames as they start loading.
    void notePage(const engine::BrowserRef& browser, const engine::Frame& frame);
    // The origin that asked browser for something (origin_policy.h).
    Origin asking(const engine::BrowserRef& browser, const engine::Initiator& initiator) const;
    // The tab says, above its page, that a form to another site was not sent.
    void sayFormNotSent(const wxString& url);
    // Screen readers are told, when the view is the one on screen.
    void tellNews(const wxString& news);

    engine::BrowserRef m_browser;
    wxWebViewChromium* m_view = nullptr;
    int m_browserId = 0;
    std::deque<Work> m_queue;
    std::map<int, Page> m_pages; // by browser identifier
    wxString m_awayNewsTold;     // the failure news told since the last page loaded
};

} // namespace mgx
