// What every control and shortcut of the main window does: commandMap turns
// a control id into a page address ("/..."), a dialog address ("#...") or
// one of the built-in commands below.
#include "logic_frame.h"

#include "command_table.h"
#include "find_bar.h"
#include "globals.h"
#include "load_failure_page.h"
#include "reconnection.h"
#include "process.h"
#include "commands_servers.h"
#include "webview_chromium3.h"

#include <wx/accel.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/platinfo.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/versioninfo.h>
#include <wx/webview.h>

#include <vector>

namespace mgx {

namespace {

// The desktop's calculator, by absolute path: the first one installed.
wxString calculatorPath()
{
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const wxString path = wxString("/usr/bin/") + name;
        if (wxFileName::IsFileExecutable(path))
            return path;
    }
    return wxString();
}

void startCalculator()
{
    const wxString path = calculatorPath();
    if (!path.empty())
        launchProcess(path, wxString(), false);
}

} // namespace

void LogicFrame::installCommandTable()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const Shortcut& shortcut : keyboardShortcuts()) {
        entries.emplace_back(shortcut.flags, shortcut.keyCode, shortcut.id);
        (*commandMap)[shortcut.id] = shortcut.command;
    }
    for (const FindKey& key : findKeys())
        entries.emplace_back(key.flags, key.keyCode, key.id);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void LogicFrame::dispatchCommand(int id)
{
    // Looked up, not indexed: ids of replaced descriptions would come back as empty entries.
    const auto entry = commandMap->find(id);
    const wxString command = entry == commandMap->end() ? wxString() : entry->second;
    switch (commandKind(command)) {
    case CommandKind::Nothing:
        return;
    case CommandKind::Page:
        openPage(command);
        return;
    case CommandKind::Dialog:
        openDialog(command);
        return;
    case CommandKind::Named:
        break;
    }

    // The clipboard keys typed in the find bar are the field's.
    if (findBar && findBar->IsShown() && wxWindow::FindFocus() == findBar->field()) {
        wxTextCtrl* field = findBar->field();
        if (command == "CUT")
            field->Cut();
        else if (command == "COPY")
            field->Copy();
        else if (command == "PASTE")
            field->Paste();
        if (command == "CUT" || command == "COPY" || command == "PASTE")
            return;
    }

    wxWindow* page = notebook->GetSelection() == wxNOT_FOUND ? nullptr : notebook->GetPage(notebook->GetSelection());
    auto* view = wxDynamicCast(page, wxWebView);

    if (command == "ADD_TAB")
        addTab(wxString(), wxString(), true);
    else if (command == "CALC")
        startCalculator();
    else if (command == "CLOSE_CURRENT_TAB")
        closeCurrentTab();
    else if (command == "CLOSE_ALL_TABS")
        closeAllTabs();
    else if (command == "CUT") {
        if (view && view->CanCut())
            view->Cut();
    } else if (command == "COPY") {
        if (view && view->CanCopy())
            view->Copy();
    } else if (command == "PASTE") {
        if (view && view->CanPaste())
            view->Paste();
    } else if (command == "RELOAD") {
        if (view)
            view->Reload();
    } else if (command == "RELOAD_NOCACHE") {
        if (view)
            view->Reload(wxWEBVIEW_RELOAD_NO_CACHE);
    } else if (command == "BACK") {
        if (view && view->CanGoBack())
            view->GoBack();
    } else if (command == "FORWARD") {
        if (view && view->CanGoForward())
            view->GoForward();
    } else if (command == "FIND") {
        showFindBar();
    } else if (command == "ZOOM_IN") {
        zoomPage(1);
    } else if (command == "ZOOM_OUT") {
        zoomPage(-1);
    } else if (command == "ZOOM_RESET") {
        zoomPage(0);
    } else if (command == "NEXT_TAB") {
        selectTab(1);
    } else if (command == "PREVIOUS_TAB") {
        selectTab(-1);
    } else if (command == "HELP") {
        // Nothing: the web application has its own help.
    } else if (command == "PRINT") {
        if (view)
            view->Print();
    } else if (command == "PRINT_DIRECT") {
        if (auto* chromium = wxDynamicCast(page, wxWebViewChromium))
            chromium->PrintDirect();
    } else if (command == "PAGE_SETUP") {
        wxWebViewChromium::PageSetup(this);
    } else if (command == "PRINT_PDF") {
        if (auto* chromium = wxDynamicCast(page, wxWebViewChromium))
            chromium->PrintToPdf();
    } else if (command == "SETUP")
        clicSetupBtn();
    else if (command == "CLEAN_CACHE")
        clicCleanCacheBtn();
    else if (command == "CLEAN_CLIENT_CACHE")
        clicCleanClientCacheBtn();
    else if (command == "LANG")
        onLanguage();
    else if (command == "START_SERVER")
        startServersCommand();
    else if (command == "STOP_SERVER")
        stopServersCommand();
}

// A button of the page a tab shows when its server cannot be reached. Only
// the commands such a page offers are run.
void LogicFrame::onPageCommand(wxCommandEvent& event)
{
    if (event.GetString() != startServersCommandName || !serverMode)
        return;
    startServersCommand();
    // The tabs waiting for the server need not wait for their next attempt.
    Reconnection::instance().retryAll();
}

void LogicFrame::onAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString message = wxGetLibraryVersionInfo().GetVersionString() + "-" +
                             wxPlatformInfo::Get().GetOperatingSystemIdName() + "-Unicode build";
    wxMessageBox(message, wxGetTranslation("Welcome to..."), wxOK | wxCENTRE, nullptr);
}

} // namespace mgx
