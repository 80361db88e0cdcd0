// The tabs of the main window: each holds a web view showing a page of the
// server. Page and dialog addresses reach the web application through its
// own functions getPage and showDialog, and only in the server's own pages:
// a tab showing another site's page (one the descriptor lists) is left
// alone, and a new tab on the server's start page runs the command instead.
#include "logic_frame.h"

#include "command_table.h"
#include "frame_keyboard.h"
#include "globals.h"
#include "origins.h"
#include "page_scripts.h"
#include "server_connection.h"
#include "tab_caption.h"
#include "webview_chromium3.h"
#include "zoom_levels.h"

#include <wx/aui/auibook.h>
#include <wx/ribbon/bar.h>
#include <wx/webview.h>
#include <wx/weakref.h>

namespace mgx {

// A script for a tab once its next page has loaded, and that tab.
wxString pendingScript;

namespace {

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

void runAfterLoad(wxWebView* view, const wxString& script)
{
    pendingScript = script;
    pendingScriptView = view;
}

} // namespace

void LogicFrame::runInNewServerTab(const wxString& script)
{
    addTab(wxString(), wxString(), true);
    if (wxWebView* view = currentWebView())
        runAfterLoad(view, script);
}

wxWebView* LogicFrame::currentWebView() const
{
    const int selection = notebook->GetSelection();
    if (selection == wxNOT_FOUND)
        return nullptr;
    return wxDynamicCast(notebook->GetPage(selection), wxWebView);
}

void LogicFrame::selectTab(int step)
{
    const int selection = notebook->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // Tabs can be dragged into another order, or into a row of their own:
    // go by the row that shows the selected tab.
    wxAuiTabCtrl* row = nullptr;
    int shown = 0;
    if (!notebook->FindTab(notebook->GetPage(selection), &row, &shown) || !row)
        return;
    const int next = wrappedIndex(shown, static_cast<int>(row->GetPageCount()), step);
    wxWindow* page = row->GetWindowFromIdx(next);
    if (page && next != shown)
        notebook->SetSelection(notebook->GetPageIndex(page));
}

void LogicFrame::zoomPage(int direction)
{
    wxWebView* view = currentWebView();
    if (!view)
        return;
    const double level = direction == 0 ? 0.0 : steppedZoomLevel(zoomLevelOfFactor(view->GetZoomFactor()), direction);
    view->SetZoomFactor(static_cast<float>(zoomFactorOf(level)));
}

void LogicFrame::addTab(const wxString& address, const wxString& title, bool relativeToServer)
{
    const wxString url = relativeToServer ? serverUrl() + address : address;
    wxWebView* view = wxWebView::New(notebook, wxID_ANY, url, wxDefaultPosition, notebook->GetClientSize(),
                                     wxWebViewBackendChromium, viewStyle, "wxWebView");
    if (!view)
        return;
    notebook->AddPage(view, title.empty() ? appName : title, true);
    keyboard->focusPage();
}

void LogicFrame::openPage(const wxString& address)
{
    wxWebView* view = currentWebView();
    if (!view)
        return;
    if (showsPdf(view))
        view->LoadURL(serverUrl() + address);
    else if (!showsServerPage(view))
        runInNewServerTab(pageScript(address));
    else
        view->RunScript(pageScript(address));
}

void LogicFrame::openDialog(const wxString& address)
{
    wxWebView* view = currentWebView();
    if (!view)
        return;
    const wxString script = dialogScript(address);
    if (showsPdf(view) && view->CanGoBack()) {
        view->GoBack();
        runAfterLoad(view, script);
    } else if (!showsServerPage(view)) {
        runInNewServerTab(script);
    } else {
        view->RunScript(script);
    }
}

// The keyboard focus was in the web view of the closed tab: it goes to the
// page of the tab selected now. With no tab left it goes to the window around
// the notebook, where the shortcuts (Ctrl+N to open a tab again) still arrive.
void LogicFrame::keepShortcutsWorking()
{
    keyboard->tabSelected();
}

void LogicFrame::closeCurrentTab()
{
    const int selection = notebook->GetSelection();
    if (selection == wxNOT_FOUND || !notebook->GetPage(selection))
        return;
    notebook->DeletePage(selection);
    keepShortcutsWorking();
    if (notebook->GetSelection() == wxNOT_FOUND)
        SetTitle(wxString());
}

void LogicFrame::closeAllTabs()
{
    notebook->DeleteAllPages();
    keepShortcutsWorking();
    SetTitle(wxString());
}

void LogicFrame::onNewWindow(wxWebViewEvent& event)
{
    auto* popup = static_cast<engine::WindowInfo*>(event.GetClientData());
    if (!popup)
        return;
    const wxString text = event.GetURL().Contains("pdf") ? wxString(L"Aperçu avant impression") : appName;
    auto* view = new wxWebViewChromium;
    if (!view->Create(notebook, wxID_ANY, popup, wxDefaultPosition, notebook->GetClientSize(), viewStyle,
                      "wxWebView")) {
        delete view;
        return;
    }
    notebook->AddPage(view, text, true);
    keyboard->focusPage();
}

void LogicFrame::onTitleChanged(wxWebViewEvent& event)
{
    wxWebView* view = currentWebView();
    if (!view || view != event.GetEventObject())
        return;
    const wxString text = tabCaption(event.GetString(), appName);
    notebook->SetPageText(notebook->GetPageIndex(view), text);
    SetTitle(text);
}

void LogicFrame::onPageLoaded(wxWebViewEvent& event)
{
    findAfterLoad(event.GetEventObject());
    if (!ribbon)
        return;
    wxWebView* view = currentWebView();
    if (view && showsServerPage(view))
        view->RunScript(ribbon->ArePanelsShown() ? "hideBanner();" : "showBanner();");
    // The pending script waits for its own tab's page, and runs only in a
    // page of the server.
    if (pendingScript.empty() || event.GetEventObject() != pendingScriptView.get())
        return;
    if (pendingScriptView && showsServerPage(pendingScriptView))
        pendingScriptView->RunScript(pendingScript);
    pendingScript.clear();
    pendingScriptView = nullptr;
}

} // namespace mgx
