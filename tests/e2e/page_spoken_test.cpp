// The page heard through Debian's screen reader when the keyboard goes into
// it: Orca beside the real program on a private session bus, its speech off,
// what it would say read from its debug log. F6 back to the page and a change
// of tab say the page's title; the page of a server that cannot be reached
// says why once, and its count of seconds not at each second.
#include "fake_server_shell.h"
#include "listening_orca.h"
#include "session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace mgx::e2e {
namespace {

// The program's session (its X server) is registered once, by
// screen_reader_test.cpp, whose program this file is part of.

const Desktop& desktop()
{
    return Session::desktop();
}

// The page is heard this soon after the key, or the user waits in silence
// not knowing where the keyboard went.
constexpr Millis promptly = 1500ms;

std::string page(const std::string& title, const std::string& heading)
{
    return "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body style=\"background:#fff\"><h1>" + heading + "</h1><p>Un paragraphe du " + heading +
           ".</p></body></html>";
}

class PageSpoken : public ShellOnFakeServer {
protected:
    void SetUp() override
    {
        startPage = page("Accueil", "tableau de bord");
        ShellOnFakeServer::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(orca.start(*install, "page-spoken"));
        reader = orca.reader();
        environment = orca.shellEnvironment();
    }

    void TearDown() override
    {
        // The view holding the page was never said to be unavailable
        // ("grayed": no enabled state) at the test's keys.
        if (reader && mgx) {
            for (const ScreenReader::Phrase& phrase : reader->spokenSince(settled))
                EXPECT_EQ(phrase.text.find("grayed"), std::string::npos) << reader->describe(settled);
        }
        ShellOnFakeServer::TearDown();
        orca.stop();
        reader = nullptr;
    }

    // The shell with the keyboard in its window, once its start is said.
    void startHeardShell()
    {
        const ScreenReader::Mark started = reader->mark();
        ASSERT_NO_FATAL_FAILURE(startShell());
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        ASSERT_TRUE(reader->waitFor("frame", started, 30000ms)) << reader->describe(started) << mgx->describe();
        reader->waitForSilence();
        settled = reader->mark();
    }

    // The key, and every text of `said` heard promptly after it (when
    // `promptly` is set), in any of the phrases; the phrases for a message.
    std::string step(const std::string& key, const std::vector<std::string>& said)
    {
        const ScreenReader::Mark mark = reader->mark();
        EXPECT_TRUE(desktop().key(key));
        for (const std::string& text : said) {
            const std::optional<ScreenReader::Phrase> heard = reader->waitFor(text, mark, promptly);
            EXPECT_TRUE(heard) << key << ": \"" << text << "\" not said within " << promptly.count()
                               << " ms; said:\n"
                               << reader->describe(mark) << receivedSince(mark);
        }
        reader->waitForSilence();
        const std::string heard = reader->describe(mark);
        std::cout << key << ":\n" << heard;
        return heard;
    }

    std::string receivedSince(const ScreenReader::Mark& mark)
    {
        std::string all = "received:\n";
        for (const ScreenReader::Event& e : reader->eventsSince(mark))
            all += "  " + e.type + " " + e.source + " " + e.details + "\n";
        return all;
    }

    ListeningOrca orca;
    ScreenReader* reader = nullptr;
    ScreenReader::Mark settled; // once the shell's start was said
};

// F6 to the ribbon, Shift+F6 back: the page by its title, not a nameless
// widget ("grayed").
TEST_F(PageSpoken, BackToThePageSaysItsTitle)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    step("F6", {"Clients"});
    step("shift+F6", {"Accueil"});
    // Again, the same.
    step("F6", {"Clients"});
    step("shift+F6", {"Accueil"});
}

// A page whose field holds the keyboard: F6 to the ribbon, Shift+F6 back.
// The page is said by its title, and the page itself sees the field lose
// the keyboard and get it back once, as in any browser, and nothing more.
// The field is not said yet: WebKit tells readers of the page's focus only
// when it moves within the page, and Orca 43 takes a focus on the field it
// last had the caret in as nothing new; Orca 48 leaves the ribbon for the
// page's document at F6 already, and says nothing at Shift+F6.
TEST_F(PageSpoken, BackToAFocusedField)
{
    startPage = "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Accueil</title></head>"
                "<body style=\"background:#fff\"><h1>Recherche</h1>"
                "<label for=\"nom\">Nom du client</label> <input id=\"nom\" type=\"text\" autofocus>"
                "<script>var seen = 0;"
                "['focus', 'blur', 'focusin', 'focusout'].forEach(function (type) {"
                "  document.addEventListener(type, function (e) {"
                "    if (e.target.id === 'nom') fetch('/seen?' + (++seen) + '-' + type);"
                "  }, true);"
                "});</script></body></html>";
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    // The page's events, in the order it saw them (its requests may come
    // in any order).
    const auto seen = [&] {
        std::map<int, std::string> events;
        for (const std::string& request : server->requests())
            if (request.rfind("GET /seen?", 0) == 0)
                events[std::atoi(request.c_str() + 10)] = request.substr(10);
        std::vector<std::string> inOrder;
        for (const auto& [number, event] : events)
            inOrder.push_back(event);
        return inOrder;
    };
    // The field has had the keyboard since the page came.
    ASSERT_TRUE(server->waitForRequest("GET /seen?2-focusin", 10000ms)) << testing::PrintToString(seen());
    const bool orca48 = reader->version() >= 48;
    const std::string left = step("F6", {"Clients"});
    if (orca48 && left.find("document web") != std::string::npos)
        std::cout << "Orca " << reader->version() << " goes back to the page's document at F6 (known)\n";
    ASSERT_TRUE(server->waitForRequest("GET /seen?3-blur", 5000ms)) << testing::PrintToString(seen());
    const std::string back = step("shift+F6", orca48 ? std::vector<std::string>{} : std::vector<std::string>{"Accueil"});
    if (back.find("Nom du client") == std::string::npos)
        std::cout << "Orca " << reader->version() << " does not say the focused field (known)\n";
    else
        // Once it is said: after the title, with its role.
        EXPECT_LT(back.find("Accueil"), back.find("Nom du client")) << back;
    if (orca48 && back.find("Accueil") == std::string::npos)
        std::cout << "Orca " << reader->version() << " does not say the page's title here (known)\n";
    ASSERT_TRUE(server->waitForRequest("GET /seen?4-focus", 5000ms)) << testing::PrintToString(seen());
    // Whatever the page would see late.
    std::this_thread::sleep_for(1s);
    // As in a browser: the field loses the keyboard as the window does, and
    // gets it back with it, nothing more.
    const std::vector<std::string> expected = {"1-focus", "2-focusin", "3-blur", "4-focus"};
    EXPECT_EQ(seen(), expected);
}

// Ctrl+Tab between two pages: each one's title as its tab is chosen.
TEST_F(PageSpoken, AnotherTabSaysItsPagesTitle)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    FakeWebServer::Response second;
    second.body = page("Factures du mois", "factures");
    server->route("/", second);
    ASSERT_TRUE(desktop().key("ctrl+n"));
    ASSERT_TRUE(pageShows("second-tab", {255, 255, 255}));
    reader->waitForSilence();
    step("ctrl+Tab", {"Accueil"});
    step("ctrl+Tab", {"Factures du mois"});
}


// The server stopped, F5: the page that says so is heard with its title and
// its reason, once; its count of seconds before the next attempt changes
// every second and is not read out at each change.
TEST_F(PageSpoken, TheServerAwayPageSaysWhyOnce)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    ASSERT_TRUE(pageShows("start", {255, 255, 255}));
    stopServer();
    const ScreenReader::Mark mark = reader->mark();
    ASSERT_TRUE(desktop().key("F5"));
    const std::string reason = "Le serveur refuse la connexion";
    EXPECT_TRUE(reader->waitFor(reason, mark, 10000ms)) << reader->describe(mark) << receivedSince(mark);
    // The count runs for a few seconds more (the first attempt comes 2 s
    // after the failure, the next page counts 4).
    std::this_thread::sleep_for(6s);
    size_t reasons = 0, counts = 0;
    for (const ScreenReader::Phrase& phrase : reader->spokenSince(mark)) {
        reasons += phrase.text.find(reason) != std::string::npos;
        counts += phrase.text.find("Nouvel essai") != std::string::npos;
    }
    std::cout << reader->describe(mark);
    EXPECT_EQ(reasons, 1u) << reader->describe(mark);
    EXPECT_LE(counts, 1u) << reader->describe(mark);
}

} // namespace
} // namespace mgx::e2e
