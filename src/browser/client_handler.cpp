#include "client_handler.h"

#include "desktop_browser.h"
#include "download_end_notice.h"
#include "download_list.h"
#include "download_target.h"
#include "error_category.h"
#include "find_events.h"
#include "form_resend_question.h"
#include "globals.h"
#include "origin_policy.h"
#include "permission_rules.h"
#include "private_folder.h"
#include "load_failure_page.h"
#include "navigation_choice.h"
#include "page_close_events.h"
#include "page_command_event.h"
#include "page_news_event.h"
#include "page_dialogs.h"
#include "reconnection.h"
#include "save_dialog.h"
#include "stopped_page.h"
#include "string_visitor.h"
#include "translations.h"
#include "webview_chromium3.h"
#include "xml_loading.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include <chrono>

namespace mgx {

namespace {

// Raises a web view event on the view; false when handling it destroyed the view.
bool raise(wxWebViewChromium& view, wxEventType type, const wxString& url, const wxString& target,
           const std::function<void(wxWebViewEvent&)>& fill = {})
{
    wxWeakRef<wxWebViewChromium> alive(&view);
    wxWebViewEvent event(type, view.GetId(), url, target);
    event.SetEventObject(&view);
    if (fill)
        fill(event);
    view.HandleWindowEvent(event);
    return alive;
}

void raiseDownload(wxWebViewChromium& view, wxEventType type, const wxString& text)
{
    wxCommandEvent event(type, view.GetId());
    event.SetEventObject(&view);
    event.SetString(text);
    view.HandleWindowEvent(event);
}

// One of page_close_events.h.
void raisePageEvent(wxWebViewChromium& view, wxEventType type)
{
    wxCommandEvent event(type, view.GetId());
    event.SetEventObject(&view);
    view.HandleWindowEvent(event);
}

// From the toolkit's loop, not inside the engine's signal: a failure is said
// in a message box.
void openOutside(const wxString& url)
{
    if (!wxTheApp)
        return;
    wxTheApp->CallAfter([url] { openInDesktopBrowser(url); });
    wxWakeUpIdle();
}

// Save dialogs of downloads come one at a time: a download that asks while
// another one's dialog is open waits for its turn. Never freed: a download
// still waiting at the end lets its engine object go with the process.
std::deque<std::function<void()>>& waitingDialogs()
{
    static auto* waiting = new std::deque<std::function<void()>>;
    return *waiting;
}

bool dialogShown = false;

void showNextSaveDialog()
{
    std::deque<std::function<void()>>& waiting = waitingDialogs();
    if (dialogShown || waiting.empty())
        return;
    const std::function<void()> ask = std::move(waiting.front());
    waiting.pop_front();
    dialogShown = true;
    ask();
    dialogShown = false;
    if (!waiting.empty() && wxTheApp) {
        wxTheApp->CallAfter(&showNextSaveDialog);
        wxWakeUpIdle();
    }
}

// Whether a page may show in a tab; one of another site goes to the
// desktop's browser when it may.
bool refusePage(const wxString& url, const Origin& asking, bool userGesture)
{
    switch (pageDestination(trustedOrigins, url, asking, userGesture)) {
    case Destination::Here:
        return false;
    case Destination::DesktopBrowser:
        openOutside(url);
        return true;
    case Destination::Nowhere:
        break;
    }
    return true;
}

NavigationKind kindOf(engine::NavigationType type)
{
    switch (type) {
    case engine::NavigationType::Link:
        return NavigationKind::Link;
    case engine::NavigationType::FormSubmitted:
        return NavigationKind::FormSubmitted;
    case engine::NavigationType::BackForward:
        return NavigationKind::BackForward;
    case engine::NavigationType::Reload:
        return NavigationKind::Reload;
    case engine::NavigationType::FormResubmitted:
        return NavigationKind::FormResubmitted;
    case engine::NavigationType::Other:
        break;
    }
    return NavigationKind::Other;
}

} // namespace

bool ClientHandler::refusePageOfNewBrowser(const wxString& url, const engine::Initiator& initiator)
{
    // No page yet: what asked without naming itself is the shell.
    return refusePage(url, askingOrigin(initiator.referrer, trustedOrigins.server(), false), initiator.userGesture);
}

void ClientHandler::notePage(const engine::BrowserRef& browser, const engine::Frame& frame)
{
    Page& page = m_pages[browser->GetIdentifier()];
    if (frame.isMain) {
        page = Page{originOf(frame.url), false};
        return;
    }
    // A frame without an origin of its own (about:blank, data:) holds what
    // its parent wrote, and that parent is counted already.
    const Origin origin = originOf(frame.url);
    if (!origin.empty() && origin != page.origin)
        page.otherFrames = true;
}

Origin ClientHandler::asking(const engine::BrowserRef& browser, const engine::Initiator& initiator) const
{
    const auto page = m_pages.find(browser->GetIdentifier());
    // No page yet: the browser loads what the shell or its opener asked for.
    if (page == m_pages.end())
        return askingOrigin(initiator.referrer, trustedOrigins.server(), false);
    return askingOrigin(initiator.referrer, page->second.origin, page->second.otherFrames);
}

void ClientHandler::sayFormNotSent(const wxString& url)
{
    wxString text = translate(L"Formulaire non envoyé : il s'adresse à un autre site (%s), que ce programme ne "
                              L"contacte pas.");
    if (!text.Replace("%s", serverNameOf(url)))
        text += " (" + serverNameOf(url) + ")";
    post([text](wxWebViewChromium& view) { view.showNotice(text); });
}

void ClientHandler::setView(wxWebViewChromium* view)
{
    m_view = view;
    if (!view)
        m_queue.clear();
}

void ClientHandler::post(Work work)
{
    if (!m_view)
        return;
    m_queue.push_back(std::move(work));
    // The view's pending calls go with the view, so `this` is alive when it runs.
    m_view->CallAfter([this] { runQueued(); });
    // WebKit's signals do not wake the toolkit's idle processing.
    wxWakeUpIdle();
}

void ClientHandler::runQueued()
{
    auto self = shared_from_this();
    while (m_view && !m_queue.empty()) {
        Work work = std::move(m_queue.front());
        m_queue.pop_front();
        work(*m_view);
    }
}

bool ClientHandler::OnBeforePopup(const engine::BrowserRef& browser, const wxString& targetUrl,
                                  const wxString& targetFrameName, const engine::Initiator& initiator,
                                  engine::WindowInfo& windowInfo)
{
    switch (popupDestination(trustedOrigins, targetUrl, asking(browser, initiator), initiator.userGesture)) {
    case Destination::Here:
        break;
    case Destination::DesktopBrowser:
        // The desktop's browser would only get the address, not the form.
        if (initiator.sendsForm)
            sayFormNotSent(targetUrl);
        else
            openOutside(targetUrl);
        return true;
    case Destination::Nowhere:
        return true;
    }
    auto self = shared_from_this();
    // What the engine reported before the popup comes first.
    runQueued();
    if (!m_view)
        return true;
    raise(*m_view, wxEVT_WEBVIEW_NEWWINDOW, targetUrl, targetFrameName,
          [&windowInfo](wxWebViewEvent& event) { event.SetClientData(&windowInfo); });
    return false;
}

bool ClientHandler::OnBeforeBrowse(const engine::BrowserRef& browser, const wxString& url,
                                   const engine::Initiator& initiator)
{
    return refusePage(url, asking(browser, initiator), initiator.userGesture);
}

void ClientHandler::OnBeforeNavigation(const engine::BrowserRef& browser, const engine::NavigationAction& action,
                                       engine::NavigationCallbackRef decision)
{
    NavigationStart start;
    start.kind = kindOf(action.type);
    start.url = action.url;
    start.sendsForm = action.initiator.sendsForm;
    start.userGesture = action.initiator.userGesture;
    start.redirect = action.redirect;
    start.asking = asking(browser, action.initiator);
    const auto page = m_pages.find(browser->GetIdentifier());
    if (page != m_pages.end())
        start.page = page->second.origin;
    switch (navigationChoice(trustedOrigins, start)) {
    case NavigationChoice::Go:
        decision->Go();
        return;
    case NavigationChoice::DesktopBrowser:
        decision->Stop();
        openOutside(action.url);
        return;
    case NavigationChoice::RefuseForm:
        decision->Stop();
        sayFormNotSent(action.url);
        return;
    case NavigationChoice::AskToResend:
        break;
    }
    // Not from inside the engine's signal: the question runs a loop of its
    // own. The engine waits meanwhile; a view gone first sends nothing.
    if (!m_view || !wxTheApp) {
        decision->Stop();
        return;
    }
    wxWeakRef<wxWindow> parent(wxGetTopLevelParent(m_view));
    wxTheApp->CallAfter([decision, parent] {
        if (parent && askToSendFormAgain(parent.get()))
            decision->Go();
        else
            decision->Stop();
    });
    wxWakeUpIdle();
}

void ClientHandler::OnAfterCreated(const engine::BrowserRef& browser)
{
    // The first browser is the view's own; a popup's goes to the view
    // that adopts it.
    if (m_browser)
        return;
    m_browser = browser;
    m_browserId = browser->GetIdentifier();
    if (m_view)
        m_view->showBrowser(browser);
}

bool ClientHandler::DoClose(const engine::BrowserRef& browser)
{
    // A popup nobody else shows, or a view that has gone: the engine closes it.
    if (!m_view || !m_browser || browser->GetIdentifier() != m_browserId)
        return false;
    post([](wxWebViewChromium& view) { raisePageEvent(view, EVT_PAGE_MAY_CLOSE); });
    return true;
}

void ClientHandler::OnCloseRefused(const engine::BrowserRef& browser)
{
    if (browser->GetIdentifier() == m_browserId)
        post([](wxWebViewChromium& view) { raisePageEvent(view, EVT_PAGE_STAYS); });
}

void ClientHandler::OnBeforeClose(const engine::BrowserRef& browser)
{
    m_pages.erase(browser->GetIdentifier());
    if (!m_browser || browser->GetIdentifier() != m_browserId)
        return;
    m_browser.reset();
    post([](wxWebViewChromium& view) { view.browserClosed(); });
}

void ClientHandler::OnTitleChange(const engine::BrowserRef& browser, const wxString& title)
{
    const wxString frameName = browser->GetMainFrameName();
    post([title, frameName](wxWebViewChromium& view) {
        if (title == view.GetCurrentTitle())
            return;
        view.setCurrentTitle(title);
        raise(view, wxEVT_WEBVIEW_TITLE_CHANGED, wxString(), frameName,
              [&title](wxWebViewEvent& event) { event.SetString(title); });
    });
}

void ClientHandler::OnLoadStart(const engine::BrowserRef& browser, const engine::Frame& frame)
{
    notePage(browser, frame);
    post([frame](wxWebViewChromium& view) {
        // What the tab said was of the page before.
        if (frame.isMain)
            view.hideNotice();
        raise(view, wxEVT_WEBVIEW_NAVIGATING, frame.url, frame.name);
    });
}

void ClientHandler::OnLoadEnd(const engine::BrowserRef& browser, const engine::Frame& frame, int)
{
    if (frame.isMain) {
        Reconnection::instance().loaded(browser, frame.url);
        m_awayNewsTold.clear();
    }
    // The status code does not matter: a page with an error status has loaded.
    post([browser, frame](wxWebViewChromium& view) {
        if (!raise(view, wxEVT_WEBVIEW_NAVIGATED, frame.url, frame.name) || !frame.isMain)
            return;
        browser->GetSource(std::make_shared<wxStringVisitor>(&view, wxStringVisitor::PAGE_SOURCE));
        browser->GetText(std::make_shared<wxStringVisitor>(&view, wxStringVisitor::PAGE_TEXT));
        view.recordHistory(frame.url);
        raise(view, wxEVT_WEBVIEW_LOADED, frame.url, frame.name);
    });
}

void ClientHandler::OnLoadError(const engine::BrowserRef& browser, const engine::Frame& frame,
                                const engine::LoadError& error)
{
    const int category = navigationErrorCategory(error.domain, error.code);
    // A page of our own at the failed address, in the chosen language; a
    // server that cannot be reached is tried again by itself. (A stopped
    // load keeps the page as it was.)
    if (frame.isMain && category != wxWEBVIEW_NAV_ERR_USER_CANCELLED && m_view) {
        Reconnection& reconnection = Reconnection::instance();
        LoadFailure failure;
        failure.url = frame.url;
        failure.reason = unreachableReason(error.domain, error.code, reconnection.networkLeadsTo(frame.url));
        failure.engineText = error.text;
        // A form is never sent again by itself: its tab waits for a click.
        failure.formWaits = error.sentForm;
        if (failure.reason != Unreachable::No && !error.sentForm) {
            failure.retrySeconds = reconnection.failed(browser, frame.url);
            failure.localServers = reconnection.localServers();
        }
        browser->ShowPlaceholder(loadFailurePageHtml(failure), frame.url);
        // Said as the server goes away, not again at each attempt that fails.
        const wxString news = loadFailureNews(failure);
        if (news != m_awayNewsTold) {
            m_awayNewsTold = news;
            tellNews(news);
        }
    }
    post([frame, error, category](wxWebViewChromium& view) {
        raise(view, wxEVT_WEBVIEW_ERROR, frame.url, frame.name, [&](wxWebViewEvent& event) {
            event.SetString(error.text);
            event.SetInt(category);
        });
    });
}

bool ClientHandler::OnScriptDialog(const engine::BrowserRef&, const engine::ScriptDialogRequest& request,
                                   engine::ScriptDialogCallbackRef callback)
{
    // Without a view nobody could answer: the callback, dropped, cancels.
    if (!m_view)
        return true;
    post([request, callback](wxWebViewChromium& view) {
        wxWeakRef<wxWebViewChromium> alive(&view);
        askInTurn([alive, request, callback] {
            if (!alive)
                return;
            raisePageEvent(*alive, EVT_PAGE_ASKS);
            if (!alive)
                return;
            const PageDialogAnswer answer = askForPage(wxGetTopLevelParent(alive.get()), request);
            callback->Answer(answer.ok, answer.text);
        });
    });
    return true;
}

bool ClientHandler::OnBeforeContextMenu(const engine::BrowserRef&)
{
    return m_view && !m_view->IsContextMenuEnabled();
}

void ClientHandler::OnPlaceholderCommand(const engine::BrowserRef&, const wxString& command)
{
    post([command](wxWebViewChromium& view) {
        wxCommandEvent event(EVT_PAGE_COMMAND, view.GetId());
        event.SetEventObject(&view);
        event.SetString(command);
        view.HandleWindowEvent(event);
    });
}

bool ClientHandler::OnPrintRequest(const engine::BrowserRef&)
{
    if (!m_view)
        return false;
    // The shell's own print path, once out of the engine's signal.
    post([](wxWebViewChromium& view) { view.Print(); });
    return true;
}

void ClientHandler::OnRenderProcessTerminated(const engine::BrowserRef& browser, engine::ProcessEnd reason)
{
    // The address now: the engine forgets it once the signal has been handled.
    const wxString url = browser->GetURL();
    // Not from inside the engine's signal: the page that says so is a load.
    post([browser, reason, url](wxWebViewChromium&) { browser->ShowPlaceholder(stoppedPageHtml(reason), url); });
    // A failure after this one is news again, even the one told before.
    m_awayNewsTold.clear();
    tellNews(stoppedPageNews(reason));
}

void ClientHandler::tellNews(const wxString& news)
{
    post([news](wxWebViewChromium& view) {
        wxCommandEvent event(EVT_PAGE_NEWS, view.GetId());
        event.SetEventObject(&view);
        event.SetString(news);
        view.HandleWindowEvent(event);
    });
}

void ClientHandler::OnFindResult(const engine::BrowserRef&, int matches)
{
    post([matches](wxWebViewChromium& view) {
        wxCommandEvent event(EVT_FIND_RESULT, view.GetId());
        event.SetEventObject(&view);
        event.SetInt(matches);
        view.HandleWindowEvent(event);
    });
}

bool ClientHandler::OnPermissionRequest(const engine::BrowserRef&, engine::Permission permission, const wxString& url)
{
    return permitted(permission, trustedOrigins.kindOf(url));
}

void ClientHandler::OnBeforeDownload(const engine::BrowserRef& browser, const engine::DownloadItem& item,
                                     const wxString& suggestedName, engine::DownloadCallbackRef callback)
{
    const wxString url = item.url;
    post([url](wxWebViewChromium& view) { raiseDownload(view, EVT_DOWNLOAD_STARTED, url); });

    const wxString address = item.responseUrl.empty() ? item.url : item.responseUrl;
    const DownloadWay way =
        downloadWay(trustedOrigins, address, asking(browser, item.initiator), item.initiator.userGesture);
    if (way == DownloadWay::Refused) {
        callback->Cancel();
        return;
    }
    DownloadTarget target = downloadTarget(installDir, suggestedName);
    if (way == DownloadWay::SaveDialog) {
        // Another site's file is the user's to place, whatever its name.
        target.refused = false;
        target.askUser = true;
        target.path.clear();
    }
    if (target.refused) {
        callback->Cancel();
        return;
    }
    if (!target.askUser) {
        // What the server hands over is for the user's eyes only, and no
        // larger than an interface description: what goes there is read
        // whole. A folder that cannot be made fails the download, which
        // says so.
        makePrivateFolder(wxFileName(target.path).GetPath());
        callback->Continue(target.path, maxInterfaceBytes);
        return;
    }
    if (!wxTheApp) {
        callback->Cancel();
        return;
    }
    // Not from inside WebKit's signal: the dialog runs a loop of its own.
    wxWeakRef<wxWindow> parent(m_view ? wxGetTopLevelParent(m_view) : nullptr);
    const wxString proposedName = target.proposedName;
    const int id = item.id;
    const std::weak_ptr<engine::RunningDownload> control = item.control;
    waitingDialogs().push_back([callback, parent, proposedName, id, control] {
        SaveDialogRequest request;
        request.parent = parent.get();
        request.kind = SaveKind::Download;
        request.proposedName = proposedName;
        const wxString path = askSavePath(request);
        if (path.empty()) {
            callback->Cancel();
            return;
        }
        // Followed in the downloads list, written under a temporary name
        // until complete.
        callback->Continue(userDownloads().start(id, path, [control] {
            if (const engine::RunningDownloadRef running = control.lock())
                running->Cancel();
        }));
    });
    wxTheApp->CallAfter(&showNextSaveDialog);
    wxWakeUpIdle();
}

void ClientHandler::OnDownloadUpdated(const engine::BrowserRef&, const engine::DownloadItem& item)
{
    if (userDownloads().contains(item.id)) {
        followUserDownload(item);
        return;
    }
    const wxString path = item.fullPath;
    if (item.isTooLarge) {
        const wxString address = item.responseUrl.empty() ? item.url : item.responseUrl;
        post([address](wxWebViewChromium&) {
            wxLogError(L"E4621 T\u00e9l\u00e9chargement arr\u00eat\u00e9 : plus de %d Mo (%s)",
                       static_cast<int>(maxInterfaceBytes / (1024 * 1024)), address);
        });
        return;
    }
    // Nothing else would tell that a file the server sent (a new ribbon) was
    // lost; by its address when it was lost before it had a place.
    if (item.isFailed) {
        const wxString lost = !path.empty() ? path : !item.responseUrl.empty() ? item.responseUrl : item.url;
        post([lost](wxWebViewChromium&) { wxLogError(L"E4604 T\u00e9l\u00e9chargement impossible : %s", lost); });
        return;
    }
    if (!item.isComplete)
        return;
    post([path](wxWebViewChromium& view) { raiseDownload(view, EVT_DOWNLOAD_COMPLETED, path); });
}

// The list follows it from the toolkit's loop, the tab that started it
// closed or not; its end is told on the desktop.
void ClientHandler::followUserDownload(const engine::DownloadItem& item)
{
    if (!wxTheApp)
        return;
    wxWeakRef<wxWebViewChromium> view(m_view);
    const int id = item.id;
    const std::uint64_t received = item.receivedBytes, total = item.totalBytes;
    const bool running = item.isInProgress;
    const DownloadStatus status = item.isComplete   ? DownloadStatus::Complete
                                  : item.isCanceled ? DownloadStatus::Canceled
                                                    : DownloadStatus::Failed;
    const wxString failure = item.failure;
    wxTheApp->CallAfter([view, id, received, total, running, status, failure] {
        DownloadList& list = userDownloads();
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        list.progress(id, received, total, now);
        if (running)
            return;
        list.end(id, status, failure);
        const DownloadEntry* entry = list.find(id);
        if (!entry)
            return;
        noticeDownloadEnd(*entry);
        if (entry->status == DownloadStatus::Complete && view)
            raiseDownload(*view, EVT_DOWNLOAD_COMPLETED, entry->path);
    });
    wxWakeUpIdle();
}

} // namespace mgx
