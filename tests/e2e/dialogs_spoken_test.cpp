// The shell's own dialogs heard through Orca, beside the real program on a
// private session bus (screen_reader.h): each one said as it opens with a
// title that tells what it is about and with its text, each move inside it
// said at once by name and role, without the dialog again. The server is one
// of the test's own, whose start page asks with confirm() and prompt(). The
// session (X server, window manager) is the one screen_reader_test.cpp
// registers for this program.
#include "fake_server_shell.h"
#include "listening_orca.h"
#include "session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mgx::e2e {
namespace {

const Desktop& desktop()
{
    return Session::desktop();
}

// What a dialog says as it opens, and each move in it, comes within this
// time of the key, or the user hears the step before at every key.
constexpr Millis promptly = 1500ms;

// The start page: the ribbon's "Clients" asks a question, "Factures" a
// name; the answers come back to the server.
const char* const askingPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Accueil</title></head><body>"
    "<h1>Accueil</h1><script>\n"
    "function getPage(address) {\n"
    "  if (address == '/customers') fetch('/answer?confirm=' + confirm('Supprimer la facture 12 ?'));\n"
    "  else if (address == '/invoices') fetch('/answer?prompt=' + prompt('Nom du client ?', 'Dupont'));\n"
    "}\n"
    "function hideBanner() {}\n"
    "</script></body></html>";

// The buttons of smallInterfaceDescription()'s one panel.
constexpr int ribbonRow = 55;
constexpr int customersButton = 31;
constexpr int invoicesButton = 87;

class DialogsSpoken : public ShellOnFakeServer {
protected:
    void SetUp() override
    {
        ShellOnFakeServer::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(orca.start(*install, "dialogs-spoken"));
        reader = orca.reader();
        environment = orca.shellEnvironment();
        startPage = askingPage;
    }

    void TearDown() override
    {
        ShellOnFakeServer::TearDown();
        orca.stop();
        reader = nullptr;
    }

    // The shell on the start page, its window holding the keyboard, Orca done
    // with what it says of it.
    void startListenedShell()
    {
        ASSERT_NO_FATAL_FAILURE(startShell());
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        reader->waitForSilence();
    }

    // Every text of `said` heard promptly after `mark`, none of `notSaid`
    // once Orca is quiet again. What was heard, for the test's output.
    std::string expectSpoken(const std::string& what, const ScreenReader::Mark& mark,
                             const std::vector<std::string>& said, const std::vector<std::string>& notSaid)
    {
        for (const std::string& expected : said) {
            const std::string text = inOrcasWords(expected);
            EXPECT_TRUE(reader->waitFor(text, mark, promptly))
                << what << ": \"" << text << "\" not said within " << promptly.count() << " ms; said:\n"
                << reader->describe(mark);
        }
        reader->waitForSilence();
        for (const std::string& text : notSaid)
            for (const ScreenReader::Phrase& phrase : reader->spokenSince(mark))
                EXPECT_EQ(phrase.text.find(text), std::string::npos)
                    << what << ": \"" << text << "\" said; said:\n"
                    << reader->describe(mark);
        const std::string heard = reader->describe(mark);
        std::cout << what << ":\n" << heard;
        return heard;
    }

    // A phrase as this Orca says it: from 48 on, a push button is a "button".
    std::string inOrcasWords(std::string phrase) const
    {
        const std::string role = "push button";
        const size_t at = phrase.find(role);
        if (reader->version() >= 48 && at != std::string::npos)
            phrase.replace(at, role.size(), "button");
        return phrase;
    }

    void step(const std::string& key, const std::vector<std::string>& said,
              const std::vector<std::string>& notSaid = {})
    {
        const ScreenReader::Mark mark = reader->mark();
        EXPECT_TRUE(desktop().key(key));
        expectSpoken(key, mark, said, notSaid);
    }

    ListeningOrca orca;
    ScreenReader* reader = nullptr;
};

// The language dialog, reached by keyboard through the ribbon: a dialog
// titled by its purpose, its question said as it opens (a text of the
// dialog, not the label of the list's frame, which Orca passes over), then
// each language and button as the keys reach it, without the dialog again.
TEST_F(DialogsSpoken, LanguageDialogSaysItsPurposeAndItsQuestion)
{
    ASSERT_NO_FATAL_FAILURE(startListenedShell());
    step("F6", {"Clients push button"});
    step("Right", {"Factures push button"});
    step("Right", {"Langue push button"});
    step("Return", {"Changement de langue dialog", "Veuillez choisir une langue puis redémarrer le logiciel", "Français"},
         {"frame"});
    const std::vector<std::string> dialogAgain = {"Changement de langue", "Veuillez choisir"};
    step("Down", {"Arabe", "3 of 3"}, dialogAgain);
    step("Tab", {"Annuler push button"}, dialogAgain);
    step("Tab", {"Valider push button"}, dialogAgain);
    step("Escape", {"Essai frame"});
    EXPECT_EQ(mgx->visibleWindows().size(), 1u) << mgx->describe();
}

// The page's confirm() and prompt() in the shell's dialogs: the question an
// alert named by the dialog's title (the application's name, not GTK's
// "Question"), said with its text; the prompt a dialog, its text as the
// field's label. Tab is said at once; the answers reach the page.
TEST_F(DialogsSpoken, PageQuestionsSayTheApplicationAndTheirText)
{
    ASSERT_NO_FATAL_FAILURE(startListenedShell());
    const struct {
        const char* what;
        int button;
        std::vector<std::string> opened;
        std::vector<std::string> notOpened;
        const char* tabbed;
        const char* answer;
    } cases[] = {
        {"confirm", customersButton, {"alert Essai", "Supprimer la facture 12 ?", "OK push button"},
         {"Question", "Information", "frame"}, "Annuler push button", "GET /answer?confirm=false"},
        {"prompt", invoicesButton, {"Essai dialog", "Nom du client ? text", "Dupont selected"}, {"frame"},
         "Annuler push button", "GET /answer?prompt=null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenReader::Mark mark = reader->mark();
        ASSERT_TRUE(desktop().clickIn(mgx->frame(), c.button, ribbonRow));
        const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
        ASSERT_TRUE(dialog) << mgx->describe();
        EXPECT_EQ(desktop().title(*dialog), "Essai");
        // Orca 48 often takes the prompt for the confirm dialog closed just
        // before it: it keeps the objects it found gone by their address,
        // which the new one's often reuses, and drops the events of such a
        // window. Its title then comes when Orca finds out, at its first Tab
        // ("Essai dialog Essai dialog", not the button Tab reached), or not
        // at all: only its field and text are asked of it.
        const bool orca48Prompt = reader->version() >= 48 && std::string(c.what) == "prompt";
        std::vector<std::string> opened = c.opened;
        if (orca48Prompt)
            opened.erase(opened.begin());
        expectSpoken(std::string(c.what) + " opened", mark, opened, c.notOpened);
        if (orca48Prompt)
            step("Tab", {});
        else
            step("Tab", {c.tabbed}, {"Essai"});
        step("Escape", {"Essai frame"});
        EXPECT_TRUE(server->waitForRequest(c.answer, 10000ms)) << mgx->describe();
    }
}

// A maintenance command's message: titled with the application's name and
// the command's, not the toolkit's "Information", said with its text; Enter
// closes it.
TEST_F(DialogsSpoken, MaintenanceMessageIsTitledByItsCommand)
{
    ASSERT_NO_FATAL_FAILURE(startListenedShell());
    const ScreenReader::Mark mark = reader->mark();
    ASSERT_TRUE(desktop().key("ctrl+l"));
    const std::optional<WindowId> message = mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
    ASSERT_TRUE(message) << mgx->describe();
    EXPECT_EQ(desktop().title(*message), "Essai : Vider le cache du serveur");
    // The whole screen: the message over the window, its title not cut short.
    desktop().screenshotRoot(Session::screenshotPath("message"));
    expectSpoken("ctrl+l", mark,
                 {"alert Essai : Vider le cache du serveur", "Le nettoyage du cache est terminé.", "push button"},
                 {"Information", "frame"});
    step("Return", {"Essai frame"});
    EXPECT_EQ(mgx->visibleWindows().size(), 1u) << mgx->describe();
}

// The leave-page question of a page with unsaved input, put by Ctrl+W: an
// alert named by the application, its question and its warning said as it
// opens; Escape stays.
TEST_F(DialogsSpoken, LeavePageQuestionSaysWhatIsAtStake)
{
    startPage =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Saisie</title></head><body>"
        "<input id=\"note\" autocomplete=\"off\"><script>\n"
        "var note = document.getElementById('note'), dirty = false;\n"
        "note.addEventListener('input', function () { dirty = true; fetch('/typed?' + note.value); });\n"
        "addEventListener('beforeunload', function (e) { if (dirty) { e.preventDefault(); e.returnValue = ''; } });\n"
        "addEventListener('load', function () { note.focus(); fetch('/ready'); });\n"
        "function hideBanner() {}\n"
        "</script></body></html>";
    ASSERT_NO_FATAL_FAILURE(startListenedShell());
    ASSERT_TRUE(server->waitForRequest("GET /ready", 30000ms)) << mgx->describe();
    const auto pageUp = std::chrono::steady_clock::now();
    // Real key presses: the engine asks only a page the user has worked in.
    ASSERT_TRUE(desktop().type("abc"));
    ASSERT_TRUE(server->waitForRequest("GET /typed?abc", 15000ms)) << mgx->describe();
    reader->waitForSilence();
    // The page's process waits for the answer and answers no screen reader
    // meanwhile. Orca 48 asks it of the field as the window loses the
    // keyboard, and its accessibility library gives up after 0.8 s, but
    // waits for a process registered less than 15 s before until those 15 s
    // are over (the question was then said only once answered). A user who
    // has worked in a page has had it open longer: so here too.
    if (reader->version() >= 48)
        std::this_thread::sleep_until(pageUp + 16000ms);
    const ScreenReader::Mark mark = reader->mark();
    ASSERT_TRUE(desktop().key("ctrl+w"));
    const std::optional<WindowId> question = mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
    ASSERT_TRUE(question) << mgx->describe();
    expectSpoken("ctrl+w", mark,
                 {"alert Essai", "Quitter cette page ?", "pourraient ne pas être enregistrées", "push button"},
                 {"Warning", "Avertissement", "frame"});
    step("Tab", {"Rester sur la page push button"}, {"alert"});
    step("Escape", {"Essai frame"});
    EXPECT_EQ(mgx->visibleWindows().size(), 1u) << mgx->describe();
}

// The server address asked at start-up when the stored one does not answer:
// a dialog titled by its purpose, its text said as the field's label, each
// Tab at once.
TEST_F(DialogsSpoken, ServerAddressDialogSaysWhatItAsks)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const int port = stopServer();
    profile->writeSettings(*install, "server=127.0.0.1:" + std::to_string(port) + "\nlocale=fr_FR\n");
    const ScreenReader::Mark mark = reader->mark();
    mgx = std::make_unique<MgxRun>(*install, *profile, std::vector<std::string>{}, std::vector<std::string>{},
                                   environment);
    const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({}, 60000ms);
    ASSERT_TRUE(dialog) << mgx->describe();
    ASSERT_EQ(desktop().title(*dialog), "Connexion au serveur") << mgx->describe();
    ASSERT_TRUE(desktop().focus(*dialog));
    // It opens once start-up has given up on the stored address: heard
    // then, not within a key's time of the start.
    for (const char* text : {"Connexion au serveur dialog", "Veuillez saisir l'adresse du serveur. text"})
        EXPECT_TRUE(reader->waitFor(text, mark, 30000ms)) << text << "; said:\n" << reader->describe(mark);
    reader->waitForSilence();
    for (const ScreenReader::Phrase& phrase : reader->spokenSince(mark))
        EXPECT_EQ(phrase.text.find("frame"), std::string::npos) << reader->describe(mark);
    const std::vector<std::string> dialogAgain = {"Connexion au serveur"};
    step("Tab", {"Annuler push button"}, dialogAgain);
    step("Tab", {"Valider push button"}, dialogAgain);
    step("Tab", {"Veuillez saisir l'adresse du serveur. text"}, dialogAgain);
    ASSERT_TRUE(desktop().key("Escape"));
    EXPECT_TRUE(mgx->waitExit(15000ms)) << mgx->describe();
}

} // namespace
} // namespace mgx::e2e
