#pragma once
// wxWebViewChromium: the toolkit's web view backed by our browser engine,
// the web view of every tab. It shows one engine browser as a child window,
// keeps its own history, the page title and copies of the page source and
// text, and raises the toolkit's web view events and the two download events
// to its owner. Its engine callbacks are handled by its ClientHandler.

#include "download_events.h"
#include "engine.h"
#include "find_events.h"
#include "navigation_history.h"
#include "page_close_events.h"

#include <wx/webview.h>

#include <memory>

class wxInfoBar;
class wxNativeWindow;

namespace mgx {

class ClientHandler;

// The backend name the factory is registered under.
extern const char wxWebViewBackendChromium[];

class wxWebViewChromium : public wxWebView {
public:
    wxWebViewChromium() = default;
    wxWebViewChromium(wxWindow* parent, wxWindowID id, const wxString& url = wxASCII_STR(wxWebViewDefaultURLStr),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = wxASCII_STR(wxWebViewNameStr));
    ~wxWebViewChromium() override;

    // The view shows a new browser loading url. False only when the window
    // cannot be made; without a running engine the view never gets a browser.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& url = wxASCII_STR(wxWebViewDefaultURLStr),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxWebViewNameStr)) override;

    // Adopts a popup: call it on a new view while handling
    // wxEVT_WEBVIEW_NEWWINDOW, passing the event's client data. The view then
    // shows the popup's browser, and its operations act on it; the popup's
    // events are still raised by the view that opened it.
    bool Create(wxWindow* parent, wxWindowID id, engine::WindowInfo* popupWindow,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxWebViewNameStr));

    // Has the engine start loading url for the next view created on it (the
    // first tab), while the window is still being built; see
    // engine::preloadBrowser. Nothing happens when the engine is not running.
    static void Preload(const wxString& url);

    wxString GetCurrentTitle() const override;
    wxString GetCurrentURL() const override;
    wxString GetPageSource() const override;
    wxString GetPageText() const override;
    bool IsBusy() const override;
    bool IsEditable() const override;
    void LoadURL(const wxString& url) override;
    void Print() override;
    void RegisterHandler(wxSharedPtr<wxWebViewHandler> handler) override;
    void Reload(wxWebViewReloadFlags flags = wxWEBVIEW_RELOAD_DEFAULT) override;
    // Hands the script to the page and returns at once: no result comes back
    // (output, if given, is emptied). False when there is nothing to run it.
    bool RunScript(const wxString& javascript, wxString* output = nullptr) const override;
    // Runs the script and raises wxEVT_WEBVIEW_SCRIPT_RESULT with its result.
    void RunScriptAsync(const wxString& javascript, void* clientData = nullptr) const override;
    void SetEditable(bool enable = true) override;
    void Stop() override;

    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void GoBack() override;
    void GoForward() override;
    void ClearHistory() override;
    void EnableHistory(bool enable = true) override;
    wxVector<wxSharedPtr<wxWebViewHistoryItem>> GetBackwardHistory() override;
    wxVector<wxSharedPtr<wxWebViewHistoryItem>> GetForwardHistory() override;
    void LoadHistoryItem(wxSharedPtr<wxWebViewHistoryItem> item) override;

    bool CanSetZoomType(wxWebViewZoomType type) const override;
    wxWebViewZoom GetZoom() const override;
    float GetZoomFactor() const override;
    wxWebViewZoomType GetZoomType() const override;
    void SetZoom(wxWebViewZoom zoom) override;
    void SetZoomFactor(float zoom) override;
    void SetZoomType(wxWebViewZoomType type) override;

    void SelectAll() override;
    bool HasSelection() const override;
    void DeleteSelection() override;
    wxString GetSelectedText() const override;
    wxString GetSelectedSource() const override;
    void ClearSelection() override;

    bool CanCut() const override;
    bool CanCopy() const override;
    bool CanPaste() const override;
    void Cut() override;
    void Copy() override;
    void Paste() override;

    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;

    void* GetNativeBackend() const override;
    long Find(const wxString& text, int flags = wxWEBVIEW_FIND_DEFAULT) override;

    // Finds text in the page, ignoring case and going round at either end,
    // highlighting it: a text other than the last starts a new search, whose
    // matches EVT_FIND_RESULT counts; the same text goes to its next (forward)
    // or previous match. Find keeps the toolkit's behaviour.
    void FindInPage(const wxString& text, bool forward = true);
    // Ends the search and its highlighting.
    void StopFinding();

    // Prints on the last print's printer with its settings, with no dialog
    // (Print's dialog when there was no print yet).
    void PrintDirect();
    // The page setup dialog over the window of parent; the prints that
    // follow use what it sets.
    static void PageSetup(wxWindow* parent);

    // Asks where to save the page as a PDF file, prints it there and logs
    // the outcome. Returns at once.
    virtual void PrintToPdf();

    // Asks the page whether it may close (its leave-page question, if it
    // has one); the answer comes as EVT_PAGE_MAY_CLOSE or EVT_PAGE_STAYS
    // (page_close_events.h). False when there is no page to ask: the view
    // may go at once.
    bool TryClose();

    // For the client handler and the string visitor.
    engine::BrowserRef browser() const;
    const std::shared_ptr<ClientHandler>& clientHandler() const { return m_clientHandler; }
    void setCurrentTitle(const wxString& title);
    void setPageSource(const wxString& source) { m_pageSource = source; }
    void setPageText(const wxString& text) { m_pageText = text; }
    void recordHistory(const wxString& url) { m_history.record(url, m_title); }
    const NavigationHistory& history() const { return m_history; }
    // Before the view's first page has loaded: that page is the current
    // entry of history, whose entries then go back and forward.
    void restoreHistory(const NavigationHistory& history) { m_history = history; }
    void showBrowser(const engine::BrowserRef& browser); // puts its window in the view
    void browserClosed();                                 // removes that window

    // One line above the page that tells what the shell did not do for it
    // (a form it did not send), until the user closes it or the next page
    // starts loading. The page moves down; nothing covers it.
    void showNotice(const wxString& text);
    void hideNotice();
    bool Layout() override;

    // The keyboard focus goes into the page (the browser's widget); asked
    // before the engine has made that widget, it goes there once it is made.
    void SetFocus() override;

protected:
    void DoSetPage(const wxString& html, const wxString& baseUrl) override;

private:
    bool createControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name);
    void OnSize(wxSizeEvent& event);

    NavigationHistory m_history;
    wxString m_title;
    wxWebViewZoom m_zoom = wxWEBVIEW_ZOOM_MEDIUM;
    wxString m_pageSource;
    wxString m_pageText;
    std::shared_ptr<ClientHandler> m_clientHandler;
    wxNativeWindow* m_browserWindow = nullptr; // the browser's widget as a child window
    wxInfoBar* m_notice = nullptr;              // made when first needed
    bool m_focusWanted = false;                 // SetFocus came before the browser's widget

    wxDECLARE_DYNAMIC_CLASS(wxWebViewChromium);
};

} // namespace mgx
