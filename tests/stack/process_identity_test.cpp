// Reading the process table: start times that tell a process from a later one
// with the same id, and the living members of a process group.
#include "process.h"
#include "process_identity.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace mgx;

namespace {

// A line as the kernel writes it, with the fields after the name given.
std::string statLine(const std::string& name, const std::string& state, const std::string& group,
                     const std::string& start)
{
    // The parent id is always 1 and the group is field 5, so the filler below starts at field 6.
    std::string line = "4242 (" + name + ") " + state + " 1 " + group;
    // Each filler field holds its own number, which puts the start time at field 22. A parser that
    // is one field off reads 21 or the huge value after it, not the expected start.
    for (int field = 6; field <= 21; ++field)
        line += " " + std::to_string(field);
    return line + " " + start + " 18446744073709551615 0 0";
}

// For a line that must be refused, state, group and start are never compared, so those cases leave
// them 0.
struct StatCase {
    const char* name;
    std::string line;
    bool parsed;
    char state;
    pid_t group;
    unsigned long long start;
};

class ParseStatTest : public testing::TestWithParam<StatCase> {};

TEST_P(ParseStatTest, ReadsStateGroupAndStartTimeAfterTheName)
{
    const StatCase& c = GetParam();
    const std::optional<ProcessStat> stat = parseProcessStat(c.line);
    // Stops here on a mismatch, so the comparisons below only run for a line that was meant to
    // parse.
    ASSERT_EQ(stat.has_value(), c.parsed);
    if (!stat)
        return;
    EXPECT_EQ(stat->state, c.state);
    EXPECT_EQ(stat->pgid, c.group);
    EXPECT_EQ(stat->startTime, c.start);
}

// The refused lines each break one thing. CutShort ends after field 11, well before the start
// time; 25 nines overflow 64 bits, which hold at most 20 digits; DoubleBlank puts a second blank
// at index 8, right behind "4242 (x)".
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseStatTest,
    testing::Values(
        StatCase{"Plain", statLine("mariadbd", "S", "77", "123456"), true, 'S', 77, 123456},
        // A program may name itself anything: blanks and parentheses too.
        StatCase{"NameWithParentheses", statLine("a) R 1 2 (b", "S", "77", "99"), true, 'S', 77, 99},
        StatCase{"NameWithBlanks", statLine("php -S 0.0.0.0:800", "R", "5", "1"), true, 'R', 5, 1},
        StatCase{"Zombie", statLine("php", "Z", "5", "10"), true, 'Z', 5, 10},
        StatCase{"NoName", "4242 S 1 77", false, 0, 0, 0},
        StatCase{"CutShort", statLine("x", "S", "77", "123").substr(0, 30), false, 0, 0, 0},
        StatCase{"StartNotANumber", statLine("x", "S", "77", "12a"), false, 0, 0, 0},
        StatCase{"StartTooLong", statLine("x", "S", "77", std::string(25, '9')), false, 0, 0, 0},
        StatCase{"NegativeGroup", statLine("x", "S", "-1", "5"), false, 0, 0, 0},
        StatCase{"StateTooLong", statLine("x", "SS", "77", "5"), false, 0, 0, 0},
        StatCase{"DoubleBlank", statLine("x", "S", "77", "5").insert(8, " "), false, 0, 0, 0}),
    [](const testing::TestParamInfo<StatCase>& info) { return std::string(info.param.name); });

TEST(ProcessIdentity, TellsTheRunningProcessFromAnEndedOne)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A group of its own, so that the group checks see this child alone and not the test
        // program.
        setpgid(0, 0);
        pause();
        _exit(0);
    }
    std::optional<unsigned long long> start;
    // Stops at the first start time read and gives up after 100 tries.
    for (int i = 0; i < 100 && !start; ++i)
        start = processStartTime(child);
    ASSERT_TRUE(start);
    EXPECT_TRUE(isSameProcess(child, *start));
    // One tick more stands for a later process that was given the same id.
    EXPECT_FALSE(isSameProcess(child, *start + 1));
    EXPECT_TRUE(isSameProcess(getpid(), *processStartTime(getpid())));
    // The child changes its group itself, at a moment the parent can't know, so wait up to a
    // second for it.
    for (int i = 0; i < 100 && getpgid(child) != child; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(groupHasLivingMembers(child));

    // Ended but not yet reaped: a zombie is no longer the process.
    kill(child, SIGKILL);
    // The signal takes effect some time after kill returns, so poll for up to two seconds.
    for (int i = 0; i < 200 && processStartTime(child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(processStartTime(child));
    EXPECT_FALSE(isSameProcess(child, *start));
    EXPECT_FALSE(groupHasLivingMembers(child));
    // Until this call the zombie holds its id, so no other process could have answered the checks
    // above.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(processStartTime(child));
    EXPECT_FALSE(processStartTime(0));
    EXPECT_FALSE(processStartTime(-1));
}

} // namespace
