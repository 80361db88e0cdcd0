// The command line: switch precedence, first run, positional parameters.
#include "command_line.h"
#include "globals.h"

#include <gtest/gtest.h>
#include <wx/cmdline.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// Parses args as the program would: the toolkit's standard switches first.
int parse(const std::vector<const char*>& args)
{
    // The parser takes the first entry for the program's name, so the arguments under test start
    // at the second.
    std::vector<char*> argv = {const_cast<char*>("mgx")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    wxCmdLineParser parser;
    parser.SetCmdLine(static_cast<int>(argv.size()), argv.data());
    parser.AddSwitch("h", "help", "help", wxCMD_LINE_OPTION_HELP);
    parser.AddSwitch("", "verbose", "verbose");
    mgx::declareCommandLine(parser);
    // Both globals outlive a parse. Resetting them keeps one case from leaking into the next, and
    // makes "c" the expected letter when no switch is given.
    mgx::moduleLetter = "c";
    mgx::firstRun = false;
    // false keeps the parser from showing the usage. The result is 0 for a good line, -1 when help
    // was asked for and positive for a syntax error; only a good line is evaluated, otherwise the
    // globals keep the values just set.
    const int result = parser.Parse(false);
    if (result == 0)
        mgx::evaluateCommandLine(parser);
    return result;
}

// What decides is a rank among the switches, not their place on the line: "-d" gives way both in
// "-d -r -p", which yields "p", and in "-r -d", which yields "r".
TEST(CommandLine, ModuleSwitchPrecedence)
{
    struct Case {
        std::vector<const char*> args;
        const char* module;
    } cases[] = {
        {{}, "c"},
        {{"-o"}, "c"},
        {{"-t"}, "t"},
        {{"--tresorerie"}, "t"},
        {{"-d", "-a"}, "a"},
        {{"-d", "-r", "-p"}, "p"},
        {{"-i", "-t"}, "t"},
        {{"-d", "-c"}, "c"},
        {{"-r", "-d"}, "r"},
        {{"-d"}, "d"},
        {{"-o", "-i"}, "i"},
        {{"--default", "--rh"}, "r"},
    };
    for (const Case& c : cases) {
        // A line that fails to parse leaves the letter at "c", so comparing it would say nothing;
        // the test stops here instead.
        ASSERT_EQ(parse(c.args), 0);
        wxString joined;
        for (const char* a : c.args)
            joined << a << ' ';
        EXPECT_EQ(mgx::moduleLetter, c.module) << joined;
        EXPECT_FALSE(mgx::firstRun);
    }
}

// The first-run switch leaves the module letter as it was and combines with a module switch. The
// second parse starts from false again, so its result does not come from the first.
TEST(CommandLine, FirstRun)
{
    ASSERT_EQ(parse({"-f"}), 0);
    EXPECT_TRUE(mgx::firstRun);
    EXPECT_EQ(mgx::moduleLetter, "c");
    ASSERT_EQ(parse({"--firstrun", "-t"}), 0);
    EXPECT_TRUE(mgx::firstRun);
    EXPECT_EQ(mgx::moduleLetter, "t");
}

// Eight positional parameters are the limit and the ninth is an error. An unknown switch is an
// error too, while "-h" gives the separate result -1.
TEST(CommandLine, PositionalParameters)
{
    EXPECT_EQ(parse({"1", "2", "3", "4", "5", "6", "7", "8"}), 0);
    EXPECT_NE(parse({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), 0);
    EXPECT_NE(parse({"-x"}), 0);
    EXPECT_EQ(parse({"-h"}), -1);
}

TEST(CommandLine, UsageNamesEverySwitch)
{
    // No arguments are set and parse() is not used: the usage text comes from the declarations
    // alone.
    wxCmdLineParser parser;
    mgx::declareCommandLine(parser);
    const wxString usage = parser.GetUsageString();
    for (const char* name : {"collaboration", "administration", "commercial", "tresorerie", "inventaire",
                             "comptabilite", "rh", "firstrun", "default"})
        EXPECT_NE(usage.Find(name), wxNOT_FOUND) << name;
    // Decoding the name explicitly as UTF-8 keeps the comparison independent of the locale's
    // encoding.
    EXPECT_NE(usage.Find(wxString::FromUTF8("Réunion")), wxNOT_FOUND);
}

// Which runs "mgx" answers itself and which go to the shell: the program's
// own arguments (before the toolkit) and the toolkit's agree.
TEST(CommandLine, QuickAnswers)
{
    using mgx::QuickAnswer;
    // Help wins over version even when it comes second, and an unknown "-x" does not hide a later
    // "--version". Nothing after "--" counts, and neither longer, shortened nor bundled forms
    // match: "--helps", "--versio" and "-hc" all give None.
    const struct {
        std::vector<const char*> args;
        QuickAnswer answer;
    } cases[] = {
        {{}, QuickAnswer::None},
        {{"-c", "1"}, QuickAnswer::None},
        {{"--help"}, QuickAnswer::Usage},
        {{"-h"}, QuickAnswer::Usage},
        {{"--version"}, QuickAnswer::Version},
        {{"--version", "-h"}, QuickAnswer::Usage},
        {{"-x", "--version"}, QuickAnswer::Version},
        {{"--", "--help"}, QuickAnswer::None},
        {{"--helps"}, QuickAnswer::None},
        {{"--versio"}, QuickAnswer::None},
        {{"-hc"}, QuickAnswer::None},
    };
    for (const auto& c : cases) {
        std::vector<const char*> narrow = {"mgx"};
        narrow.insert(narrow.end(), c.args.begin(), c.args.end());
        std::vector<wxString> strings(narrow.begin(), narrow.end());
        // These pointers refer to the text held in strings, which is complete before the first is
        // taken and must not change while wide is in use.
        std::vector<const wxChar*> wide;
        for (const wxString& text : strings)
            wide.push_back(text.wc_str());
        const std::string context = std::accumulate(c.args.begin(), c.args.end(), std::string(),
                                                    [](std::string all, const char* a) { return all + " " + a; });
        // Both forms get the same arguments, program name included, and must give the same answer.
        EXPECT_EQ(mgx::quickAnswerOf(static_cast<int>(narrow.size()), narrow.data()), c.answer) << context;
        EXPECT_EQ(mgx::quickAnswer(static_cast<int>(wide.size()), wide.data()), c.answer) << context;
    }
}

} // namespace
