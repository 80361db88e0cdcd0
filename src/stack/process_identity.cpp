/*
 * Answers questions about running processes from the kernel's process table. A pid's stat line is
 * read in one go and parsed into a ProcessStat; the start time lookup and the group scan both
 * build on that, and the identity check compares a fresh start time with the one given. Nothing is
 * cached, so an answer describes the moment of the read and may be outdated when the caller acts
 * on it. A line that cannot be opened, read or parsed counts as no living process.
 */
#include "process_identity.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace mgx {

namespace {

// A decimal number of at most 19 digits: no sign, nothing else.
std::optional<unsigned long long> number(std::string_view text)
{
    // The largest value of 19 digits, 9999999999999999999, is still below 2^64, so the loop below
    // cannot overflow.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    unsigned long long value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

std::optional<ProcessStat> readStat(const char* pid)
{
    const std::string path = std::string("/proc/") + pid + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // The process may end between open and read, which makes the read fail. Going on only with n >
    // 0 also keeps line.back() below valid.
    if (n <= 0)
        return std::nullopt;
    std::string_view line(buffer, static_cast<size_t>(n));
    if (line.back() == '\n')
        line.remove_suffix(1);
    return parseProcessStat(line);
}

} // namespace

std::optional<ProcessStat> parseProcessStat(std::string_view line)
{
    // In "42 (a) b) S 1 42" the name is "a) b": the last ')' leaves " S 1 42", while the first
    // would leave " b) S 1 42" and shift each field.
    const size_t close = line.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(close + 1);
    ProcessStat stat;
    // Fields after the name: 3 state, 4 ppid, 5 pgrp, ... 22 starttime.
    for (int field = 3; field <= 22; ++field) {
        if (rest.empty() || rest.front() != ' ')
            return std::nullopt;
        rest.remove_prefix(1);
        // After the last field find gives npos; min turns that into the remaining length, so
        // remove_prefix stays in range.
        const size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view value = rest.substr(0, end);
        rest.remove_prefix(end);
        if (field == 3) {
            if (value.size() != 1)
                return std::nullopt;
            stat.state = value.front();
        } else if (field == 5) {
            const auto group = number(value);
            if (!group || *group > 0x7fffffffULL)
                return std::nullopt;
            stat.pgid = static_cast<pid_t>(*group);
        } else if (field == 22) {
            const auto ticks = number(value);
            if (!ticks)
                return std::nullopt;
            stat.startTime = *ticks;
            return stat;
        } else if (value.empty()) {
            // Other fields need only be present, not numeric: the terminal's group, for one, is -1
            // for a process without a terminal.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<unsigned long long> processStartTime(pid_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    const std::optional<ProcessStat> stat = readStat(std::to_string(pid).c_str());
    // A zombie keeps its pid and start time until it is reaped, so without ended() a dead child
    // would still pass for running.
    if (!stat || stat->ended())
        return std::nullopt;
    return stat->startTime;
}

bool isSameProcess(pid_t pid, unsigned long long startTime)
{
    const std::optional<unsigned long long> now = processStartTime(pid);
    return now && *now == startTime;
}

bool groupHasLivingMembers(pid_t pgid)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const std::optional<ProcessStat> stat = readStat(entry->d_name);
        // A process that ended since readdir has no stat and is passed over like one of another
        // group.
        if (stat && stat->pgid == pgid && !stat->ended()) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

} // namespace mgx
