#pragma once
// The main window: the ribbon built from the interface description above a
// notebook of web pages. Every command-like event ends in dispatchCommand
// with the control's id; commandMap says what that id runs.
//
// The frame's own construction and events are in logic_frame.cpp; reading
// and applying interface descriptions in ribbon_loader.cpp.

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/string.h>

#include "command_search.h"
#include "ribbon_commands.h"

#include <memory>
#include <unordered_map>
#include <vector>

class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxBoxSizer;
class wxRibbonBar;
class wxRibbonBarEvent;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxRibbonPage;
class wxRibbonPanelEvent;
class wxWebView;
class wxWebViewEvent;
class wxXmlNode;

namespace mgx {

class DescriptionReader;
struct DescriptionReading;
class FindBar;
class FrameKeyboard;
struct RibbonModel;

class LogicFrame : public wxFrame {
public:
    // Control id -> command name, page address ("/...") or dialog address ("#...").
    using CommandMap = std::unordered_map<int, wxString>;

    LogicFrame(wxWindow* parent, const wxString& title);
    // firstReading: the description downloaded at start-up, read already
    // (DescriptionReader::readDocument); null reads interfaceText here.
    LogicFrame(wxWindow* parent, const wxString& title, std::unique_ptr<DescriptionReading> firstReading);
    ~LogicFrame() override;

    // The caption keeps the title given at construction.
    void SetTitle(const wxString& title) override;

    // Applies the description downloaded at start-up, from firstReading when
    // it holds the reading of a ribbon.
    bool setupDefaultUI(std::unique_ptr<DescriptionReading> firstReading = nullptr);

    // Interface descriptions (ribbon_loader.cpp).
    bool setupUI(const wxString& text);
    bool setupUI(const wxXmlNode* root);
    bool loadUI(const wxXmlNode* ui);
    bool loadButton(const wxXmlNode* button, const wxString& panelLabel, const wxString& pageLabel,
                    wxRibbonButtonBar* bar);
    bool loadDropButton(const wxXmlNode* dropButton, const wxString& panelLabel, const wxString& pageLabel,
                        wxRibbonButtonBar* bar);
    void onAfterDownload(wxCommandEvent& event);
    // A button of a page the shell shows in place of another (command_dispatch.cpp).
    void onPageCommand(wxCommandEvent& event);

    // Runs what commandMap holds for id (command_dispatch.cpp).
    void dispatchCommand(int id);
    // Runs a command text: a page address, a dialog address or the name of a
    // row of the command table (command_table.h); an unknown name does nothing.
    void runCommand(const wxString& command);

    // Tabs (tabs.cpp). addTab opens a selected tab on address, relative to
    // the server when relativeToServer; an empty title shows appName.
    void addTab(const wxString& address, const wxString& title, bool relativeToServer);
    void openPage(const wxString& address);   // "/..." in the current tab
    void openDialog(const wxString& address); // "#..." in the current tab
    // Opens a tab on the server's start page and runs script there once it
    // has loaded: for a command whose tab shows no page of the server.
    void runInNewServerTab(const wxString& script);
    void closeCurrentTab();
    void closeAllTabs();
    // The selected tab's web view; null without one.
    wxWebView* currentWebView() const;
    // Selects the tab step places after (before, when negative) the selected
    // one, in the order the tabs are shown, going round at either end.
    void selectTab(int step);
    // Zooms the current page one step in (direction > 0) or out; 0 resets.
    void zoomPage(int direction);

    // The find bar (page_find.cpp): "FIND" shows it, Escape or its close button
    // hides it; null until first shown.
    void showFindBar();
    void closeFindBar();
    FindBar* getFindBar() const { return findBar; }

    // The command search (search_commands.cpp): Ctrl+K shows it over the
    // window; the entry picked runs once it has closed.
    void showCommandSearch();
    // What it offers: the ribbon's commands, the named commands, the tabs.
    std::vector<SearchEntry> commandSearchEntries() const;
    void runSearchEntry(const SearchEntry& entry);
    const RecentCommands& getRecentCommands() const { return recentCommands; }

    // The command "LANG".
    void onLanguage();

    // The maintenance commands "SETUP", "CLEAN_CACHE" and "CLEAN_CLIENT_CACHE".
    void clicSetupBtn();
    void clicCleanCacheBtn();
    void clicCleanClientCacheBtn();

    // Where the keyboard is: the page, the ribbon or the tab strip (frame_keyboard.h).
    FrameKeyboard& getKeyboard() { return *keyboard; }

    CommandMap& getCommandMap() { return *commandMap; }
    wxRibbonBar* getRibbon() const { return ribbon; }
    wxAuiNotebook* getNotebook() const { return notebook; }
    wxWindow* getContentPanel() const { return contentPanel; }
    wxAuiManager& getAuiManager() { return auiManager; }
    const wxString& getCurrentInterface() const { return currentInterface; }
    // Downloaded descriptions still being read, or read and not yet applied.
    bool readingDescriptions() const { return readingsPending > 0; }

private:
    void colourDockArt();
    void installCommandTable();
    void keepShortcutsWorking();
    // Reports a reading's messages and enters its commands.
    void applyReading(const RibbonModel& reading);
    // Rebuilds the ribbon from a reading whose ids are taken.
    bool applyRibbon(RibbonModel reading);
    // Applies a downloaded description read by the reader, in order.
    void applyDownload(DescriptionReading& reading);
    // Applies a downloaded description's reading as onAfterDownload always
    // has: nothing when it is the current text, else its ribbon or message.
    void applyDescription(DescriptionReading& reading);
    // Removes the pages of replaced descriptions (called at idle time).
    void deleteReplacedPages();

    // Runs a ribbon control's command, then its hover follows the pointer again.
    void dispatchFromRibbon(int id, wxWindow* control);

    void onClose(wxCloseEvent& event);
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
    // Runs the text search of the find bar in the current page.
    void findInPage(const wxString& text, bool forward);
    // An open find bar searches the newly selected page, not the old one.
    void findFollowsSelection(int oldSelection);
    // An open find bar searches a page of the selected tab again once loaded.
    void findAfterLoad(wxObject* loadedView);

    wxAuiManager auiManager;
    wxAuiPaneInfo centrePane;
    wxWindow* contentPanel = nullptr;
    wxAuiNotebook* notebook = nullptr;
    wxBoxSizer* sizer = nullptr; // contentPanel's: ribbon at 0, then notebook
    std::unique_ptr<CommandMap> commandMap;
    wxRibbonBar* ribbon = nullptr; // absent until the first loadUI
    std::vector<wxRibbonPage*> ribbonPages; // the current description's
    RibbonCommands ribbonCommands;
    std::vector<SearchEntry> ribbonSearch; // the current description's commands
    RecentCommands recentCommands;
    bool replacedPagesPending = false;
    wxString currentInterface;
    std::unique_ptr<DescriptionReader> reader; // made at the first download
    int readingsPending = 0;
    unsigned long readingsApplied = 0;
    FindBar* findBar = nullptr; // below the notebook once made
    std::unique_ptr<FrameKeyboard> keyboard;

    wxDECLARE_EVENT_TABLE();
};

} // namespace mgx
