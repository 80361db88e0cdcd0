/*
 * Carries the window's commands into the page of the selected tab, and the views' events back into
 * the notebook. A command first looks at what that tab shows: a server page runs the script at
 * once, while for another site's page a new tab takes it. A script that has to wait is stored with
 * its view until onPageLoaded is told that this view has loaded. Closing goes through closing_,
 * and a page about to be deleted is shown to returning_ first.
 */
#include "tabs.h"

#include "globals.h"
#include "origins.h"
#include "page_scripts.h"
#include "returning_tabs.h"
#include "server_connection.h"
#include "shell_accessibility.h"
#include "tab_art.h"
#include "tab_caption.h"
#include "tab_notebook.h"
#include "tab_closing.h"
#include "tabs_host.h"
#include "webview_chromium3.h"
#include "wrapped_index.h"
#include "zoom_levels.h"

#include <wx/aui/auibook.h>
#include <wx/webview.h>
#include <wx/weakref.h>

namespace mgx {

// A script for a tab once its next page has loaded, and that tab.
wxString pendingScript;

namespace {

// Turns null when its tab is destroyed, so a waiting script cannot reach a view that is gone.
wxWeakRef<wxWebView> pendingScriptView;

const long viewStyle = wxBORDER_NONE;

bool showsPdf(const wxWebView* view)
{
    return view->GetCurrentURL().Contains("pdf");
}

bool showsServerPage(const wxWebView* view)
{
    return trustedOrigins.isServer(view->GetCurrentURL());
}

// There is one slot: a second call before the load replaces the first script and its view.
void runAfterLoad(wxWebView* view, const wxString& script)
{
    pendingScript = script;
    pendingScriptView = view;
}

} // namespace

Tabs::Tabs(wxWindow* parent, TabsHost& host) : host_(host)
{
    // A tab's page is thrown away in one place, where it is kept to reopen.
    notebook_ = new TabNotebook(parent,
                                wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                                    wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_BUTTON |
                                    wxAUI_NB_CLOSE_ON_ALL_TABS | wxAUI_NB_MIDDLE_CLICK_CLOSE | wxBORDER_NONE,
                                [this](wxWindow* page) { returning_->pageGoing(page); });
    // The callback above is handed over before returning_ exists; it runs when a page is deleted,
    // and none has been added yet.
    returning_ = std::make_unique<ReturningTabs>(*notebook_, host_);
    notebook_->SetArtProvider(new vtcAuiTabArt);
    exposeTabStripsAsTheyCome(notebook_);
    // The keyboard was in the closed tabs' page (Ctrl+N opens a tab again).
    closing_ = std::make_unique<TabClosing>(*notebook_, [this] { host_.tabsClosed(); });
}

// Written here because unique_ptr needs the complete ReturningTabs and TabClosing, which the
// header only declares. The notebook belongs to its parent window and is not deleted here.
Tabs::~Tabs() = default;

void Tabs::runInNewServerTab(const wxString& script)
{
    // addTab selects the tab it makes, so currentWebView below gives the new view.
    addTab(wxString(), wxString(), true);
    if (wxWebView* view = currentWebView())
        runAfterLoad(view, script);
}

wxWebView* Tabs::currentWebView() const
{
    const int selection = notebook_->GetSelection();
    if (selection == wxNOT_FOUND)
        return nullptr;
    return wxDynamicCast(notebook_->GetPage(selection), wxWebView);
}

wxWebView* Tabs::webViewAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(notebook_->GetPageCount()))
        return nullptr;
    return wxDynamicCast(notebook_->GetPage(index), wxWebView);
}

void Tabs::selectTab(int step)
{
    const int selection = notebook_->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // Tabs can be dragged into another order, or into a row of their own:
    // go by the row that shows the selected tab.
    wxAuiTabCtrl* row = nullptr;
    int shown = 0;
    if (!notebook_->FindTab(notebook_->GetPage(selection), &row, &shown) || !row)
        return;
    const int next = wrappedIndex(shown, static_cast<int>(row->GetPageCount()), step);
    wxWindow* page = row->GetWindowFromIdx(next);
    // The row counts its own tabs, the notebook those of all rows, so the window itself leads from
    // one index to the other.
    if (page && next != shown)
        notebook_->SetSelection(notebook_->GetPageIndex(page));
}

void Tabs::zoomPage(int direction)
{
    wxWebView* view = currentWebView();
    if (!view)
        return;
    // Steps are taken between levels while the view holds a factor: it is converted, stepped and
    // converted back.
    const double level = direction == 0 ? 0.0 : steppedZoomLevel(zoomLevelOfFactor(view->GetZoomFactor()), direction);
    view->SetZoomFactor(static_cast<float>(zoomFactorOf(level)));
}

void Tabs::addTab(const wxString& address, const wxString& title, bool relativeToServer)
{
    // With an empty address this is the server's own address, its start page.
    const wxString url = relativeToServer ? serverUrl() + address : address;
    wxWebView* view = wxWebView::New(notebook_, wxID_ANY, url, wxDefaultPosition, notebook_->GetClientSize(),
                                     wxWebViewBackendChromium, viewStyle, "wxWebView");
    if (!view)
        return;
    notebook_->AddPage(view, title.empty() ? appName : title, true);
    host_.tabAdded();
}

void Tabs::openPage(const wxString& address)
{
    wxWebView* view = currentWebView();
    if (!view)
        return;
    // A PDF has no functions to call, and it may come from the server itself, so it is tested
    // before showsServerPage.
    if (showsPdf(view))
        view->LoadURL(serverUrl() + address);
    else if (!showsServerPage(view))
        runInNewServerTab(pageScript(address));
    else
        view->RunScript(pageScript(address));
}

void Tabs::openDialog(const wxString& address)
{
    wxWebView* view = currentWebView();
    if (!view)
        return;
    const wxString script = dialogScript(address);
    // A dialog needs a page beneath it: the one before the PDF is brought back, and the script
    // waits for its load. With nothing to go back to, the tests below decide.
    if (showsPdf(view) && view->CanGoBack()) {
        view->GoBack();
        runAfterLoad(view, script);
    } else if (!showsServerPage(view)) {
        runInNewServerTab(script);
    } else {
        view->RunScript(script);
    }
}

void Tabs::closeCurrentTab()
{
    closing_->closeCurrentTab();
}

void Tabs::closeAllTabs()
{
    closing_->closeAllTabs();
}

void Tabs::closeWindow(std::function<void()> close, std::function<void()> stays)
{
    closing_->closeWindow(std::move(close), std::move(stays));
}

void Tabs::onNewWindow(wxWebViewEvent& event)
{
    auto* popup = static_cast<engine::WindowInfo*>(event.GetClientData());
    if (!popup)
        return;
    const wxString text = event.GetURL().Contains("pdf") ? wxString(L"Aperçu avant impression") : appName;
    auto* view = new wxWebViewChromium;
    if (!view->Create(notebook_, wxID_ANY, popup, wxDefaultPosition, notebook_->GetClientSize(), viewStyle,
                      "wxWebView")) {
        // The notebook has not been given the view as a page yet, so it is deleted here.
        delete view;
        return;
    }
    notebook_->AddPage(view, text, true);
    host_.tabAdded();
}

void Tabs::onTitleChanged(wxWebViewEvent& event)
{
    wxWebView* view = currentWebView();
    if (!view || view != event.GetEventObject())
        return;
    const wxString text = tabCaption(event.GetString(), appName);
    notebook_->SetPageText(notebook_->GetPageIndex(view), text);
}

void Tabs::onPageLoaded(wxObject* loaded)
{
    const std::optional<bool> panelsShown = host_.ribbonPanelsShown();
    // Without a ribbon this returns before the pending script, which stays waiting for a later
    // load.
    if (!panelsShown)
        return;
    wxWebView* view = currentWebView();
    if (view && showsServerPage(view))
        view->RunScript(*panelsShown ? "hideBanner();" : "showBanner();");
    // The pending script waits for its own tab's page, and runs only in a
    // page of the server.
    if (pendingScript.empty() || loaded != pendingScriptView.get())
        return;
    if (pendingScriptView && showsServerPage(pendingScriptView))
        pendingScriptView->RunScript(pendingScript);
    // Cleared even when the page was not the server's and nothing ran; otherwise a later load in
    // this tab would run an outdated command.
    pendingScript.clear();
    pendingScriptView = nullptr;
}

} // namespace mgx
