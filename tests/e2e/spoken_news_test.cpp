// What Debian's screen reader says of the real program, beside it on a
// private session bus: Orca with its speech turned off writes every phrase
// it would speak to its debug file ("SPEECH OUTPUT: '…'"), which the tests
// read. The shell's own news (the command search's count of matches, the
// find bar's count, a download's end) is said once.
#include "demo_layout.h"
#include "demo_stack_fixture.h"
#include "private_bus.h"
#include "session.h"

#include <atspi/atspi.h>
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

// Orca on the bus, silent, its phrases read from its debug file.
class ListeningOrca {
public:
    ListeningOrca(const std::string& scratch, const std::string& busAddress, const std::string& accessibilityAddress)
        : log_(scratch + "-orca.log")
    {
        std::remove(log_.c_str());
        // Orca writes its debug file in blocks; line by line, each phrase is
        // there as it is said. And it counts every other Orca of the user as
        // its own (refusing to start, or killing them when told to replace
        // them), though each listens on a bus of its own: it is told there
        // are none.
        const std::string launcher = scratch + "-orca-launch.py";
        std::ofstream(launcher) << "import builtins, sys\n"
                                   "plain = builtins.open\n"
                                   "def lines(name, mode='r', *rest, **named):\n"
                                   "    if name == sys.argv[-1] and 'w' in mode:\n"
                                   "        return plain(name, mode, 1)\n"
                                   "    return plain(name, mode, *rest, **named)\n"
                                   "builtins.open = lines\n"
                                   "sys.argv[0] = '/usr/bin/orca'\n"
                                   "code = {'__name__': 'orca_beside_the_test', '__file__': '/usr/bin/orca'}\n"
                                   "exec(compile(plain('/usr/bin/orca').read(), '/usr/bin/orca', 'exec'), code)\n"
                                   "code['otherOrcas'] = lambda: []\n"
                                   "sys.exit(code['main']())\n";
        SpawnOptions options;
        options.argv = {"/usr/bin/python3", launcher, "--disable", "speech", "--disable", "braille",
                        "--debug-file", log_};
        options.environment = {{"DBUS_SESSION_BUS_ADDRESS", busAddress},
                               {"AT_SPI_BUS_ADDRESS", accessibilityAddress},
                               {"HOME", scratch + "-orca-home"},
                               {"XDG_CONFIG_HOME", scratch + "-orca-home/config"}, {"NO_AT_BRIDGE", "1"}};
        options.outputFile = scratch + "-orca.out";
        process_ = std::make_unique<ChildProcess>(options);
    }

    // Orca has started once its log says it would speak.
    bool ready() const
    {
        return waitUntil([&] { return text().find("ORCA: ATSPI registry initialized") != std::string::npos ||
                                      text().find("SPEECH OUTPUT") != std::string::npos; },
                         30000ms, 250ms);
    }

    // Every phrase so far, in order.
    std::vector<std::string> phrases() const
    {
        std::vector<std::string> found;
        std::istringstream in(text());
        const std::string mark = "SPEECH OUTPUT: '";
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(mark);
            if (at == std::string::npos)
                continue;
            // The phrase, then its voice ("' {…}") or the line's end.
            std::string phrase = line.substr(at + mark.size());
            size_t end = phrase.rfind("' {");
            if (end == std::string::npos)
                end = phrase.rfind('\'');
            if (end != std::string::npos)
                phrase.erase(end);
            if (!phrase.empty())
                found.push_back(phrase);
        }
        return found;
    }

    size_t mark() const { return phrases().size(); }

    std::vector<std::string> since(size_t mark) const
    {
        std::vector<std::string> all = phrases();
        return mark < all.size() ? std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end())
                                 : std::vector<std::string>{};
    }

    // The phrases since mark that hold words.
    size_t countSince(size_t mark, const std::string& words) const
    {
        size_t count = 0;
        for (const std::string& phrase : since(mark))
            if (phrase.find(words) != std::string::npos)
                ++count;
        return count;
    }

    bool waitFor(const std::string& words, size_t mark, Millis limit = 10000ms) const
    {
        return waitUntil([&] { return countSince(mark, words) > 0; }, limit, 100ms);
    }

    void keepAs(const std::string& path) const { std::ofstream(path) << text(); }

    std::string heard(size_t mark) const { return testing::PrintToString(since(mark)); }

private:
    std::string text() const
    {
        std::ifstream in(log_);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::string log_;
    std::unique_ptr<ChildProcess> process_;
};

class SpokenNews : public ShellOnDemoStack {
protected:
    static void SetUpTestSuite()
    {
        ShellOnDemoStack::SetUpTestSuite();
        if (!install)
            return;
        bus = std::make_unique<PrivateBus>(install->scratch("spoken-bus"));
        if (bus->address().empty())
            return;
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
        setenv("AT_SPI_BUS_ADDRESS", bus->accessibilityAddress().c_str(), 1);
        atspiReady = atspi_init() >= 0;
    }

    static void TearDownTestSuite()
    {
        if (atspiReady)
            atspi_exit();
        atspiReady = false;
        bus.reset();
        ShellOnDemoStack::TearDownTestSuite();
    }

    void TearDown() override
    {
        // What was heard, for the one who reads the run.
        if (orca)
            for (const std::string& phrase : orca->phrases())
                std::cout << "  heard: " << phrase << "\n";
        if (orca && std::getenv("KEEP_ORCA_LOG"))
            orca->keepAs(std::getenv("KEEP_ORCA_LOG"));
        orca.reset();
        ShellOnDemoStack::TearDown();
    }

    // The shell on the bus, with Orca listening to it.
    void startHeardShell(const Environment& more = {})
    {
        ASSERT_TRUE(bus && !bus->address().empty()) << "no session bus";
        ASSERT_FALSE(bus->accessibilityAddress().empty()) << "no accessibility bus";
        ASSERT_TRUE(atspiReady);
        Environment environment = {{"NO_AT_BRIDGE", "0"},
                                   {"DBUS_SESSION_BUS_ADDRESS", bus->address()},
                                   {"AT_SPI_BUS_ADDRESS", bus->accessibilityAddress()}};
        environment.insert(more.begin(), more.end());
        orca = std::make_unique<ListeningOrca>(install->scratch("spoken"), bus->address(), bus->accessibilityAddress());
        ASSERT_TRUE(orca->ready()) << "Orca did not start";
        ASSERT_NO_FATAL_FAILURE(startShell(environment));
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        // Start-up is spoken; what follows is the test's.
        EXPECT_TRUE(orca->waitFor("frame", 0, 20000ms)) << orca->heard(0);
    }

    static std::unique_ptr<PrivateBus> bus;
    static bool atspiReady;
    std::unique_ptr<ListeningOrca> orca;
};

std::unique_ptr<PrivateBus> SpokenNews::bus;
bool SpokenNews::atspiReady = false;

// Ctrl+K: the field by its name; typing, then a pause: the count of matches
// and the row chosen, once; Down: the next row with its page and panel.
TEST_F(SpokenNews, CommandSearchTellsItsFieldCountAndRows)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    size_t mark = orca->mark();
    ASSERT_TRUE(desktop().key("ctrl+k"));
    ASSERT_TRUE(mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms));
    EXPECT_TRUE(orca->waitFor("Rechercher une commande text", mark)) << orca->heard(mark);

    mark = orca->mark();
    ASSERT_TRUE(desktop().type("factu"));
    EXPECT_TRUE(orca->waitFor("1 commande. Factures, Gestion commerciale, Ventes", mark)) << orca->heard(mark);
    // Said after the typing, not at each letter; and once.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(orca->countSince(mark, "commande"), 1u) << orca->heard(mark);

    mark = orca->mark();
    ASSERT_TRUE(desktop().key("ctrl+a"));
    ASSERT_TRUE(desktop().type("nouv"));
    EXPECT_TRUE(orca->waitFor("commandes. Nouveau client, Gestion commerciale, Tiers", mark)) << orca->heard(mark);
    mark = orca->mark();
    ASSERT_TRUE(desktop().key("Down"));
    EXPECT_TRUE(orca->waitFor("Nouvel onglet", mark, 5000ms)) << orca->heard(mark);
    ASSERT_TRUE(desktop().key("Escape"));
}

// Ctrl+F and a word: the count of matches is said once the typing stops,
// not at each letter; the same count again (Enter) is not said again.
TEST_F(SpokenNews, FindBarTellsTheCountOnce)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    ASSERT_TRUE(desktop().key("ctrl+f"));
    size_t mark = orca->mark();
    ASSERT_TRUE(desktop().type("factures"));
    EXPECT_TRUE(orca->waitFor("notification", mark)) << orca->heard(mark);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(orca->countSince(mark, "notification"), 1u) << orca->heard(mark);
    EXPECT_EQ(orca->countSince(mark, "sultat"), 1u) << orca->heard(mark);
    mark = orca->mark();
    ASSERT_TRUE(desktop().key("Return"));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(orca->countSince(mark, "sultat"), 0u) << orca->heard(mark);
    ASSERT_TRUE(desktop().key("Escape"));
}

// The shell's own dialogs are spoken by their purpose: the language dialog
// by its title, its list with the language chosen.
TEST_F(SpokenNews, TheLanguageDialogIsNamedForWhatItDoes)
{
    ASSERT_NO_FATAL_FAILURE(startHeardShell());
    const size_t mark = orca->mark();
    click(layout::viewTab);
    clickRibbonButton(layout::language);
    ASSERT_TRUE(mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms)) << mgx->describe();
    EXPECT_TRUE(orca->waitFor("Changement de langue", mark)) << orca->heard(mark);
    EXPECT_TRUE(orca->waitFor("Français", mark)) << orca->heard(mark);
    ASSERT_TRUE(desktop().key("Escape"));
}

} // namespace
} // namespace mgx::e2e
