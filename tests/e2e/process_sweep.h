#pragma once
// Finding and ending the processes a test left behind, from /proc. The test
// process becomes the "subreaper" of everything it starts, so that programs
// whose parent ended (servers the shell started, the engine's helpers) stay
// its descendants and can be found and reaped.

#include "wait_until.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace mgx::e2e {

struct ProcessInfo {
    pid_t pid = 0;
    pid_t ppid = 0;
    pid_t pgid = 0;
    char state = '?';
    std::string cmdline; // arguments joined by spaces
    std::string cwd;
    std::string exe;
};

// Makes orphaned descendants children of this process (Linux).
void becomeSubreaper();

// Every living process (zombies left out; those that are our children are reaped).
std::vector<ProcessInfo> listProcesses();
bool isAlive(pid_t pid);

// A process belongs to a folder when its command line names something in it,
// or its working directory or program lies in it.
bool belongsTo(const ProcessInfo& process, const std::string& folder);
bool belongsTo(pid_t pid, const std::string& folder);

std::vector<pid_t> childrenOf(pid_t pid);
std::vector<pid_t> membersOfGroup(pid_t pgid);
// Children, their children and so on, parents before children.
std::vector<ProcessInfo> descendantsOf(pid_t pid);
std::vector<pid_t> descendantsOfThisProcess();
std::vector<pid_t> processesIn(const std::string& folder);

// SIGTERM to each, SIGKILL to those still there after `grace`.
void endProcesses(const std::vector<pid_t>& pids, Millis grace = 5000ms);

// Ends, in rounds, whatever still belongs to the folder.
void endEverythingIn(const std::string& folder, Millis grace = 5000ms);

} // namespace mgx::e2e
