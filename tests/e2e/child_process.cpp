/*
 * Starts programs with fork and exec, either to stay in the background or to run to their end with
 * output captured. Both ways build argv and the environment first, in a Prepared that the child
 * only reads. A background program writes to a file; its exit is noticed only when running() polls
 * for it, and waitExit() and end() are built on that poll. runCommand instead reads two pipes
 * until both close or the time limit passes, then collects the exit status.
 */
#include "child_process.h"

#include "process_sweep.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace mgx::e2e {

namespace {

// Everything the child needs, prepared before fork: after it only
// async-signal-safe calls are allowed.
struct Prepared {
    // Owns the text that envp points into. The argv pointers refer to the caller's strings, which
    // must therefore outlive the exec.
    std::vector<std::string> envStrings;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

void prepare(Prepared& p, const std::vector<std::string>& argv, const Environment& environment)
{
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        // An inherited variable that the caller also sets is left out, so that no name occurs
        // twice: with DISPLAY given, the inherited DISPLAY goes and PATH stays.
        if (!environment.count(key))
            p.envStrings.push_back(entry);
    }
    for (const auto& [key, value] : environment)
        p.envStrings.push_back(key + "=" + value);
    // Pointers are taken only once envStrings is complete, since a growing vector moves its
    // strings and would leave them dangling.
    for (const std::string& s : p.envStrings)
        p.envp.push_back(const_cast<char*>(s.c_str()));
    p.envp.push_back(nullptr);
    for (const std::string& s : argv)
        p.argv.push_back(const_cast<char*>(s.c_str()));
    p.argv.push_back(nullptr);
}

[[noreturn]] void execPrepared(const Prepared& p)
{
    execvpe(p.argv[0], p.argv.data(), p.envp.data());
    // Reached only when exec failed. _exit skips the exit handlers and the buffered output that
    // the child copied from the test.
    _exit(127);
}

} // namespace

ChildProcess::ChildProcess(const SpawnOptions& options) : ownGroup_(options.ownProcessGroup)
{
    if (options.argv.empty())
        throw std::runtime_error("ChildProcess: no program");
    Prepared p;
    prepare(p, options.argv, options.environment);
    const std::string output = options.outputFile.empty() ? "/dev/null" : options.outputFile;

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    if (pid_ == 0) {
        if (options.ownProcessGroup)
            setpgid(0, 0);
        // A test's own signal settings are not the program's.
        ::signal(SIGPIPE, SIG_DFL);
        const int in = open("/dev/null", O_RDONLY);
        // Opened before chdir, so a relative output path counts from the test's folder, whereas a
        // program such as "./tool" is found from workingDir. Appending keeps what the file already
        // holds.
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || out < 0)
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0)
            _exit(125);
        execPrepared(p);
    }
    // Also set from here, so that the group exists before anyone signals it.
    if (options.ownProcessGroup)
        setpgid(pid_, pid_);
}

ChildProcess::~ChildProcess()
{
    end();
}

bool ChildProcess::running()
{
    if (status_)
        return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // A status can be collected only once, so it is kept here and later calls answer from it.
        status_ = status;
        return false;
    }
    if (r < 0 && errno == ECHILD) { // reaped elsewhere
        status_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::waitExit(Millis limit)
{
    return waitUntil([this] { return !running(); }, limit, 50ms);
}

void ChildProcess::signal(int number) const
{
    if (ownGroup_)
        ::kill(-pid_, number); // the group outlives its leader: signal it even after the program ended
    // Once the status is collected the system may give the pid to another process, so it is
    // signalled only before that.
    if (!status_)
        ::kill(pid_, number);
}

void ChildProcess::end(Millis grace)
{
    if (pid_ <= 0)
        return;
    // Done when the program and every other member of its group are gone.
    const auto gone = [this] { return !running() && (!ownGroup_ || membersOfGroup(pid_).empty()); };
    if (gone())
        return;
    signal(SIGTERM);
    if (waitUntil(gone, grace, 50ms))
        return;
    signal(SIGKILL);
    // Also collects the killed program's status. After five seconds it gives up silently.
    waitUntil(gone, 5000ms, 50ms);
}

CommandResult runCommand(const std::vector<std::string>& argv, const Environment& environment, Millis limit)
{
    CommandResult result;
    if (argv.empty())
        return result;
    Prepared p;
    prepare(p, argv, environment);
    int outPipe[2], errPipe[2];
    // The close-on-exec flag does not pass to the dup2 copies, so the tool keeps its stdout and
    // stderr but none of the original pipe ends.
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        execPrepared(p);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Both pipes are watched together: a tool blocked on a full stderr pipe would never finish if
    // only stdout were being read.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    bool timedOut = false;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe drops out while the other is
                // still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0)
            close(f.fd);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After a time-out or a fatal signal exitCode stays -1, though the output read so far is still
    // returned.
    if (!timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace mgx::e2e
