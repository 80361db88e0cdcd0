/*
 * Finds out whether bubblewrap can build its sandbox by running it once around a trivial command
 * and judging its exit status. Unless the off switch is set, checkSandbox() does this on the spot;
 * checkSandboxAhead() parks the work in a shared future that sandboxCheckResult() later empties.
 * The switch is read on the calling thread in both cases, and only tryBwrap() runs on another. A
 * failure comes back as a reason, with available left false.
 */
#include "sandbox_check.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mgx {

namespace {

// bwrap starts in a few milliseconds; one that has not ended by then never will.
const auto probeTimeLimit = std::chrono::seconds(10);

std::string firstLine(const std::string& text)
{
    // Without a newline find() gives npos and substr() takes the whole text; "no access \r\nmore"
    // becomes "no access".
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// WebKit's own switch, read where the environment may change: on the
// thread that changes it.
bool sandboxSwitchedOff()
{
    const char* off = std::getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS");
    return off && std::strcmp(off, "0") != 0;
}

SandboxCheck switchedOff()
{
    SandboxCheck check;
    check.reason = "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS is set";
    return check;
}

// bwrap needs no environment, and this may run on a thread of its own while
// the program's start-up sets variables: handing it the process's own
// environment would race with them (posix_spawn then reads a freed array).
SandboxCheck tryBwrap(const std::string& bwrapPath)
{
    SandboxCheck check;
    if (access(bwrapPath.c_str(), X_OK) != 0) {
        check.reason = bwrapPath + " is missing (the bubblewrap package)";
        return check;
    }

    int pipeFds[2];
    // Close-on-exec keeps the raw pipe ends out of the child; the copy that dup2 puts at
    // descriptor 2 stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        check.reason = std::string("bubblewrap could not be tried: ") + std::strerror(errno);
        return check;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::string program = bwrapPath;
    const char* argv[] = {program.c_str(), "--ro-bind", "/", "/", "--unshare-pid", "--unshare-net", "--unshare-uts",
                          "--die-with-parent", "--", "/bin/true", nullptr};
    pid_t pid = -1;
    char* noEnvironment[] = {nullptr};
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), noEnvironment);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or read() would never report the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        // posix_spawn returns the error number itself, so errno is not consulted.
        check.reason = bwrapPath + " could not be started: " + std::strerror(spawned);
        return check;
    }

    // Its error text, until it ends (the pipe closes) or the time is up.
    std::string errors;
    const auto deadline = std::chrono::steady_clock::now() + probeTimeLimit;
    bool timedOut = false;
    for (;;) {
        // Recomputed on each pass, so interruptions and chunks of output do not extend the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Past the cap, output is still read but dropped, so bwrap cannot block on a full pipe.
        // The size is tested before appending: 4095 bytes plus a full buffer of 512 makes 4607 at
        // most.
        if (errors.size() < 4096)
            errors.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child, killed or not, so that no zombie is left.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    if (timedOut) {
        check.reason = bwrapPath + " did not end";
        return check;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        check.available = true;
        return check;
    }
    const std::string said = firstLine(errors);
    check.reason = "bubblewrap cannot make the sandbox here" + (said.empty() ? std::string() : ": " + said);
    return check;
}

std::future<SandboxCheck>& checkAhead()
{
    static std::future<SandboxCheck> check;
    return check;
}

} // namespace

SandboxCheck checkSandbox(const std::string& bwrapPath)
{
    return sandboxSwitchedOff() ? switchedOff() : tryBwrap(bwrapPath);
}

void checkSandboxAhead()
{
    std::future<SandboxCheck>& check = checkAhead();
    if (check.valid())
        return;
    // The switch is read here, before any thread starts; the deferred branch needs no thread and
    // runs inside get().
    if (sandboxSwitchedOff())
        check = std::async(std::launch::deferred, switchedOff);
    else
        check = std::async(std::launch::async, [] { return tryBwrap(webkitBwrapPath); });
}

SandboxCheck sandboxCheckResult()
{
    std::future<SandboxCheck>& check = checkAhead();
    // get() empties the future, so a later call with no new check started ahead probes again.
    return check.valid() ? check.get() : checkSandbox();
}

} // namespace mgx
