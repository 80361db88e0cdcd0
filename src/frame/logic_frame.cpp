#include "logic_frame.h"

#include "command_table.h"
#include "commands_maintenance.h"
#include "description_reader.h"
#include "download_events.h"
#include "drawn_accessible.h"
#include "find_events.h"
#include "focus_for_screen_readers.h"
#include "frame_keyboard.h"
#include "page_command_event.h"
#include "globals.h"
#include "language_dialog.h"
#include "private_folder.h"
#include "ribbon_hover.h"
#include "shell_accessibility.h"
#include "ribbon_model.h"
#include "tab_art.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/log.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/webview.h>
#include <wx/weakref.h>

namespace mgx {

// Searched top to bottom: the fixed menu ids come before the rows that
// dispatch any id.
wxBEGIN_EVENT_TABLE(LogicFrame, wxFrame)
    EVT_COMMAND(wxID_ANY, EVT_DOWNLOAD_COMPLETED, LogicFrame::onAfterDownload)
    EVT_COMMAND(wxID_ANY, EVT_PAGE_COMMAND, LogicFrame::onPageCommand)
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

    currentInterface.clear();
    SetSize(wxSize(1024, 630));

    commandMap = std::make_unique<CommandMap>();

    centrePane = wxAuiPaneInfo().CaptionVisible(false).Centre().MaximizeButton(true).CloseButton(false).Maximize();
    auiManager.SetManagedWindow(this);
    auiManager.SetFlags(wxAUI_MGR_DEFAULT);

    contentPanel = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel");
    auiManager.AddPane(contentPanel, centrePane);

    sizer = new wxBoxSizer(wxVERTICAL);
    contentPanel->SetSizer(sizer);

    colourDockArt();
    auiManager.Update();
    Centre(wxBOTH);
    Maximize();

    notebook = new wxAuiNotebook(contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                     wxAUI_NB_TAB_EXTERNAL_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                     wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_BUTTON |
                                     wxAUI_NB_CLOSE_ON_ALL_TABS | wxAUI_NB_MIDDLE_CLICK_CLOSE | wxBORDER_NONE);
    notebook->SetArtProvider(new vtcAuiTabArt);
    exposeTabStripsAsTheyCome(notebook);
    sizer->Add(notebook, 1, wxEXPAND);

    installCommandTable();
    keyboard = std::make_unique<FrameKeyboard>(*this);
    Bind(wxEVT_CHAR_HOOK, &FrameKeyboard::onCharHook, keyboard.get());
    Bind(wxEVT_ACTIVATE, &FrameKeyboard::onActivate, keyboard.get());
    reportKeyboardFocusToScreenReaders(notebook);
    setupDefaultUI(std::move(firstReading));
}

LogicFrame::~LogicFrame()
{
    // A description still being read is dropped; the reader's thread ends first.
    reader.reset();
    keyboard.reset();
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

bool LogicFrame::setupDefaultUI(std::unique_ptr<DescriptionReading> firstReading)
{
    if (interfaceDocument.GetRoot() && firstReading && firstReading->outcome == DescriptionReading::Outcome::Read) {
        numberControls(firstReading->model, firstReading->controls);
        applyRibbon(std::move(firstReading->model));
        currentInterface = interfaceText;
        return true;
    }
    if (interfaceDocument.GetRoot())
        return setupUI(interfaceText);
    wxLogMessage("%s", "Fichier de configuration invalide.");
    return false;
}

void LogicFrame::onLanguage()
{
    showLanguageDialog(this);
}

namespace {

// The running engine makes its cache folder again, with modes of its own:
// make it first, for the user's eyes only.
void keepEngineCachePrivate()
{
    if (engineStarted)
        makePrivateFolder(installDir + "/cache");
}

} // namespace

void LogicFrame::clicSetupBtn()
{
    setupCommand();
    keepEngineCachePrivate();
}

void LogicFrame::clicCleanCacheBtn()
{
    cleanCacheCommand();
}

void LogicFrame::clicCleanClientCacheBtn()
{
    cleanClientCacheCommand();
    keepEngineCachePrivate();
}

void LogicFrame::onClose(wxCloseEvent& WXUNUSED(event))
{
    Destroy();
}

void LogicFrame::onQuit(wxCommandEvent& WXUNUSED(event))
{
    Destroy();
}

// Not skipped: a shortcut whose menu event is skipped counts as unhandled,
// and the toolkit then offers the same key press to every window up the
// chain, running the command once for each.
void LogicFrame::onCommandEvent(wxCommandEvent& event)
{
    dispatchCommand(event.GetId());
}

// A command that showed a modal dialog kept the pointer's leaving from the
// control: its hover is brought in line with the pointer afterwards. The
// control may have gone meanwhile (a new ribbon applied during the dialog).
void LogicFrame::dispatchFromRibbon(int id, wxWindow* control)
{
    wxWeakRef<wxWindow> source(control);
    dispatchCommand(id);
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

// Load errors are the page's business, not the frame's.
void LogicFrame::onLoadError(wxWebViewEvent& WXUNUSED(event)) {}

void LogicFrame::onRibbonHelp(wxRibbonBarEvent& event)
{
    event.Skip();
}

void LogicFrame::onPageChanged(wxAuiNotebookEvent& event)
{
    const int selection = event.GetSelection();
    SetTitle(selection >= 0 ? notebook->GetPageText(selection) : wxString());
    findFollowsSelection(event.GetOldSelection());
    keyboard->tabSelected();
}

void LogicFrame::onPageClosed(wxAuiNotebookEvent& WXUNUSED(event))
{
    keepShortcutsWorking();
    SetTitle(wxString());
}

} // namespace mgx
