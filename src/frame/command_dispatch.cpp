// What every control and shortcut of the main window does: commandMap turns
// a control id into a page address ("/..."), a dialog address ("#...") or
// one of the built-in commands below.
#include "logic_frame.h"

#include "command_table.h"
#include "process.h"
#include "commands_servers.h"
#include "webview_chromium3.h"

#include <wx/accel.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/platinfo.h>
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
    } else if (command == "HELP") {
        // Nothing: the web application has its own help.
    } else if (command == "PRINT") {
        if (view)
            view->Print();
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

void LogicFrame::onAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString message = wxGetLibraryVersionInfo().GetVersionString() + "-" +
                             wxPlatformInfo::Get().GetOperatingSystemIdName() + "-Unicode build";
    wxMessageBox(message, wxGetTranslation("Welcome to..."), wxOK | wxCENTRE, nullptr);
}

} // namespace mgx
