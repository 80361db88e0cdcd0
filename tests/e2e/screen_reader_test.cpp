// The real program heard through Debian's screen reader: Orca runs beside
// it on a private session bus with its speech off, and what it would say
// (its debug log's phrases) is checked key by key, as a blind user hears it.
#include "demo_stack_fixture.h"
#include "listening_orca.h"
#include "session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// An answer to a key is heard within this time, or the user hears the step
// before at every key.
constexpr Millis promptly = 1500ms;

class Spoken : public ShellOnDemoStack {
protected:
    void SetUp() override
    {
        ShellOnDemoStack::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(orca.start(*install, "spoken"));
        reader = orca.reader();
        started = reader->mark();
        ASSERT_NO_FATAL_FAILURE(startShell(orca.shellEnvironment()));
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        reader->waitForSilence();
    }

    void TearDown() override
    {
        ShellOnDemoStack::TearDown();
        orca.stop();
        reader = nullptr;
    }

    // The key, and what Orca says to it: every text of `said` promptly, none
    // of `notSaid`. The phrases heard, for a failure message.
    std::string step(const std::string& key, const std::vector<std::string>& said,
                     const std::vector<std::string>& notSaid = {})
    {
        lastKey = reader->mark();
        const ScreenReader::Mark& mark = lastKey;
        EXPECT_TRUE(desktop().key(key));
        for (const std::string& text : said)
            EXPECT_TRUE(reader->waitFor(text, mark, promptly))
                << key << ": \"" << text << "\" not said within " << promptly.count() << " ms; said:\n"
                << reader->describe(mark) << nothingReceived(mark);
        reader->waitForSilence();
        for (const std::string& text : notSaid)
            for (const ScreenReader::Phrase& phrase : reader->spokenSince(mark))
                EXPECT_EQ(phrase.text.find(text), std::string::npos)
                    << key << ": \"" << text << "\" said again; said:\n"
                    << reader->describe(mark);
        return reader->describe(mark);
    }

    // When Orca received nothing at all since the mark, not even the key:
    // it or the shell was held up, and its log tells where.
    std::string nothingReceived(const ScreenReader::Mark& mark)
    {
        if (!reader->spokenSince(mark).empty() || !reader->eventsSince(mark).empty())
            return "";
        return "  (Orca received nothing, not even the key; its log: " + ListeningOrca::keptLog() + ")\n" + mgx->describe();
    }

    ListeningOrca orca;
    ScreenReader* reader = nullptr;
    ScreenReader::Mark started; // before the shell started
    ScreenReader::Mark lastKey; // before the last step's key
};

// Since the mark, the control `source` (OrcaWords::control) was
// reported focused, then as its window's active descendant.
testing::AssertionResult focusedThenActiveDescendant(const std::vector<ScreenReader::Event>& events,
                                                     const std::string& source)
{
    std::optional<size_t> focused, active;
    std::string all;
    for (size_t i = 0; i < events.size(); ++i) {
        const ScreenReader::Event& e = events[i];
        all += "  " + e.type + " " + e.source + " " + e.details + "\n";
        if (!focused && e.type == "object:state-changed:focused" && e.source == source && e.details.rfind("(1", 0) == 0)
            focused = i;
        if (!active && e.type == "object:active-descendant-changed" &&
            e.details.find(source + ")") != std::string::npos)
            active = i;
    }
    if (focused && active && *focused < *active)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << source << ": not focused then active descendant; received:\n" << all;
}

// What differs between the versions of Orca in what it says and logs.
struct OrcaWords {
    int version;

    bool before48() const { return version < 48; }
    // A push button's role.
    std::string buttonRole() const { return before48() ? "push button" : "button"; }
    // A ribbon button with its key tips' keys: one phrase in Orca 43
    // ("Clients push button Alt G C"), the keys a phrase of their own from 48
    // on ("Clients button.", "Alt G C").
    std::vector<std::string> button(const std::string& name, const std::string& keys) const
    {
        if (before48())
            return {name + " push button " + keys};
        return {name + " button", keys};
    }
    // The ribbon panel the arrow enters: Orca 43 names its button bar, 48
    // the panel around it (of the same name).
    std::string panelEntered(const std::string& name) const { return name + (before48() ? " tool bar" : " panel"); }
    // A push button as the log names an event's object: "[push button |
    // Clients]" in 43, "[button: 'Clients']" in 48, which also drops the
    // blanks before punctuation of its whole line.
    std::string control(const std::string& name) const
    {
        if (before48())
            return "[push button | " + name + "]";
        std::string logged = "[button: '" + name + "']";
        for (size_t at = logged.find(" :"); at != std::string::npos; at = logged.find(" :", at))
            logged.erase(at, 1);
        return logged;
    }
};

std::vector<std::string> operator+(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct Step {
    const char* key;
    std::vector<std::string> said;    // each promptly
    std::vector<std::string> notSaid; // none at all
};

// F6 and the arrows through the ribbon: each button by its name, role and
// key tips' keys at its key; the ribbon and the panel not again at each arrow
// within it, the next panel as the arrow enters it.
TEST_F(Spoken, RibbonWalkIsSpokenStepByStep)
{
    const std::vector<std::string> container = {"Ruban", "page tab list", "Gestion commerciale panel"};
    const std::vector<std::string> tiers = {"Ruban", "page tab list", "Gestion commerciale panel", "Tiers panel",
                                            "Tiers tool bar"};
    const OrcaWords orca{reader->version()};
    const struct {
        Step step;
        std::string control; // as Orca names the object reported
    } walk[] = {
        {{"F6", orca.button("Clients", "Alt G C"), {"Ruban"}}, orca.control("Clients")},
        {{"Right", orca.button("Nouveau client", "Alt G N"), tiers}, orca.control("Nouveau client")},
        {{"Right", orca.button("Plus d'options : Tiers", "Alt G T"), tiers}, orca.control("Plus d'options : Tiers")},
        {{"Right", std::vector<std::string>{orca.panelEntered("Ventes")} + orca.button("Factures", "Alt G F"), container},
         orca.control("Factures")},
        {{"Left", {"Tiers panel", "Plus d'options : Tiers " + orca.buttonRole()}, container},
         orca.control("Plus d'options : Tiers")},
    };
    // The window was said as it came.
    EXPECT_TRUE(reader->waitFor("MGX Démo frame", started, 30000ms)) << reader->describe(started);
    // Its first tab, opened before it shows, is no news.
    for (const ScreenReader::Phrase& phrase : reader->spokenSince(started))
        EXPECT_EQ(phrase.text.find("onglet"), std::string::npos) << reader->describe(started);
    for (const auto& [step, control] : walk) {
        std::cout << step.key << ":\n" << this->step(step.key, step.said, step.notSaid);
        EXPECT_TRUE(focusedThenActiveDescendant(reader->eventsSince(lastKey), control)) << step.key;
    }
}

// The tab strip: the tab holding the keyboard by its title and its place,
// also as tabs come and go.
TEST_F(Spoken, TabStripSaysTheTabAndItsPlace)
{
    const size_t mark = log->mark();
    ASSERT_TRUE(desktop().key("ctrl+n"));
    ASSERT_TRUE(startPageLoads(mark));
    reader->waitForSilence();
    const std::vector<std::string> strip = {"Onglets", "page tab list"};
    const OrcaWords orca{reader->version()};
    const Step walk[] = {
        {"F6", {orca.buttonRole()}, {}},
        {"F6", {"Accueil page tab", "2 of 2"}, {"Ruban"}},
        {"Left", {"Accueil page tab", "1 of 2"}, strip},
        {"Right", {"Accueil page tab", "2 of 2"}, strip},
        // Back to the page: the tab changed from there is said as news.
        {"F6", {}, {}},
        {"ctrl+Tab", {"Accueil, onglet 1 / 2"}, strip},
        {"ctrl+Next", {"Accueil, onglet 2 / 2"}, strip},
        {"ctrl+n", {"onglet 3 / 3"}, strip},
        {"ctrl+w", {"onglet 2 / 2"}, strip},
    };
    for (const Step& step : walk)
        std::cout << step.key << ":\n" << this->step(step.key, step.said, step.notSaid);
}

// The key tips are said as they are shown, with their letters, and as they
// are hidden.
TEST_F(Spoken, KeyTipsAreSaidShownAndHidden)
{
    const Step walk[] = {
        {"alt", {"Touches d'accès : G Gestion commerciale, E Édition, A Affichage, S Serveur"}, {}},
        {"g", {"Gestion commerciale : C Clients, N Nouveau client"}, {}},
        {"Escape", {"Touches d'accès : G Gestion commerciale"}, {}},
        {"Escape", {"Touches d'accès masquées"}, {}},
    };
    for (const Step& step : walk)
        std::cout << step.key << ":\n" << this->step(step.key, step.said, step.notSaid);
}

} // namespace
} // namespace mgx::e2e
