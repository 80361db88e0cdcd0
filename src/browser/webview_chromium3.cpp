/*
 * Implements a wxWebView around one engine browser, which the view reaches through its
 * ClientHandler. Both Create overloads first make the control and the handler; showBrowser later
 * wraps the browser's widget as a child window, and Layout places it below the notice bar. Page
 * operations ask browser() afresh and do nothing, or return a neutral value, while it is empty.
 * Back and forward go by m_history rather than by the engine: an entry is made current and its URL
 * loaded like any other. Title, page source and page text are answered from copies that setters
 * put in.
 */
#include "webview_chromium3.h"

#include "client_handler.h"
#include "paint_under_views.h"
#include "pdf_print_client.h"
#include "zoom_levels.h"

#include <wx/app.h>
#include <wx/infobar.h>
#include <wx/nativewin.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace mgx {

const char wxWebViewBackendChromium[] = "wxWebViewChromium";

// Inside the namespace so that the toolkit knows the class by its plain name.
wxIMPLEMENT_DYNAMIC_CLASS(wxWebViewChromium, wxWebView);

wxWebViewChromium::wxWebViewChromium(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
{
    // Called from a constructor, the virtual Create resolves to this class's own version, even
    // while a subclass is being built.
    Create(parent, id, url, pos, size, style, name);
}

wxWebViewChromium::~wxWebViewChromium()
{
    // Only the registration is dropped here, while the pointer is still valid. The window is a
    // child of this one, so the toolkit's base class deletes it after this body.
    if (m_browserWindow)
        unregisterPageView(m_browserWindow);
    // The handler may outlive the view while the engine closes the browser.
    if (m_clientHandler)
        m_clientHandler->setView(nullptr);
}

// The part both Create overloads share. It must succeed before they use m_clientHandler, which
// does not exist until then.
bool wxWebViewChromium::createControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style, const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, name))
        return false;
    // The page's view covers the control whole: erasing under it on each of
    // the page's redraws would only cost the theme's colour lookups.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_history = NavigationHistory();
    m_zoom = wxWEBVIEW_ZOOM_MEDIUM;
    // Ownership is shared because the engine is given this handler too, by createBrowser or as a
    // popup's host. The handler points back with a plain pointer, which the destructor has to
    // clear.
    m_clientHandler = std::make_shared<ClientHandler>();
    m_clientHandler->setView(this);
    return true;
}

namespace {

// What the browser of every view allows.
engine::BrowserSettings viewBrowserSettings()
{
    // Preload and Create both take their settings from here, so a browser started early is set up
    // like one made for a view.
    engine::BrowserSettings settings;
    settings.fileAccessFromFileUrls = true;
    return settings;
}

} // namespace

void wxWebViewChromium::Preload(const wxString& url)
{
    // No view exists yet, and so no handler object: a static function of ClientHandler answers for
    // the pages this browser wants to open.
    engine::preloadBrowser(url, viewBrowserSettings(),
                           [](const engine::BrowserRef&, const wxString& page, const engine::Initiator& initiator) {
                               return ClientHandler::refusePageOfNewBrowser(page, initiator);
                           });
}

bool wxWebViewChromium::Create(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    if (!createControl(parent, id, pos, size, style, name))
        return false;
    // A refused browser does not fail Create: the control stands, browser() stays empty, and sizes
    // are not followed.
    if (engine::createBrowser(m_clientHandler, url, viewBrowserSettings()))
        Bind(wxEVT_SIZE, &wxWebViewChromium::OnSize, this);
    return true;
}

bool wxWebViewChromium::Create(wxWindow* parent, wxWindowID id, engine::WindowInfo* popupWindow, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    // With a null popupWindow the control is still made and the result is true, but no browser is
    // tied to it.
    if (!createControl(parent, id, pos, size, style, name))
        return false;
    // The engine makes the popup's browser once the new-window event is
    // handled, and gives it to our handler to show here.
    if (popupWindow) {
        popupWindow->host = m_clientHandler;
        Bind(wxEVT_SIZE, &wxWebViewChromium::OnSize, this);
    }
    return true;
}

void wxWebViewChromium::setCurrentTitle(const wxString& title)
{
    // recordHistory gives new entries m_title, so an entry recorded before its page's title came
    // in holds the earlier one; the next line brings it up to date.
    m_title = title;
    m_history.retitleCurrent(GetCurrentURL(), title);
}

engine::BrowserRef wxWebViewChromium::browser() const
{
    // A default-constructed view has no handler until Create, hence the test. Callers check the
    // result at each use instead of keeping it.
    return m_clientHandler ? m_clientHandler->browser() : engine::BrowserRef();
}

void wxWebViewChromium::showBrowser(const engine::BrowserRef& browser)
{
    auto* widget = static_cast<GtkWidget*>(browser->GetWindowHandle());
    // The first widget stays: another browser is ignored until browserClosed has reset
    // m_browserWindow.
    if (!widget || m_browserWindow)
        return;
    // The child must exist before Layout, which gives it its place at once rather than at the next
    // size event. The focus follows last, if SetFocus asked for it earlier.
    m_browserWindow = new wxNativeWindow(this, wxID_ANY, widget);
    registerPageView(m_browserWindow);
    Layout();
    if (m_focusWanted)
        gtk_widget_grab_focus(widget);
    m_focusWanted = false;
}

void wxWebViewChromium::SetFocus()
{
    // The widget itself: the toolkit would move the focus to the first
    // element of the page that takes it, as Tab does.
    if (m_browserWindow) {
        gtk_widget_grab_focus(static_cast<GtkWidget*>(m_browserWindow->GetHandle()));
        return;
    }
    // The wish is kept for showBrowser; until then the control itself holds the focus.
    m_focusWanted = true;
    wxControl::SetFocus();
}

void wxWebViewChromium::browserClosed()
{
    if (m_browserWindow) {
        // Unregistered while the window still exists. Resetting the pointer afterwards keeps the
        // destructor from doing this again and lets showBrowser take a new widget.
        unregisterPageView(m_browserWindow);
        m_browserWindow->Destroy();
        m_browserWindow = nullptr;
    }
}

void wxWebViewChromium::OnSize(wxSizeEvent& event)
{
    Layout();
    // Lets the toolkit and other handlers see the size event too.
    event.Skip();
}

bool wxWebViewChromium::Layout()
{
    // In a client area of 800 x 600 with a notice 30 high, the notice gets (0, 0, 800, 30) and the
    // page (0, 30, 800, 570). If the area is only 20 high, top is cut to 20 and the page's height
    // becomes 0, not negative.
    const wxSize size = GetClientSize();
    int top = 0;
    if (m_notice && m_notice->IsShown()) {
        top = std::min(m_notice->GetBestSize().y, size.y);
        m_notice->SetSize(wxRect(0, 0, size.x, top));
    }
    if (m_browserWindow && browser())
        m_browserWindow->SetSize(wxRect(0, top, size.x, size.y - top));
    return true;
}

void wxWebViewChromium::showNotice(const wxString& text)
{
    // One bar serves all notices; as a child window it is deleted with the view.
    if (!m_notice)
        m_notice = new wxInfoBar(this);
    // The info bar lays its parent out as it shows and hides.
    m_notice->ShowMessage(text, wxICON_INFORMATION);
    // Comes after ShowMessage because Layout makes room only for a bar that is shown.
    Layout();
}

void wxWebViewChromium::hideNotice()
{
    if (!m_notice || !m_notice->IsShown())
        return;
    // Once the bar is hidden, Layout finds top = 0 and the page gets the full height back.
    m_notice->Dismiss();
    Layout();
}

wxString wxWebViewChromium::GetCurrentTitle() const
{
    return m_title;
}

wxString wxWebViewChromium::GetCurrentURL() const
{
    const engine::BrowserRef b = browser();
    return b ? b->GetURL() : wxString();
}

wxString wxWebViewChromium::GetPageSource() const
{
    // The copy last delivered through setPageSource, empty before the first; the engine is not
    // asked here. GetPageText works the same way with its own copy.
    return m_pageSource;
}

wxString wxWebViewChromium::GetPageText() const
{
    return m_pageText;
}

bool wxWebViewChromium::IsBusy() const
{
    const engine::BrowserRef b = browser();
    return b && b->IsLoading();
}

bool wxWebViewChromium::IsEditable() const
{
    return false;
}

bool wxWebViewChromium::TryClose()
{
    const engine::BrowserRef b = browser();
    // A browser already closed counts as no page, so the caller is not told to wait for an answer.
    if (!b || b->IsClosed())
        return false;
    b->TryClose();
    return true;
}

void wxWebViewChromium::LoadURL(const wxString& url)
{
    // A URL given while there is no browser is dropped, not kept for later.
    if (const engine::BrowserRef b = browser())
        b->LoadURL(url);
}

void wxWebViewChromium::Print()
{
    if (const engine::BrowserRef b = browser())
        b->Print();
}

void wxWebViewChromium::PrintDirect()
{
    if (const engine::BrowserRef b = browser())
        b->PrintDirect();
}

void wxWebViewChromium::PageSetup(wxWindow* parent)
{
    engine::runPageSetupDialog(parent ? parent->GetHandle() : nullptr);
}

void wxWebViewChromium::RegisterHandler(wxSharedPtr<wxWebViewHandler>)
{
    // No custom schemes.
}

void wxWebViewChromium::Reload(wxWebViewReloadFlags flags)
{
    const engine::BrowserRef b = browser();
    if (!b)
        return;
    if (flags == wxWEBVIEW_RELOAD_NO_CACHE)
        b->ReloadIgnoreCache();
    else
        b->Reload();
}

bool wxWebViewChromium::RunScript(const wxString& javascript, wxString* output) const
{
    // Emptied before the checks, so that no old text is left in it when the call fails either.
    if (output)
        output->clear();
    const engine::BrowserRef b = browser();
    if (!b || javascript.empty())
        return false;
    b->ExecuteJavaScript(javascript);
    return true;
}

void wxWebViewChromium::RunScriptAsync(const wxString& javascript, void* clientData) const
{
    const engine::BrowserRef b = browser();
    if (!b) {
        // Failure is told by the same event as a result, so a caller waiting for it is not left
        // without one.
        SendScriptResult(clientData, false, wxString());
        return;
    }
    // The script may finish after the view is gone; the result is then dropped. The cast is needed
    // because the weak reference takes a non-const view. clientData is only passed through, never
    // freed here.
    wxWeakRef<wxWebViewChromium> self(const_cast<wxWebViewChromium*>(this));
    b->EvaluateJavaScript(javascript, [self, clientData](bool ok, const wxString& result) {
        if (self) {
            self->SendScriptResult(clientData, ok, result);
            // Makes a sleeping event loop run its idle handlers after the result has been handled.
            wxWakeUpIdle();
        }
    });
}

void wxWebViewChromium::SetEditable(bool enable)
{
    // SetEditable(true) runs document.designMode = "on". The mode belongs to the document, so a
    // page loaded later starts without it.
    RunScript(wxString("document.designMode = \"") + (enable ? "on" : "off") + "\"");
}

void wxWebViewChromium::Stop()
{
    if (const engine::BrowserRef b = browser())
        b->StopLoad();
}

bool wxWebViewChromium::CanGoBack() const
{
    return m_history.canGoBack();
}

bool wxWebViewChromium::CanGoForward() const
{
    return m_history.canGoForward();
}

void wxWebViewChromium::GoBack()
{
    // At the start of the history the item is empty and nothing happens, so callers need not ask
    // CanGoBack first. GoForward does the same at the other end.
    if (HistoryItem item = m_history.previous())
        LoadHistoryItem(item);
}

void wxWebViewChromium::GoForward()
{
    if (HistoryItem item = m_history.next())
        LoadHistoryItem(item);
}

void wxWebViewChromium::ClearHistory()
{
    m_history.clear();
}

void wxWebViewChromium::EnableHistory(bool enable)
{
    m_history.enable(enable);
}

wxVector<wxSharedPtr<wxWebViewHistoryItem>> wxWebViewChromium::GetBackwardHistory()
{
    return m_history.backward();
}

wxVector<wxSharedPtr<wxWebViewHistoryItem>> wxWebViewChromium::GetForwardHistory()
{
    return m_history.forward();
}

void wxWebViewChromium::LoadHistoryItem(wxSharedPtr<wxWebViewHistoryItem> item)
{
    // An item that m_history does not know trips the check and loads nothing, leaving the current
    // entry as it was.
    const int index = m_history.indexOf(item);
    wxCHECK_RET(index != wxNOT_FOUND, "invalid history item");
    // The entry is current from now on, before its page has loaded.
    m_history.startLoadFromHistory(index);
    // Last, so that whatever the load sets off finds the history position already moved.
    LoadURL(item->GetUrl());
}

bool wxWebViewChromium::CanSetZoomType(wxWebViewZoomType type) const
{
    return type == wxWEBVIEW_ZOOM_TYPE_LAYOUT;
}

wxWebViewZoom wxWebViewChromium::GetZoom() const
{
    // The step last given to SetZoom. SetZoomFactor does not change it: after
    // SetZoom(wxWEBVIEW_ZOOM_LARGE) and SetZoomFactor(2.0f) this is still the large step, while
    // GetZoomFactor asks the engine.
    return m_zoom;
}

float wxWebViewChromium::GetZoomFactor() const
{
    const engine::BrowserRef b = browser();
    return b ? static_cast<float>(b->GetZoomFactor()) : 1.0f;
}

wxWebViewZoomType wxWebViewChromium::GetZoomType() const
{
    return wxWEBVIEW_ZOOM_TYPE_LAYOUT;
}

void wxWebViewChromium::SetZoom(wxWebViewZoom zoom)
{
    m_zoom = zoom;
    double level = 0.0;
    // The large step gives level 0.5 and so a factor of 1.2 ^ 0.5, about 1.095; tiny gives -1.0,
    // about 0.833. A value that is no step leaves the engine's zoom alone.
    if (!zoomLevelOf(zoom, level)) {
        wxASSERT(false);
        return;
    }
    if (const engine::BrowserRef b = browser())
        b->SetZoomFactor(zoomFactorOf(level));
}

void wxWebViewChromium::SetZoomFactor(float zoom)
{
    if (const engine::BrowserRef b = browser())
        b->SetZoomFactor(zoom);
}

void wxWebViewChromium::SetZoomType(wxWebViewZoomType type)
{
    // The engine zooms whole pages only.
    wxASSERT(type == wxWEBVIEW_ZOOM_TYPE_LAYOUT);
}

void wxWebViewChromium::SelectAll()
{
    if (const engine::BrowserRef b = browser())
        b->SelectAll();
}

bool wxWebViewChromium::HasSelection() const
{
    return false;
}

void wxWebViewChromium::DeleteSelection()
{
    // Runs in the page as a script; each function is tested before its call, so a page lacking one
    // sees no error.
    RunScript("if (window.getSelection) { if (window.getSelection().deleteFromDocument) { "
              "window.getSelection().deleteFromDocument(); } }");
}

wxString wxWebViewChromium::GetSelectedText() const
{
    return wxString();
}

wxString wxWebViewChromium::GetSelectedSource() const
{
    return wxString();
}

void wxWebViewChromium::ClearSelection()
{
    RunScript("if (window.getSelection) { if (window.getSelection().empty) { window.getSelection().empty(); } }");
}

bool wxWebViewChromium::CanCut() const
{
    return true;
}

bool wxWebViewChromium::CanCopy() const
{
    return true;
}

bool wxWebViewChromium::CanPaste() const
{
    return true;
}

void wxWebViewChromium::Cut()
{
    if (const engine::BrowserRef b = browser())
        b->Cut();
}

void wxWebViewChromium::Copy()
{
    if (const engine::BrowserRef b = browser())
        b->Copy();
}

void wxWebViewChromium::Paste()
{
    if (const engine::BrowserRef b = browser())
        b->Paste();
}

bool wxWebViewChromium::CanUndo() const
{
    return true;
}

bool wxWebViewChromium::CanRedo() const
{
    return true;
}

void wxWebViewChromium::Undo()
{
    if (const engine::BrowserRef b = browser())
        b->Undo();
}

void wxWebViewChromium::Redo()
{
    if (const engine::BrowserRef b = browser())
        b->Redo();
}

void* wxWebViewChromium::GetNativeBackend() const
{
    // The same GtkWidget that showBrowser wraps, or null without a browser.
    const engine::BrowserRef b = browser();
    return b ? b->GetWindowHandle() : nullptr;
}

long wxWebViewChromium::Find(const wxString& text, int)
{
    // A new, case-sensitive search backwards; the toolkit's flags are not used.
    if (const engine::BrowserRef b = browser())
        b->Find(text, false, true, false);
    // No count is known here; callers that need one use FindInPage and its result event.
    return wxNOT_FOUND;
}

void wxWebViewChromium::FindInPage(const wxString& text, bool forward)
{
    if (const engine::BrowserRef b = browser())
        b->FindInPage(text, forward);
}

void wxWebViewChromium::StopFinding()
{
    if (const engine::BrowserRef b = browser())
        b->StopFinding();
}

void wxWebViewChromium::DoSetPage(const wxString& html, const wxString& baseUrl)
{
    // baseUrl is what relative links in html are resolved against.
    if (const engine::BrowserRef b = browser())
        b->LoadString(html, baseUrl);
}

void wxWebViewChromium::PrintToPdf()
{
    const engine::BrowserRef b = browser();
    if (!b)
        return;
    // The view keeps no pointer to the client, whose life after this line does not depend on the
    // view's members. The title is taken as it stands now.
    std::make_shared<PdfPrintClient>(b, wxGetTopLevelParent(this), GetCurrentTitle())->ShowSaveDialog();
}

} // namespace mgx
