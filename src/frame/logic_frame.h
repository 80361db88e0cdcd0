#pragma once
// The main window: the ribbon built from the interface description above a
// notebook of web pages, with the find bar below them. The frame makes its
// parts and wires the toolkit's events to them; what each does is its own:
//   ribbon/    the ribbon and its descriptions      (Ribbon)
//   tabs/      the notebook and its tabs             (Tabs)
//   commands/  what a control or a key runs          (CommandDispatcher)
//              and the command search                (SearchCommands)
//   find/      the find bar at work                  (PageFind)
//   downloads/ the downloads bar below the page      (DownloadShelf)
//   keyboard/  the keyboard's areas and key tips     (FrameKeyboard)
//   session_end/ the desktop's log out and shut down (SessionEnd)
// The parts reach the frame through the small interfaces it implements
// (CommandTarget, KeyboardHost, RibbonHost, TabsHost), never through this
// header.

#include "command_target.h"
#include "keyboard_host.h"
#include "ribbon.h"
#include "tabs_host.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxAuiNotebookEvent;
class wxBoxSizer;
class wxRibbonBarEvent;
class wxRibbonButtonBarEvent;
class wxRibbonPanelEvent;
class wxWebViewEvent;

namespace mgx {

class CommandDispatcher;
class DownloadShelf;
struct DescriptionReading;
class FrameKeyboard;
class PageFind;
class SearchCommands;
class SessionEnd;
class Tabs;

class LogicFrame : public wxFrame,
                   private CommandTarget,
                   private KeyboardHost,
                   private RibbonHost,
                   private TabsHost {
public:
    LogicFrame(wxWindow* parent, const wxString& title);
    // firstReading: the description downloaded at start-up, read already
    // (DescriptionReader::readDocument); null reads interfaceText here.
    LogicFrame(wxWindow* parent, const wxString& title, std::unique_ptr<DescriptionReading> firstReading);
    ~LogicFrame() override;

    // The caption keeps the title given at construction.
    void SetTitle(const wxString& title) override;

    Ribbon& ribbon() { return *ribbon_; }
    Tabs& tabs() { return *tabs_; }
    CommandDispatcher& commands() { return *commands_; }
    SearchCommands& commandSearch() { return *search_; }
    PageFind& find() { return *find_; }
    // Where the keyboard is: the page, the ribbon or the tab strip.
    FrameKeyboard& keyboard() { return *keyboard_; }

    // The window around the ribbon, the notebook and the find bar.
    wxWindow* getContentPanel() const { return contentPanel; }
    wxAuiManager& getAuiManager() { return auiManager; }

private:
    void colourDockArt();

    // CommandTarget
    wxWindow& commandWindow() override { return *this; }
    wxWebView* currentWebView() const override;
    void openPage(const wxString& address) override;
    void openDialog(const wxString& address) override;
    void addServerTab() override;
    void closeCurrentTab() override;
    void closeAllTabs() override;
    void reopenClosedTab() override;
    void selectTab(int step) override;
    void zoomPage(int direction) override;
    void showFindBar() override;
    wxTextCtrl* focusedFindField() const override;
    void showCommandSearch() override;
    void moveKeyboardArea(int step) override;
    void showKeyTips() override;

    // KeyboardHost
    wxWindow& keyboardWindow() override { return *this; }
    wxWindow* pageHolder() const override { return contentPanel; }
    wxAuiNotebook* notebook() const override;
    wxRibbonBar* ribbonBar() const override;
    wxWindow* shownFindBar() const override;
    bool runShortcut(int flags, int keyCode) override;

    // RibbonHost
    wxWindow& ribbonWindow() override { return *this; }
    void applicationRenamed(const wxString& name) override;
    void layOutRibbon() override;
    void ribbonRebuilt() override;

    // TabsHost
    void tabAdded() override;
    void tabsClosed() override;
    std::optional<bool> ribbonPanelsShown() const override;

    // Runs a ribbon control's command, then its hover follows the pointer again.
    void dispatchFromRibbon(int id, wxWindow* control);

    void onAfterDownload(wxCommandEvent& event);
    void onPageCommand(wxCommandEvent& event);
    void onPageNews(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);
    // The close button's close: the downloads question, then each page;
    // stays runs when the user keeps the window.
    void askToClose(std::function<void()> stays);
    void onQuit(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);
    void onCommandEvent(wxCommandEvent& event);
    void onRibbonButtonClicked(wxRibbonButtonBarEvent& event);
    void onPanelExtButton(wxRibbonPanelEvent& event);
    void onRibbonButtonDropDown(wxRibbonButtonBarEvent& event);
    void onNewWindow(wxWebViewEvent& event);
    void onTitleChanged(wxWebViewEvent& event);
    void onPageLoaded(wxWebViewEvent& event);
    void onLoadError(wxWebViewEvent& event);
    void onRibbonHelp(wxRibbonBarEvent& event);
    void onPageChanged(wxAuiNotebookEvent& event);
    void onPageClosed(wxAuiNotebookEvent& event);
    void onFindAgain(wxCommandEvent& event);
    void onFindResult(wxCommandEvent& event);

    wxAuiManager auiManager;
    wxAuiPaneInfo centrePane;
    wxWindow* contentPanel = nullptr;
    wxBoxSizer* sizer = nullptr; // contentPanel's: ribbon at 0, then notebook, then find bar
    std::unique_ptr<CommandDispatcher> commands_;
    std::unique_ptr<Tabs> tabs_;
    std::unique_ptr<Ribbon> ribbon_;
    std::unique_ptr<PageFind> find_;
    std::unique_ptr<SearchCommands> search_;
    std::unique_ptr<FrameKeyboard> keyboard_;
    std::unique_ptr<SessionEnd> sessionEnd_;
    DownloadShelf* downloads_ = nullptr; // a child window

    wxDECLARE_EVENT_TABLE();
};

} // namespace mgx
