#include "logic_frame.h"

#include "command_dispatcher.h"
#include "command_table.h"
#include "description_reader.h"
#include "download_list.h"
#include "download_shelf.h"
#include "download_events.h"
#include "drawn_accessible.h"
#include "find_bar.h"
#include "find_events.h"
#include "focus_for_screen_readers.h"
#include "frame_keyboard.h"
#include "globals.h"
#include "page_command_event.h"
#include "page_news_event.h"
#include "screen_reader_news.h"
#include "page_find.h"
#include "returning_tabs.h"
#include "ribbon_hover.h"
#include "search_commands.h"
#include "session_end.h"
#include "tabs.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/msgdlg.h>
#include <wx/platinfo.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/versioninfo.h>
#include <wx/webview.h>
#include <wx/weakref.h>

namespace mgx {

// Searched top to bottom: the fixed menu ids come before the rows that
// dispatch any id.
wxBEGIN_EVENT_TABLE(LogicFrame, wxFrame)
    EVT_COMMAND(wxID_ANY, EVT_DOWNLOAD_COMPLETED, LogicFrame::onAfterDownload)
    EVT_COMMAND(wxID_ANY, EVT_PAGE_COMMAND, LogicFrame::onPageCommand)
    EVT_COMMAND(wxID_ANY, EVT_PAGE_NEWS, LogicFrame::onPageNews)
    EVT_CLOSE(LogicFrame::onClose)
    EVT_MENU(1000, LogicFrame::onQuit)
    EVT_MENU(1001, LogicFrame::onAbout)
    EVT_MENU(findNextId, LogicFrame::onFindAgain)
    EVT_MENU(findPreviousId, LogicFrame::onFindAgain)
    EVT_COMMAND(wxID_ANY, EVT_FIND_RESULT, LogicFrame::onFindResult)
    EVT_MENU(wxID_ANY, LogicFrame::onCommandEvent)
    EVT_BUTTON(wxID_ANY, LogicFrame::onCommandEvent)
    EVT_RIBBONBUTTONBAR_CLICKED(wxID_ANY, LogicFrame::onRibbonButtonClicked)
    EVT_RIBBONPANEL_EXTBUTTON_ACTIVATED(wxID_ANY, LogicFrame::onPanelExtButton)
    EVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED(wxID_ANY, LogicFrame::onRibbonButtonDropDown)
    EVT_WEBVIEW_NEWWINDOW(wxID_ANY, LogicFrame::onNewWindow)
    EVT_WEBVIEW_TITLE_CHANGED(wxID_ANY, LogicFrame::onTitleChanged)
    EVT_WEBVIEW_LOADED(wxID_ANY, LogicFrame::onPageLoaded)
    EVT_WEBVIEW_ERROR(wxID_ANY, LogicFrame::onLoadError)
    EVT_RIBBONBAR_HELP_CLICK(wxID_ANY, LogicFrame::onRibbonHelp)
    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, LogicFrame::onPageChanged)
    EVT_AUINOTEBOOK_PAGE_CLOSED(wxID_ANY, LogicFrame::onPageClosed)
wxEND_EVENT_TABLE()

LogicFrame::LogicFrame(wxWindow* parent, const wxString& title) : LogicFrame(parent, title, nullptr) {}

LogicFrame::LogicFrame(wxWindow* parent, const wxString& title, std::unique_ptr<DescriptionReading> firstReading)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
{
    // Arabic reads right to left; set before any child exists so that the
    // ribbon and the notebook are laid out the same way.
    if (currentLanguage.StartsWith("ar"))
        SetLayoutDirection(wxLayout_RightToLeft);

    // The ribbon and the tab strip are drawn windows: screen readers are
    // shown their controls (their accessibles are made after this).
    installDrawnAccessibility();

    SetSize(wxSize(1024, 630));

    commands_ = std::make_unique<CommandDispatcher>(static_cast<CommandTarget&>(*this));

    centrePane = wxAuiPaneInfo().CaptionVisible(false).Centre().MaximizeButton(true).CloseButton(false).Maximize();
    auiManager.SetManagedWindow(this);
    // The docking manager paints the whole client area itself: erasing it
    // first, on each of a page's redraws below, only cost the theme's lookups.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    auiManager.SetFlags(wxAUI_MGR_DEFAULT);

    contentPanel = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel");
    // Its children (the ribbon, the notebook, the bars) cover it whole and it
    // draws nothing itself: no erase, whose drawing context alone cost the
    // theme's lookups on each of a page's redraws.
    contentPanel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    auiManager.AddPane(contentPanel, centrePane);

    sizer = new wxBoxSizer(wxVERTICAL);
    contentPanel->SetSizer(sizer);

    colourDockArt();
    auiManager.Update();
    Centre(wxBOTH);
    Maximize();

    tabs_ = std::make_unique<Tabs>(contentPanel, static_cast<TabsHost&>(*this));
    sizer->Add(tabs_->notebook(), 1, wxEXPAND);
    ribbon_ = std::make_unique<Ribbon>(static_cast<RibbonHost&>(*this), contentPanel, sizer, commands_->commandMap());
    find_ = std::make_unique<PageFind>(contentPanel, sizer, *tabs_, [this] { keyboard_->focusPage(); });
    downloads_ = new DownloadShelf(contentPanel, sizer, userDownloads());
    search_ = std::make_unique<SearchCommands>(static_cast<wxWindow&>(*this), *commands_, *tabs_->notebook(),
                                               [this]() -> const std::vector<SearchEntry>& {
                                                   return ribbon_->searchEntries();
                                               });

    commands_->installKeys(*this);
    keyboard_ = std::make_unique<FrameKeyboard>(static_cast<KeyboardHost&>(*this));
    Bind(wxEVT_CHAR_HOOK, &FrameKeyboard::onCharHook, keyboard_.get());
    Bind(wxEVT_ACTIVATE, &FrameKeyboard::onActivate, keyboard_.get());
    reportKeyboardFocusToScreenReaders(tabs_->notebook());
    // Its bus connection is made on this thread: not on the way to the window.
    CallAfter([this] {
        sessionEnd_ = std::make_unique<SessionEnd>(*this,
                                                   [this](std::function<void()> stays) { askToClose(std::move(stays)); });
    });
    ribbon_->setupDefaultUI(std::move(firstReading));
}

LogicFrame::~LogicFrame()
{
    // The user closed the window: the next start opens as a first one.
    tabs_->returning().endNormally();
    // A session end that waited on the window is answered.
    sessionEnd_.reset();
    // A description still being read is dropped; the reader's thread ends first.
    ribbon_.reset();
    keyboard_.reset();
    auiManager.UnInit();
}

void LogicFrame::SetTitle(const wxString& WXUNUSED(title)) {}

void LogicFrame::colourDockArt()
{
    wxAuiDockArt* art = auiManager.GetArtProvider();
    art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, wxColour(200, 220, 255));
    art->SetColour(wxAUI_DOCKART_SASH_COLOUR, wxColour(221, 236, 239));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxColour(150, 200, 250));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, wxColour(200, 220, 255));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxColour(150, 200, 250));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, wxColour(200, 220, 255));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, wxColour(20, 50, 130));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, wxColour(20, 50, 130));
    art->SetColour(wxAUI_DOCKART_BORDER_COLOUR, wxColour(50, 150, 250));
    art->SetColour(wxAUI_DOCKART_GRIPPER_COLOUR, wxColour(150, 200, 250));
}

// --- What the commands act on -------------------------------------------------

wxWebView* LogicFrame::currentWebView() const
{
    return tabs_->currentWebView();
}

void LogicFrame::openPage(const wxString& address)
{
    tabs_->openPage(address);
}

void LogicFrame::openDialog(const wxString& address)
{
    tabs_->openDialog(address);
}

void LogicFrame::addServerTab()
{
    tabs_->addTab(wxString(), wxString(), true);
}

void LogicFrame::closeCurrentTab()
{
    tabs_->closeCurrentTab();
}

void LogicFrame::closeAllTabs()
{
    tabs_->closeAllTabs();
}

void LogicFrame::reopenClosedTab()
{
    tabs_->returning().reopenClosedTab();
}

void LogicFrame::selectTab(int step)
{
    tabs_->selectTab(step);
}

void LogicFrame::zoomPage(int direction)
{
    tabs_->zoomPage(direction);
}

void LogicFrame::showFindBar()
{
    find_->show();
}

wxTextCtrl* LogicFrame::focusedFindField() const
{
    FindBar* bar = find_->bar();
    if (find_->shown() && wxWindow::FindFocus() == bar->field())
        return bar->field();
    return nullptr;
}

void LogicFrame::showCommandSearch()
{
    search_->show();
}

void LogicFrame::moveKeyboardArea(int step)
{
    keyboard_->moveArea(step);
}

void LogicFrame::showKeyTips()
{
    keyboard_->showKeyTips();
}

// --- What the keyboard reaches ------------------------------------------------

wxAuiNotebook* LogicFrame::notebook() const
{
    return tabs_->notebook();
}

wxRibbonBar* LogicFrame::ribbonBar() const
{
    return ribbon_ ? ribbon_->bar() : nullptr;
}

wxWindow* LogicFrame::shownFindBar() const
{
    return find_->shown() ? find_->bar() : nullptr;
}

bool LogicFrame::runShortcut(int flags, int keyCode)
{
    return sendShortcut(*this, flags, keyCode);
}

// --- What the ribbon and the tabs tell ----------------------------------------

void LogicFrame::applicationRenamed(const wxString& name)
{
    wxFrame::SetTitle(name);
}

void LogicFrame::layOutRibbon()
{
    auiManager.Update();
    SendSizeEvent();
}

void LogicFrame::ribbonRebuilt()
{
    keyboard_->ribbonRebuilt();
}

void LogicFrame::tabAdded()
{
    keyboard_->focusPage();
    tabs_->returning().changed();
}

// The keyboard focus was in the web view of the closed tab: it goes to the
// page of the tab selected now. With no tab left it goes to the window around
// the notebook, where the shortcuts (Ctrl+N to open a tab again) still arrive.
void LogicFrame::tabsClosed()
{
    keyboard_->tabSelected();
    tabs_->returning().changed();
}

std::optional<bool> LogicFrame::ribbonPanelsShown() const
{
    if (wxRibbonBar* bar = ribbonBar())
        return bar->ArePanelsShown();
    return std::nullopt;
}

// --- Events ---------------------------------------------------------------------

void LogicFrame::onAfterDownload(wxCommandEvent& event)
{
    ribbon_->onAfterDownload(event.GetString());
}

void LogicFrame::onPageCommand(wxCommandEvent& event)
{
    commands_->runPageCommand(event.GetString());
}

// A tab that is not shown keeps its news: its title tells it when chosen.
void LogicFrame::onPageNews(wxCommandEvent& event)
{
    if (event.GetEventObject() && event.GetEventObject() == currentWebView())
        tellScreenReaders(this, event.GetString());
}

// The window's close button, Alt+F4, and the session's end when the desktop
// lets the program answer: a running download asks first, then each page is
// asked in turn, and the window goes once all have agreed. A close that
// cannot be refused asks nobody.
void LogicFrame::onClose(wxCloseEvent& event)
{
    if (!event.CanVeto()) {
        downloads_->mayClose(false);
        Destroy();
        return;
    }
    askToClose(nullptr);
    // Said no for now: the pages answer later, and the window goes then.
    if (!wxTheApp->IsScheduledForDestruction(this))
        event.Veto();
}

void LogicFrame::askToClose(std::function<void()> stays)
{
    if (!downloads_->mayClose(true)) {
        if (stays)
            stays();
        return;
    }
    tabs_->closeWindow([this] { Destroy(); }, std::move(stays));
}

void LogicFrame::onQuit(wxCommandEvent& WXUNUSED(event))
{
    Close();
}

void LogicFrame::onAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString message = wxGetLibraryVersionInfo().GetVersionString() + "-" +
                             wxPlatformInfo::Get().GetOperatingSystemIdName() + "-Unicode build";
    wxMessageBox(message, wxGetTranslation("Welcome to..."), wxOK | wxCENTRE, nullptr);
}

// Not skipped: a shortcut whose menu event is skipped counts as unhandled,
// and the toolkit then offers the same key press to every window up the
// chain, running the command once for each.
void LogicFrame::onCommandEvent(wxCommandEvent& event)
{
    commands_->dispatchCommand(event.GetId());
}

// A command that showed a modal dialog kept the pointer's leaving from the
// control: its hover is brought in line with the pointer afterwards. The
// control may have gone meanwhile (a new ribbon applied during the dialog).
void LogicFrame::dispatchFromRibbon(int id, wxWindow* control)
{
    wxWeakRef<wxWindow> source(control);
    commands_->dispatchCommand(id);
    if (source)
        refreshPointerHover(source);
}

void LogicFrame::onRibbonButtonClicked(wxRibbonButtonBarEvent& event)
{
    dispatchFromRibbon(event.GetId(), event.GetBar());
    event.Skip();
}

void LogicFrame::onPanelExtButton(wxRibbonPanelEvent& event)
{
    dispatchFromRibbon(event.GetId(), event.GetPanel());
    event.Skip();
}

// A drop-down button runs its own command; its children show no menu.
void LogicFrame::onRibbonButtonDropDown(wxRibbonButtonBarEvent& event)
{
    dispatchFromRibbon(event.GetId(), event.GetBar());
    event.Skip();
}

void LogicFrame::onNewWindow(wxWebViewEvent& event)
{
    tabs_->onNewWindow(event);
}

void LogicFrame::onTitleChanged(wxWebViewEvent& event)
{
    tabs_->onTitleChanged(event);
    tabs_->returning().changed();
}

void LogicFrame::onPageLoaded(wxWebViewEvent& event)
{
    find_->pageLoaded(event.GetEventObject());
    tabs_->onPageLoaded(event.GetEventObject());
    tabs_->returning().changed();
}

// Load errors are the page's business, not the frame's.
void LogicFrame::onLoadError(wxWebViewEvent& WXUNUSED(event)) {}

void LogicFrame::onRibbonHelp(wxRibbonBarEvent& event)
{
    event.Skip();
}

void LogicFrame::onPageChanged(wxAuiNotebookEvent& event)
{
    find_->selectionChanged(event.GetOldSelection());
    keyboard_->tabSelected();
    tabs_->returning().changed();
}

void LogicFrame::onPageClosed(wxAuiNotebookEvent& WXUNUSED(event))
{
    tabsClosed();
}

void LogicFrame::onFindAgain(wxCommandEvent& event)
{
    find_->findAgain(event.GetId() == findNextId);
}

void LogicFrame::onFindResult(wxCommandEvent& event)
{
    find_->showResult(event.GetEventObject(), event.GetInt());
}

} // namespace mgx
