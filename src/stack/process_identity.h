#pragma once
// Reading the process table (/proc): what tells a process apart from a later
// one that got the same id (its start time, in clock ticks after boot), and
// which processes still live in a process group.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace mgx {

struct ProcessStat {
    char state = '?';             // 'R', 'S', ...; 'Z' for a zombie
    pid_t pgid = 0;               // process group
    unsigned long long startTime = 0;

    bool ended() const { return state == 'Z' || state == 'X' || state == 'x'; }
};

// A line of /proc/<pid>/stat. The command name stands in parentheses and may
// hold any character, spaces and parentheses included: fields are counted
// after its last ')'.
std::optional<ProcessStat> parseProcessStat(std::string_view line);

// The start time of the living process pid; none when there is no such
// process, or only its zombie.
std::optional<unsigned long long> processStartTime(pid_t pid);

// True while pid names the process that started at startTime.
bool isSameProcess(pid_t pid, unsigned long long startTime);

// True while a process of the group pgid has not ended (zombies left out).
bool groupHasLivingMembers(pid_t pgid);

} // namespace mgx
