// Nothing typed is lost by closing: a form with unsaved input in the real
// program, closed with Ctrl+W, a middle click on its tab, Ctrl+Shift+W (close
// all tabs) and Alt+F4. The
// page's leave-page question comes in the shell's own dialog, titled with the
// application's name; Escape stays (the input is still there, and the form
// sends it), Enter leaves (the tabs, or the program, go). The keys are real
// key presses: the engine puts the question only to a page the user has
// worked in. The desktop's log out asks the same, through a stand-in portal
// on a session bus of the test's own.
#include "demo_layout.h"
#include "desktop_bus.h"
#include "fake_server_shell.h"
#include "session.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// A form of the application: it says on the server when it is ready and
// what has been typed, asks before its input is thrown away, and sends it
// to /save.
const char* const formPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Saisie</title></head>"
    "<body style=\"margin:0;background:#fff\">"
    "<form id=\"form\" action=\"/save\" method=\"get\">"
    "<input id=\"note\" name=\"note\" autocomplete=\"off\" style=\"width:600px;height:50px;font-size:30px\">"
    "</form><script>\n"
    "var note = document.getElementById('note'), dirty = false;\n"
    "note.addEventListener('input', function () { dirty = true; fetch('/typed?' + note.value); });\n"
    "document.getElementById('form').addEventListener('submit', function () { dirty = false; });\n"
    "addEventListener('beforeunload', function (e) { if (dirty) { e.preventDefault(); e.returnValue = ''; } });\n"
    "addEventListener('load', function () { note.focus(); fetch('/ready'); });\n"
    "</script></body></html>";

// Where the page, and so the form's field, begins in the window.
constexpr int formTop = 127;

// The application's name, as the interface description gives it.
const char* const applicationName = "Essai";

class Closing : public ShellOnFakeServer {
protected:
    void SetUp() override
    {
        ShellOnFakeServer::SetUp();
        startPage = formPage;
        routes = [](FakeWebServer& server) {
            // A form sent comes back as a new, empty form.
            FakeWebServer::Response again;
            again.body = formPage;
            for (const char* sent : {"/save?note=abcdef", "/save?note=q"})
                server.route(sent, again);
        };
    }

    size_t count(const std::string& request) const
    {
        const std::vector<std::string> requests = server->requests();
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), request));
    }

    // Waits until `readyPages` forms have loaded and the last one has the keyboard.
    bool formsReady(size_t readyPages) const
    {
        return waitUntil([&] { return count("GET /ready") >= readyPages; }, 30000ms);
    }

    // Types into the form that has the keyboard, and waits until it has all.
    bool typeInForm(const std::string& text, const std::string& whole)
    {
        return desktop().type(text) && server->waitForRequest("GET /typed?" + whole, 15000ms);
    }

    // The leave-page question: shown, titled with the application's name.
    void expectQuestion(const std::string& label)
    {
        const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
        ASSERT_TRUE(dialog) << "no question\n" << mgx->describe();
        question = *dialog;
        EXPECT_EQ(desktop().title(question), applicationName);
        // The whole screen: the question over the page, with its title bar.
        desktop().screenshotRoot(Session::screenshotPath(label));
    }

    // Answers it by keyboard: "Escape" stays, "Return" leaves.
    void answer(const std::string& key)
    {
        ASSERT_TRUE(desktop().focus(question));
        ASSERT_TRUE(desktop().key(key));
        ASSERT_TRUE(waitUntil([&] { return mgx->visibleWindows().size() == 1; }, 10000ms)) << mgx->describe();
    }

    // No tab left: the notebook's area is empty.
    bool noTab(const std::string& label) const
    {
        return screenShows(label, [](const ScreenImage& image) { return image.uniform(layout::tabContent, 4); });
    }

    WindowId question = 0;
};

TEST_F(Closing, CtrlWAndAMiddleClickKeepTheInputWhenTheUserStaysAndCloseWhenTheUserLeaves)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(formsReady(1)) << mgx->describe();
    ASSERT_TRUE(typeInForm("abc", "abc"));

    ASSERT_TRUE(desktop().key("ctrl+w"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("ctrl-w-question"));
    ASSERT_NO_FATAL_FAILURE(answer("Escape"));
    // A middle click on the tab asks the same.
    const std::optional<Geometry> window = desktop().geometry(mgx->frame());
    ASSERT_TRUE(window);
    const layout::Point tab = layout::firstTab(window->height);
    ASSERT_TRUE(runCommand({"xdotool", "mousemove", std::to_string(window->x + tab.x), std::to_string(window->y + tab.y),
                            "sleep", "0.15", "click", "2"},
                           {{"DISPLAY", desktop().display()}}, 30000ms)
                    .ok());
    ASSERT_NO_FATAL_FAILURE(expectQuestion("middle-click-question"));
    ASSERT_NO_FATAL_FAILURE(answer("Escape"));
    // The page is there with what was typed, and takes more (the click on
    // the tab took the keyboard there: a click in the field brings it back).
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), 300, formTop + 25));
    ASSERT_TRUE(desktop().key("End"));
    ASSERT_TRUE(typeInForm("def", "abcdef"));
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(server->waitForRequest("GET /save?note=abcdef")) << mgx->describe();

    // Sent, the form asks nothing: typed into again, it does.
    ASSERT_TRUE(formsReady(2));
    ASSERT_TRUE(typeInForm("q", "q"));
    ASSERT_TRUE(desktop().key("ctrl+w"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("ctrl-w-question-again"));
    ASSERT_NO_FATAL_FAILURE(answer("Return"));
    EXPECT_TRUE(noTab("ctrl-w-left")) << "the tab is still there: " << Session::screenshotPath("ctrl-w-left");
    EXPECT_TRUE(mgx->running());
}

// Two tabs, the first one with unsaved input, the second one selected: the
// first is shown with the question, and the keys then go on into its form.
TEST_F(Closing, AltF4AsksTheTabWithInputAndEndsOnlyWhenTheUserLeaves)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(formsReady(1)) << mgx->describe();
    ASSERT_TRUE(typeInForm("abc", "abc"));
    ASSERT_TRUE(desktop().key("ctrl+n"));
    ASSERT_TRUE(formsReady(2)) << mgx->describe();

    ASSERT_TRUE(desktop().key("alt+F4"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("alt-f4-question"));
    ASSERT_NO_FATAL_FAILURE(answer("Escape"));
    EXPECT_TRUE(mgx->running());
    ASSERT_TRUE(typeInForm("def", "abcdef"));
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(server->waitForRequest("GET /save?note=abcdef")) << mgx->describe();

    ASSERT_TRUE(formsReady(3));
    ASSERT_TRUE(typeInForm("q", "q"));
    ASSERT_TRUE(desktop().key("alt+F4"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("alt-f4-question-again"));
    ASSERT_TRUE(desktop().focus(question));
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(mgx->waitExit(30000ms)) << "the program did not end\n" << mgx->describe();
    ASSERT_TRUE(mgx->waitStatus());
    EXPECT_TRUE(WIFEXITED(*mgx->waitStatus()) && WEXITSTATUS(*mgx->waitStatus()) == 0);
    EXPECT_EQ(count("GET /save?note=q"), 0u);
}

// Close all tabs asks each one: the one with input stays with everything in
// it, and so does the other; leaving closes them all.
TEST_F(Closing, CloseAllTabsClosesNothingWhenTheUserStays)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(formsReady(1)) << mgx->describe();
    ASSERT_TRUE(typeInForm("abc", "abc"));
    ASSERT_TRUE(desktop().key("ctrl+n"));
    ASSERT_TRUE(formsReady(2)) << mgx->describe();

    ASSERT_TRUE(desktop().key("ctrl+shift+w"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("close-all-question"));
    ASSERT_NO_FATAL_FAILURE(answer("Escape"));
    ASSERT_TRUE(typeInForm("def", "abcdef"));
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(server->waitForRequest("GET /save?note=abcdef")) << mgx->describe();
    // The second tab is there too, its form empty.
    ASSERT_TRUE(formsReady(3));
    ASSERT_TRUE(desktop().key("ctrl+Next"));
    ASSERT_TRUE(typeInForm("q", "q"));
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(server->waitForRequest("GET /save?note=q")) << mgx->describe();

    ASSERT_TRUE(formsReady(4));
    ASSERT_TRUE(typeInForm("z", "z"));
    ASSERT_TRUE(desktop().key("ctrl+shift+w"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("close-all-question-again"));
    ASSERT_NO_FATAL_FAILURE(answer("Return"));
    EXPECT_TRUE(noTab("close-all-left")) << "a tab is still there: " << Session::screenshotPath("close-all-left");
}

// The desktop's log out where the program may answer: the portal says
// query-end, and the window closes as by its close button. The user stays:
// the window and the input are kept, the program holds the session up (a
// logout inhibitor, with its reason) and has answered the query; asked again,
// it still holds the same one. The user goes to the session manager's list
// and back to the window: the program lets go. Asked once more, the user
// leaves: the program ends normally, having let go and answered.
class SessionEnd : public Closing {
protected:
    void SetUp() override
    {
        Closing::SetUp();
        bus = std::make_unique<DesktopBus>();
        environment["DBUS_SESSION_BUS_ADDRESS"] = bus->address();
    }

    // The portal says query-end, the question shows, and the user stays.
    void queryEndAndStay(const std::string& label, size_t answers)
    {
        ASSERT_TRUE(bus->tellSessionState(2));
        ASSERT_NO_FATAL_FAILURE(expectQuestion(label));
        ASSERT_NO_FATAL_FAILURE(answer("Escape"));
        ASSERT_TRUE(waitUntil([&] { return bus->queryEndResponses().size() == answers; }, 10000ms))
            << "the query not answered";
        EXPECT_EQ(bus->queryEndResponses().back(), bus->monitors().front());
        EXPECT_TRUE(mgx->running());
    }

    std::unique_ptr<DesktopBus> bus;
};

// (A short name: the engine's bus socket lies under the test's folder, and a
// socket's path may not be longer than 107 bytes.)
TEST_F(SessionEnd, LogOutAsksThePages)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(formsReady(1)) << mgx->describe();
    ASSERT_TRUE(typeInForm("abc", "abc"));
    ASSERT_TRUE(waitUntil([&] { return bus->monitors().size() == 1; }, 15000ms)) << "no monitor of the session";

    ASSERT_NO_FATAL_FAILURE(queryEndAndStay("session-end-question", 1));
    const std::vector<DesktopBus::Inhibition> held = bus->inhibitions();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].flags, 1u);
    EXPECT_EQ(held[0].reason, "Des pages ouvertes demandent avant de fermer.");
    EXPECT_FALSE(held[0].released);
    // The input is there, and takes more.
    ASSERT_TRUE(typeInForm("def", "abcdef"));

    ASSERT_NO_FATAL_FAILURE(queryEndAndStay("session-end-question-again", 2));
    ASSERT_EQ(bus->inhibitions().size(), 1u) << "the inhibitor held was taken again";
    EXPECT_FALSE(bus->inhibitions()[0].released);

    // The session manager's window takes the focus; the user comes back.
    SpawnOptions list;
    list.argv = {"xmessage", "-title", "Fin de session", "Des programmes empechent la fin de session."};
    list.environment = {{"DISPLAY", desktop().display()}};
    ChildProcess manager(list);
    std::vector<WindowId> shown;
    ASSERT_TRUE(waitUntil([&] { return !(shown = desktop().visibleWindowsTitled("Fin de session")).empty(); },
                          10000ms))
        << desktop().tree();
    ASSERT_TRUE(desktop().focus(shown.front()));
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    EXPECT_TRUE(waitUntil([&] { return bus->inhibitions()[0].released; }, 10000ms)) << "the inhibitor still held";

    ASSERT_TRUE(bus->tellSessionState(2));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("session-end-question-last"));
    ASSERT_TRUE(desktop().focus(question));
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(mgx->waitExit(30000ms)) << "the program did not end\n" << mgx->describe();
    ASSERT_TRUE(mgx->waitStatus());
    EXPECT_TRUE(WIFEXITED(*mgx->waitStatus()) && WEXITSTATUS(*mgx->waitStatus()) == 0);
    EXPECT_EQ(bus->queryEndResponses().size(), 3u);
    const std::vector<DesktopBus::Inhibition> after = bus->inhibitions();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].flags, 1u);
    EXPECT_TRUE(after[1].released);
    EXPECT_EQ(count("GET /save?note=abcdef"), 0u);
}

// A desktop without the portal: nothing is said of it, and the window's
// close is as before.
TEST_F(SessionEnd, NoPortalSaysNothing)
{
    bus = std::make_unique<DesktopBus>(false);
    environment["DBUS_SESSION_BUS_ADDRESS"] = bus->address();
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_TRUE(formsReady(1)) << mgx->describe();
    ASSERT_TRUE(typeInForm("abc", "abc"));
    ASSERT_TRUE(desktop().key("alt+F4"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion("no-portal-question"));
    ASSERT_TRUE(desktop().focus(question));
    ASSERT_TRUE(desktop().key("Return"));
    ASSERT_TRUE(mgx->waitExit(30000ms)) << "the program did not end\n" << mgx->describe();
    ASSERT_TRUE(mgx->waitStatus());
    EXPECT_TRUE(WIFEXITED(*mgx->waitStatus()) && WEXITSTATUS(*mgx->waitStatus()) == 0);
    std::ifstream file(mgx->outputFile());
    const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The program's own warnings would be "(mgx:PID): ...".
    for (const char* word : {"portal", "Portal", "Inhibit", "(mgx:"})
        EXPECT_EQ(output.find(word), std::string::npos) << word << " in the output:\n" << output;
}

// The page's own alert, confirm and prompt, from a ribbon button (the page's
// getPage asks), in English: the shell's dialogs, titled with the
// application's name, their buttons in English (seen on the screenshots),
// Enter for OK and Escape for Cancel.
using PageQuestions = Closing;

TEST_F(PageQuestions, AreTitledWithTheApplicationsNameAndAnsweredByKeyboard)
{
    startPage = std::string(formPage) +
                "<script>\n"
                "function getPage(address) {\n"
                "  if (address == '/customers') fetch('/answer?prompt=' + prompt('Nom ?', 'Dupont'));\n"
                "  else if (address == '/invoices') fetch('/answer?confirm=' + confirm('Supprimer ?'));\n"
                "  else { alert('Enregistré'); fetch('/answer?alert'); }\n"
                "}\n"
                "function hideBanner() {}\n"
                "</script>";
    ASSERT_NO_FATAL_FAILURE(startShell("locale=en_US\n"));
    ASSERT_TRUE(formsReady(1)) << mgx->describe();
    const struct {
        const char* what;
        layout::Point button;
        const char* key;
        const char* answer;
    } cases[] = {
        {"prompt-ok", {31, 55}, "Return", "GET /answer?prompt=Dupont"},
        {"prompt-cancel", {31, 55}, "Escape", "GET /answer?prompt=null"},
        {"confirm-ok", {87, 55}, "Return", "GET /answer?confirm=true"},
        {"confirm-cancel", {87, 55}, "Escape", "GET /answer?confirm=false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(desktop().clickIn(mgx->frame(), c.button.x, c.button.y));
        ASSERT_NO_FATAL_FAILURE(expectQuestion(c.what));
        ASSERT_NO_FATAL_FAILURE(answer(c.key));
        EXPECT_TRUE(server->waitForRequest(c.answer, 10000ms)) << mgx->describe();
    }
}

} // namespace
} // namespace mgx::e2e
