#pragma once
// The tabs of the main window: a notebook whose every tab holds a web view
// showing a page of the server. Page and dialog addresses reach the web
// application through its own functions getPage and showDialog, and only in
// the server's own pages: a tab showing another site's page (one the
// descriptor lists) is left alone, and a new tab on the server's start page
// runs the command instead.

#include <wx/string.h>

#include <functional>
#include <memory>

class wxAuiNotebook;
class wxObject;
class wxWebView;
class wxWebViewEvent;
class wxWindow;

namespace mgx {

class ReturningTabs;
class TabClosing;
class TabsHost;

class Tabs {
public:
    // Makes the notebook, in parent; its place there is the caller's.
    Tabs(wxWindow* parent, TabsHost& host);
    ~Tabs();
    Tabs(const Tabs&) = delete;
    Tabs& operator=(const Tabs&) = delete;

    wxAuiNotebook* notebook() const { return notebook_; }
    // Closed tabs reopened, and the tabs kept for the next start.
    ReturningTabs& returning() { return *returning_; }

    // Opens a selected tab on address, relative to the server when
    // relativeToServer; an empty title shows appName.
    void addTab(const wxString& address, const wxString& title, bool relativeToServer);
    void openPage(const wxString& address);   // "/..." in the current tab
    void openDialog(const wxString& address); // "#..." in the current tab
    // Opens a tab on the server's start page and runs script there once it
    // has loaded: for a command whose tab shows no page of the server.
    void runInNewServerTab(const wxString& script);
    // Closing asks the pages first (tab_closing.h): a tab goes once its page
    // agrees, all tabs once every page has.
    void closeCurrentTab();
    void closeAllTabs();
    // close runs once every tab's page has agreed (at once without tabs);
    // stays when a page's user stays instead.
    void closeWindow(std::function<void()> close, std::function<void()> stays = nullptr);

    // The selected tab's web view; null without one.
    wxWebView* currentWebView() const;
    // The web view of the tab at index; null for none.
    wxWebView* webViewAt(int index) const;
    // Selects the tab step places after (before, when negative) the selected
    // one, in the order the tabs are shown, going round at either end.
    void selectTab(int step);
    // Zooms the current page one step in (direction > 0) or out; 0 resets.
    void zoomPage(int direction);

    // The views' events, as the window receives them.
    void onNewWindow(wxWebViewEvent& event);
    void onTitleChanged(wxWebViewEvent& event);
    void onPageLoaded(wxObject* view);

private:
    TabsHost& host_;
    wxAuiNotebook* notebook_ = nullptr;
    std::unique_ptr<ReturningTabs> returning_;
    std::unique_ptr<TabClosing> closing_;
};

} // namespace mgx
