/*
 * Describes the named commands in one table, with their label, control id, keys and action, and
 * derives the rest from it. The flat list of shortcuts is made once from the rows' keys, and key
 * lookups scan that list, so adding a key to a row is enough for it to be found. Actions reach the
 * window only through the CommandTarget they are given, and those on a page do nothing when there
 * is no suitable web view. A key can also be replayed as the menu event its accelerator would
 * send.
 */
#include "command_table.h"

#include "command_search.h"
#include "command_target.h"
#include "commands_maintenance.h"
#include "commands_servers.h"
#include "globals.h"
#include "language_dialog.h"
#include "private_folder.h"
#include "shell_log.h"
#include "process.h"
#include "translations.h"
#include "webview_chromium3.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/webview.h>
#include <wx/window.h>

namespace mgx {

namespace {

// The desktop's calculator, by absolute path: the first one installed.
wxString calculatorPath()
{
    // The order is the preference: with both kcalc and xcalc installed, kcalc is returned. An
    // empty text means that none was found, and startCalculator then does nothing.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const wxString path = wxString("/usr/bin/") + name;
        if (wxFileName::IsFileExecutable(path))
            return path;
    }
    return wxString();
}

void startCalculator(CommandTarget&)
{
    const wxString path = calculatorPath();
    if (!path.empty())
        launchProcess(path, wxString(), false);
}

// The running engine makes its cache folder again, with modes of its own:
// make it first, for the user's eyes only.
void keepEngineCachePrivate()
{
    if (engineStarted)
        makePrivateFolder(installDir + "/cache");
}

// Each tells what came of it in a message titled with the command's name.
void clicSetupBtn(CommandTarget&)
{
    // A local object whose lifetime covers the whole function, so it must be declared before the
    // command runs, and as a named variable: a temporary would be gone before the first message.
    MessagesAbout about(translate(L"Maintenance"));
    setupCommand();
    keepEngineCachePrivate();
}

void clicCleanCacheBtn(CommandTarget&)
{
    MessagesAbout about(translate(L"Vider le cache du serveur"));
    cleanCacheCommand();
}

void clicCleanClientCacheBtn(CommandTarget&)
{
    MessagesAbout about(translate(L"Vider le cache du poste"));
    cleanClientCacheCommand();
    // Called after the cleaning, so that a cache folder removed by it is made here again. Before
    // the command it would be of no use for that.
    keepEngineCachePrivate();
}

void startServers(CommandTarget&)
{
    MessagesAbout about(translate(L"Démarrer les serveurs"));
    startServersCommand();
}

void stopServers(CommandTarget&)
{
    MessagesAbout about(translate(L"Arrêter les serveurs"));
    stopServersCommand();
}

void cut(CommandTarget& target)
{
    // A find field that has the focus comes first, so Ctrl+X typed there acts on the search text
    // and not on the page behind it. Copy and paste choose in the same way.
    if (wxTextCtrl* field = target.focusedFindField())
        field->Cut();
    else if (wxWebView* view = target.currentWebView(); view && view->CanCut())
        view->Cut();
}

void copy(CommandTarget& target)
{
    if (wxTextCtrl* field = target.focusedFindField())
        field->Copy();
    else if (wxWebView* view = target.currentWebView(); view && view->CanCopy())
        view->Copy();
}

void paste(CommandTarget& target)
{
    if (wxTextCtrl* field = target.focusedFindField())
        field->Paste();
    else if (wxWebView* view = target.currentWebView(); view && view->CanPaste())
        view->Paste();
}

void print(CommandTarget& target)
{
    if (wxWebView* view = target.currentWebView())
        view->Print();
}

void printPdf(CommandTarget& target)
{
    // wxDynamicCast gives null both when there is no current view and when the view is of another
    // class, so one test covers both cases.
    if (auto* view = wxDynamicCast(target.currentWebView(), wxWebViewChromium))
        view->PrintToPdf();
}

// On the last printer with the last print's settings, for counters; the
// dialog when there has been no print yet.
void printDirect(CommandTarget& target)
{
    if (auto* view = wxDynamicCast(target.currentWebView(), wxWebViewChromium))
        view->PrintDirect();
}

void reload(CommandTarget& target)
{
    if (wxWebView* view = target.currentWebView())
        view->Reload();
}

void reloadWithoutCache(CommandTarget& target)
{
    if (wxWebView* view = target.currentWebView())
        view->Reload(wxWEBVIEW_RELOAD_NO_CACHE);
}

void back(CommandTarget& target)
{
    // Asked first whether there is a page to go back to, so Alt+Left at the start of the history
    // does nothing.
    if (wxWebView* view = target.currentWebView(); view && view->CanGoBack())
        view->GoBack();
}

void forward(CommandTarget& target)
{
    if (wxWebView* view = target.currentWebView(); view && view->CanGoForward())
        view->GoForward();
}

} // namespace

// Read top to bottom like the list of what the shell can do. The first ten
// rows are the shortcuts of old, in their order; a row without keys runs
// only from a ribbon button (or the command search).
const std::vector<NamedCommand>& namedCommands()
{
    // Each row with keys needs an id of its own other than 0: the dispatcher's map is filled by
    // id, so a second row with the same id would replace the first, and sendShortcut takes 0 for
    // "not found". Rows with id 0 have no keys and are reached by name. The ids 2119 and 2120 are
    // taken by the find keys. A key should stand in one row only, since lookups stop at the first
    // match.
    static const std::vector<NamedCommand> commands = {
        {"PRINT", "Imprimer", 2103, {{wxACCEL_CTRL, 'P'}}, print},
        {"COPY", "Copier", 2101, {{wxACCEL_CTRL, 'C'}}, copy},
        {"CUT", "Couper", 2100, {{wxACCEL_CTRL, 'X'}}, cut},
        {"PASTE", "Coller", 2102, {{wxACCEL_CTRL, 'V'}}, paste},
        // The web application has its own help.
        {"HELP", "Aide", wxID_HELP, {{wxACCEL_NORMAL, WXK_F1}}, [](CommandTarget&) {}},
        {"CLOSE_CURRENT_TAB", "Fermer l'onglet", 2105, {{wxACCEL_CTRL, 'W'}},
         [](CommandTarget& target) { target.closeCurrentTab(); }},
        {"CLOSE_ALL_TABS", "Fermer tous les onglets", 2106, {{wxACCEL_CTRL | wxACCEL_SHIFT, 'W'}},
         [](CommandTarget& target) { target.closeAllTabs(); }},
        {"ADD_TAB", "Nouvel onglet", 2104, {{wxACCEL_CTRL, 'N'}},
         [](CommandTarget& target) { target.addServerTab(); }},
        {"SETUP", "Maintenance", 2107, {{wxACCEL_CTRL, 'M'}}, clicSetupBtn},
        {"CLEAN_CACHE", "Vider le cache du serveur", 2108, {{wxACCEL_CTRL, 'L'}},
         clicCleanCacheBtn},
        // The keys of every browser.
        {"RELOAD", "Actualiser", 2109, {{wxACCEL_NORMAL, WXK_F5}, {wxACCEL_CTRL, 'R'}}, reload},
        {"RELOAD_NOCACHE", "Actualiser sans le cache", 2110,
         {{wxACCEL_CTRL, WXK_F5}, {wxACCEL_CTRL | wxACCEL_SHIFT, 'R'}}, reloadWithoutCache},
        {"BACK", "Page précédente", 2111, {{wxACCEL_ALT, WXK_LEFT}}, back},
        {"FORWARD", "Page suivante", 2112, {{wxACCEL_ALT, WXK_RIGHT}}, forward},
        {"FIND", "Rechercher dans la page", 2113, {{wxACCEL_CTRL, 'F'}},
         [](CommandTarget& target) { target.showFindBar(); }},
        // "+" is typed with Shift on most layouts, "=" is the same key unshifted;
        // with Ctrl the toolkit names such a key by its unshifted character.
        {"ZOOM_IN", "Zoom avant", 2114,
         {{wxACCEL_CTRL, '+'},
          {wxACCEL_CTRL | wxACCEL_SHIFT, '+'},
          {wxACCEL_CTRL, '='},
          {wxACCEL_CTRL | wxACCEL_SHIFT, '='},
          {wxACCEL_CTRL, WXK_NUMPAD_ADD}},
         [](CommandTarget& target) { target.zoomPage(1); }},
        {"ZOOM_OUT", "Zoom arrière", 2115, {{wxACCEL_CTRL, '-'}, {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT}},
         [](CommandTarget& target) { target.zoomPage(-1); }},
        {"ZOOM_RESET", "Taille normale", 2116, {{wxACCEL_CTRL, '0'}, {wxACCEL_CTRL, WXK_NUMPAD0}},
         [](CommandTarget& target) { target.zoomPage(0); }},
        {"NEXT_TAB", "Onglet suivant", 2117, {{wxACCEL_CTRL, WXK_TAB}, {wxACCEL_CTRL, WXK_PAGEDOWN}},
         [](CommandTarget& target) { target.selectTab(1); }},
        {"PREVIOUS_TAB", "Onglet précédent", 2118,
         {{wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB}, {wxACCEL_CTRL, WXK_PAGEUP}},
         [](CommandTarget& target) { target.selectTab(-1); }},
        // The last closed tab, with its history; again for the one before.
        {"REOPEN_TAB", "Rouvrir l'onglet fermé", 2127, {{wxACCEL_CTRL | wxACCEL_SHIFT, 'T'}},
         [](CommandTarget& target) { target.reopenClosedTab(); }},
        // Every command and tab by name, typed (search_commands.cpp).
        {searchCommandName, "Rechercher une commande", 2130, {{wxACCEL_CTRL, 'K'}},
         [](CommandTarget& target) { target.showCommandSearch(); }},
        // The keyboard's own: the page, the ribbon and the tab strip in turn,
        // and the ribbon's key tips.
        {"FOCUS_NEXT_AREA", "Zone suivante", 2121, {{wxACCEL_NORMAL, WXK_F6}},
         [](CommandTarget& target) { target.moveKeyboardArea(1); }},
        {"FOCUS_PREVIOUS_AREA", "Zone précédente", 2122, {{wxACCEL_SHIFT, WXK_F6}},
         [](CommandTarget& target) { target.moveKeyboardArea(-1); }},
        {"KEY_TIPS", "Touches d'accès du ruban", 2123, {{wxACCEL_NORMAL, WXK_F10}},
         [](CommandTarget& target) { target.showKeyTips(); }},
        // From the ribbon only.
        {"CALC", "Calculatrice", 0, {}, startCalculator},
        {"PRINT_PDF", "Imprimer en PDF", 0, {}, printPdf},
        {"PRINT_DIRECT", "Impression directe", 0, {}, printDirect},
        {"PAGE_SETUP", "Mise en page", 0, {}, [](CommandTarget& target) { wxWebViewChromium::PageSetup(&target.commandWindow()); }},
        {"CLEAN_CLIENT_CACHE", "Vider le cache du poste", 0, {},
         clicCleanClientCacheBtn},
        {"LANG", "Langue", 0, {}, [](CommandTarget& target) { showLanguageDialog(&target.commandWindow()); }},
        {"START_SERVER", "Démarrer les serveurs", 0, {}, startServers},
        {"STOP_SERVER", "Arrêter les serveurs", 0, {}, stopServers},
    };
    return commands;
}

const NamedCommand* namedCommand(const wxString& name)
{
    // The name must match exactly, including case. The pointer leads into the static table, so it
    // stays valid and the caller must not delete it; null stands for an unknown name, which
    // runCommand ignores.
    for (const NamedCommand& command : namedCommands())
        if (name == command.name)
            return &command;
    return nullptr;
}

wxString commandLabel(const NamedCommand& command)
{
    // The labels are UTF-8 bytes with accents, as in "Page précédente". Converting them explicitly
    // keeps them right whatever the locale, and the converted text is what the translation is
    // looked up by.
    return translate(wxString::FromUTF8(command.label));
}

const std::vector<Shortcut>& keyboardShortcuts()
{
    // The lambda runs once, on the first call, and the list is kept from then on. A row gives one
    // shortcut per key, all with the same id and name: ZOOM_IN gives five with id 2114, CALC gives
    // none. Row order is kept, and within a row the order of its keys.
    static const std::vector<Shortcut> shortcuts = [] {
        std::vector<Shortcut> all;
        for (const NamedCommand& command : namedCommands())
            for (const KeyStroke& key : command.keys)
                all.push_back({key.flags, key.keyCode, command.id, command.name});
        return all;
    }();
    return shortcuts;
}

const std::vector<FindKey>& findKeys()
{
    // Held apart from the named commands because the dispatcher installs these keys without
    // entering their ids in its command map.
    static const std::vector<FindKey> keys = {
        {wxACCEL_NORMAL, WXK_F3, findNextId},
        {wxACCEL_SHIFT, WXK_F3, findPreviousId},
    };
    return keys;
}

const char* shortcutCommand(int flags, int keyCode)
{
    // The modifiers must be equal, not merely included: F6 with no modifier finds FOCUS_NEXT_AREA,
    // while Shift+F6 finds FOCUS_PREVIOUS_AREA. The find keys are not searched, so F3 gives null
    // here although sendShortcut knows it.
    for (const Shortcut& shortcut : keyboardShortcuts())
        if (shortcut.flags == flags && shortcut.keyCode == keyCode)
            return shortcut.command;
    return nullptr;
}

bool sendShortcut(wxWindow& window, int flags, int keyCode)
{
    // Stays 0 as long as no table has the key, which works because no row with keys uses that id.
    int id = 0;
    for (const Shortcut& shortcut : keyboardShortcuts())
        if (shortcut.flags == flags && shortcut.keyCode == keyCode) {
            id = shortcut.id;
            break;
        }
    // The find keys are tried only when the shortcuts gave nothing, so a shortcut on the same key
    // would win.
    if (id == 0)
        for (const FindKey& find : findKeys())
            if (find.flags == flags && find.keyCode == keyCode) {
                id = find.id;
                break;
            }
    if (id == 0)
        return false;
    // The same event type an accelerator sends, so the window's menu handlers act as they would
    // for the real key. With Ctrl+T and Shift the id is 2127, with F3 it is 2119.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&window);
    // Handled before the call returns. The result is not passed on: true says that the key is a
    // known shortcut, not that a handler acted on it.
    window.GetEventHandler()->ProcessEvent(command);
    return true;
}

CommandKind commandKind(const wxString& command)
{
    // The empty text must be ruled out before its first character is read.
    if (command.empty())
        return CommandKind::Nothing;
    if (command[0] == '/')
        return CommandKind::Page;
    if (command[0] == '#')
        return CommandKind::Dialog;
    // Only the very first character counts: "/" alone is already a page, while " /a" with a
    // leading space is taken for a name, and namedCommand then finds no row for it.
    return CommandKind::Named;
}

} // namespace mgx
