// A line of /proc/<pid>/stat (parseProcessStat): the command name in
// parentheses may hold anything a program names itself, spaces and ")"
// included. The input is read as such a line; what parses reads the same
// again from a line written afresh from its fields. The input also makes a
// line of a real process's shape (its name, state, group and start time
// taken from the input), whose start time must read as the decimal written.
#include "process_identity.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool same(const mgx::ProcessStat& a, const mgx::ProcessStat& b)
{
    return a.state == b.state && a.pgid == b.pgid && a.startTime == b.startTime;
}

// Fields 3 to 22 of a stat line, after "pid (name)": state, ppid, pgrp, then
// sixteen fields up to the start time, then more fields as the kernel adds.
std::string line(const std::string& name, char state, unsigned long long pgid, const std::string& startTime,
                 const std::string& filler = "0", const std::string& tail = " 0 0")
{
    std::string text = "4711 (" + name + ") " + state + " 1 " + std::to_string(pgid);
    for (int field = 6; field <= 21; ++field)
        text += " " + filler;
    return text + " " + startTime + tail;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const auto stat = mgx::parseProcessStat(input)) {
        const auto again = mgx::parseProcessStat(line("x", stat->state, stat->pgid, std::to_string(stat->startTime)));
        check(again && same(*again, *stat), "a parsed line reads the same written afresh");
    }

    FuzzedDataProvider provider(data, size);
    const char states[] = "RSDZTtXxIKWP";
    const char state = states[provider.ConsumeIntegralInRange<size_t>(0, sizeof states - 2)];
    const auto pgid = provider.ConsumeIntegralInRange<unsigned long long>(0, 0x7fffffff);
    std::string digits = provider.ConsumeRandomLengthString(19);
    for (char& c : digits)
        c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
    if (digits.empty())
        digits = "0";
    const std::string filler = std::to_string(provider.ConsumeIntegral<long long>());
    const std::string tail = provider.ConsumeBool() ? std::string() : " 1 2 3";
    std::string name = provider.ConsumeRemainingBytesAsString(); // NUL never appears in a real name
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    const auto stat = mgx::parseProcessStat(line(name, state, pgid, digits, filler, tail));
    check(stat.has_value(), "a well-formed line parses");
    check(stat->state == state && static_cast<unsigned long long>(stat->pgid) == pgid, "state and group read back");
    check(stat->startTime == std::strtoull(digits.c_str(), nullptr, 10), "the start time is the decimal written");
    return 0;
}
