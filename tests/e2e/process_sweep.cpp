/*
 * Reads processes from /proc, picks them by parent, group or folder, and ends the picked ones with
 * signals. readProcess parses one process, listProcesses applies it to the numeric entries of
 * /proc, and the selecting functions filter that list. Nothing is kept between calls, so a pid may
 * already be gone when it is used. Listing and isAlive also reap zombie children of this process,
 * so they are more than plain queries.
 */
#include "process_sweep.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace mgx::e2e {

namespace {

// A file of /proc: read with read(2), since a process that ends meanwhile
// makes the read fail with ESRCH, which the C++ streams turn into an
// exception that nothing catches.
std::string readText(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The empty text has no ')' in it, so readProcess reports the process as gone.
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

std::string readLink(const std::string& path)
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the length comes from its result. A failed read
    // gives an empty string, which under() never matches.
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Only stat decides the result: cmdline, cwd and exe stay empty when they cannot be read.
bool readProcess(pid_t pid, ProcessInfo& info)
{
    const std::string base = "/proc/" + std::to_string(pid);
    const std::string stat = readText(base + "/stat");
    // "pid (comm) state ppid pgrp ...": comm may hold spaces and parentheses.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    // For "12 (a) b) S 1 12" the last ')' leaves " S 1 12": state S, parent 1, group 12.
    std::istringstream rest(stat.substr(close + 1));
    info.pid = pid;
    rest >> info.state >> info.ppid >> info.pgid;
    std::string cmdline = readText(base + "/cmdline");
    std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
    info.cmdline = cmdline;
    info.cwd = readLink(base + "/cwd");
    info.exe = readLink(base + "/exe");
    return true;
}

bool under(const std::string& path, const std::string& folder)
{
    // The added slash keeps "/tmp/ab" out of "/tmp/a" while "/tmp/a/b" is in. The folder must come
    // without a trailing slash.
    return !folder.empty() && (path == folder || path.rfind(folder + "/", 0) == 0);
}

void reapIfOurs(pid_t pid)
{
    int status = 0;
    // WNOHANG returns at once. The exit status is dropped, so a later wait for the same child
    // finds nothing.
    waitpid(pid, &status, WNOHANG);
}

} // namespace

void becomeSubreaper()
{
    // Only processes orphaned after this call are handed to this one, so it must precede the
    // programs to be tracked.
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

std::vector<ProcessInfo> listProcesses()
{
    std::vector<ProcessInfo> out;
    DIR* dir = opendir("/proc");
    if (!dir)
        return out;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Names such as "self" stop strtol before their end and are skipped.
        if (*end != '\0' || pid <= 0)
            continue;
        ProcessInfo info;
        // The process may have ended since readdir returned its entry.
        if (!readProcess(static_cast<pid_t>(pid), info))
            continue;
        if (info.state == 'Z' || info.state == 'X') {
            if (info.ppid == getpid())
                reapIfOurs(info.pid);
            continue;
        }
        out.push_back(info);
    }
    closedir(dir);
    return out;
}

bool isAlive(pid_t pid)
{
    ProcessInfo info;
    if (pid <= 0 || !readProcess(pid, info))
        return false;
    if (info.state == 'Z' || info.state == 'X') {
        if (info.ppid == getpid())
            reapIfOurs(pid);
        return false;
    }
    return true;
}

bool belongsTo(const ProcessInfo& process, const std::string& folder)
{
    // An empty folder would be found in every command line and so select every process. This
    // process is left out so that a sweep cannot end the test itself.
    if (folder.empty() || process.pid == getpid())
        return false;
    // The command line is searched as plain text, which also finds "--dir=/tmp/a"; the two paths
    // are compared by whole components.
    return process.cmdline.find(folder) != std::string::npos || under(process.cwd, folder) ||
           under(process.exe, folder);
}

bool belongsTo(pid_t pid, const std::string& folder)
{
    ProcessInfo info;
    return pid > 0 && readProcess(pid, info) && belongsTo(info, folder);
}

std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> out;
    for (const ProcessInfo& p : listProcesses())
        if (p.ppid == pid)
            out.push_back(p.pid);
    return out;
}

std::vector<pid_t> membersOfGroup(pid_t pgid)
{
    std::vector<pid_t> out;
    for (const ProcessInfo& p : listProcesses())
        if (p.pgid == pgid && p.pid != getpid())
            out.push_back(p.pid);
    return out;
}

std::vector<ProcessInfo> descendantsOf(pid_t pid)
{
    // One snapshot serves the whole walk, so all levels are seen at the same moment.
    const std::vector<ProcessInfo> all = listProcesses();
    std::vector<pid_t> parents{pid};
    std::vector<ProcessInfo> out;
    // The list grows while it is walked, hence the index: push_back may invalidate iterators. If
    // 10 has children 11 and 12, and 11 has 13, the result is 11, 12, 13, without 10.
    for (size_t i = 0; i < parents.size(); ++i)
        for (const ProcessInfo& p : all)
            if (p.ppid == parents[i]) {
                out.push_back(p);
                parents.push_back(p.pid);
            }
    return out;
}

std::vector<pid_t> descendantsOfThisProcess()
{
    std::vector<pid_t> out;
    for (const ProcessInfo& p : descendantsOf(getpid()))
        out.push_back(p.pid);
    return out;
}

std::vector<pid_t> processesIn(const std::string& folder)
{
    std::vector<pid_t> out;
    for (const ProcessInfo& p : listProcesses())
        if (belongsTo(p, folder))
            out.push_back(p.pid);
    return out;
}

void endProcesses(const std::vector<pid_t>& pids, Millis grace)
{
    std::vector<pid_t> targets;
    // kill takes 0 as the caller's own group and negative numbers as groups or everything, and 1
    // is init.
    for (pid_t pid : pids)
        if (pid > 1 && pid != getpid())
            targets.push_back(pid);
    for (pid_t pid : targets)
        kill(pid, SIGTERM);
    const auto anyAlive = [&] {
        return std::any_of(targets.begin(), targets.end(), [](pid_t pid) { return isAlive(pid); });
    };
    // isAlive reaps our children as it polls, so a zombie does not use up the grace time.
    if (waitUntil([&] { return !anyAlive(); }, grace, 50ms))
        return;
    for (pid_t pid : targets)
        if (isAlive(pid))
            kill(pid, SIGKILL);
    // The result is ignored: the function returns even if something survives.
    waitUntil([&] { return !anyAlive(); }, 5000ms, 50ms);
}

void endEverythingIn(const std::string& folder, Millis grace)
{
    // New processes may appear while others end (a dying shell's helper): a few rounds.
    for (int round = 0; round < 5; ++round) {
        // Listed afresh each round. With the default grace a round waits up to about 10 s, so five
        // take some 50 s, after which the function returns whatever is left.
        const std::vector<pid_t> left = processesIn(folder);
        if (left.empty())
            return;
        endProcesses(left, grace);
    }
}

} // namespace mgx::e2e
