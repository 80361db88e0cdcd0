// What Debian's screen reader says of the real program, beside it on a
// private session bus: Orca without a speech server writes every phrase it
// would speak to its debug file ("SPEECH OUTPUT: '…'"), which the tests read
// (screen_reader.h). The shell's own news (the command search's count of matches, the
// find bar's count, a download's end) is said once.
#include "demo_layout.h"
#include "demo_stack_fixture.h"
#include "private_bus.h"
#include "screen_reader.h"
#include "session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

class SpokenNews : public ShellOnDemoStack {
protected:
    void TearDown() override
    {
        ShellOnDemoStack::TearDown();
        // What was heard, for the one who reads the run.
        // Orca's whole log beside the screenshots, for a person to read.
        if (reader) {
            std::cout << "heard:\n" << reader->describe(started);
            std::string kept = Session::screenshotPath("orca");
            kept.replace(kept.size() - 4, 4, ".log");
            std::ifstream in(reader->logPath(), std::ios::binary);
            std::ofstream(kept, std::ios::binary) << in.rdbuf();
        }
        reader.reset();
        bus.reset();
    }

    // The shell on a bus of the test's own, with Orca listening to it.
    void startHeardShell()
    {
        bus = std::make_unique<PrivateBus>(install->scratch("spoken-bus"));
        ASSERT_FALSE(bus->address().empty()) << "no session bus";
        ASSERT_FALSE(bus->accessibilityAddress().empty()) << "no accessibility bus";
        reader = std::make_unique<ScreenReader>(install->scratch("spoken"), bus->address());
        ASSERT_TRUE(reader->ready()) << "Orca did not start; its log: " << reader->logPath();
        started = reader->mark();
        Environment onTheBus = bus->environment();
        onTheBus["NO_AT_BRIDGE"] = "0";
        ASSERT_NO_FATAL_FAILURE(startShell(onTheBus));
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        // Start-up is spoken; what follows is the test's.
        EXPECT_TRUE(reader->waitFor("frame", started, 20000ms)) << reader->describe(started);
        reader->waitForSilence();
    }

    // The phrases since the mark that hold words.
    size_t countSince(const ScreenReader::Mark& mark, const std::string& words)
    {
        size_t count = 0;
        for (const ScreenReader::Phrase& phrase : reader->spokenSince(mark))
            if (phrase.text.find(words) != std::string::npos)
                ++count;
        return count;
    }

    bool heardWithin(const std::string& words, const ScreenReader::Mark& mark, Millis limit = 10000ms)
    {
        return reader->waitFor(words, mark, limit).has_value();
    }

    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<ScreenReader> reader;
    ScreenReader::Mark started; // before the shell started
};

// Ctrl+K: the field by its name; typing, then a pause: the count of matches
// and the row chosen, once; Down: the next row with its page and panel.
TEST_F(SpokenNews, CommandSearchTellsItsFieldCountAndRows)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    ScreenReader::Mark mark = reader->mark();
    ASSERT_TRUE(desktop().key("ctrl+k"));
    ASSERT_TRUE(mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms));
    EXPECT_TRUE(heardWithin("Rechercher une commande text", mark)) << reader->describe(mark);

    mark = reader->mark();
    ASSERT_TRUE(desktop().type("factu"));
    EXPECT_TRUE(heardWithin("1 commande. Factures, Gestion commerciale, Ventes", mark)) << reader->describe(mark);
    // Said after the typing, not at each letter; and once.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(countSince(mark, "commande"), 1u) << reader->describe(mark);

    mark = reader->mark();
    ASSERT_TRUE(desktop().key("ctrl+a"));
    ASSERT_TRUE(desktop().type("nouv"));
    EXPECT_TRUE(heardWithin("commandes. Nouveau client, Gestion commerciale, Tiers", mark)) << reader->describe(mark);
    mark = reader->mark();
    ASSERT_TRUE(desktop().key("Down"));
    EXPECT_TRUE(heardWithin("Nouvel onglet", mark, 5000ms)) << reader->describe(mark);
    ASSERT_TRUE(desktop().key("Escape"));
}

// Ctrl+F and a word: the count of matches is said once the typing stops,
// not at each letter; the same count again (Enter) is not said again.
TEST_F(SpokenNews, FindBarTellsTheCountOnce)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    ASSERT_TRUE(desktop().key("ctrl+f"));
    ScreenReader::Mark mark = reader->mark();
    ASSERT_TRUE(desktop().type("factures"));
    // Said as a notification: by its role in Orca 43 ("notification 3
    // résultats"), as the bare message from 48 on.
    const std::string news = reader->version() < 48 ? "notification" : "sultat";
    EXPECT_TRUE(heardWithin(news, mark)) << reader->describe(mark);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(countSince(mark, news), 1u) << reader->describe(mark);
    EXPECT_EQ(countSince(mark, "sultat"), 1u) << reader->describe(mark);
    mark = reader->mark();
    ASSERT_TRUE(desktop().key("Return"));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(countSince(mark, "sultat"), 0u) << reader->describe(mark);
    ASSERT_TRUE(desktop().key("Escape"));
}

// The shell's own dialogs are spoken by their purpose: the language dialog
// by its title, its list with the language chosen.
TEST_F(SpokenNews, TheLanguageDialogIsNamedForWhatItDoes)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    const ScreenReader::Mark mark = reader->mark();
    click(layout::viewTab);
    clickRibbonButton(layout::language);
    ASSERT_TRUE(mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms)) << mgx->describe();
    EXPECT_TRUE(heardWithin("Changement de langue", mark)) << reader->describe(mark);
    EXPECT_TRUE(heardWithin("Français", mark)) << reader->describe(mark);
    ASSERT_TRUE(desktop().key("Escape"));
}

} // namespace
} // namespace mgx::e2e
