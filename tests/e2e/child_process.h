#pragma once
// Programs the tests start: long-running ones (the shell, servers, the X
// server) as ChildProcess, short tools through runCommand.

#include "wait_until.h"

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mgx::e2e {

// Variables to set on top of the test's own environment.
using Environment = std::map<std::string, std::string>;

struct SpawnOptions {
    std::vector<std::string> argv; // argv[0] is looked up in PATH when it has no "/"
    Environment environment;
    std::string workingDir;  // empty: the test's own
    std::string outputFile;  // receives stdout and stderr; empty: /dev/null
    bool ownProcessGroup = true;
};

// A started program. It leads a process group of its own, so that ending it
// also ends what it started and left in that group. Ended when the object goes.
class ChildProcess {
public:
    explicit ChildProcess(const SpawnOptions& options); // throws std::runtime_error
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    bool waitExit(Millis limit);
    // The wait status once the program has ended.
    std::optional<int> waitStatus() const { return status_; }
    // SIGTERM to the program (and its group), SIGKILL after `grace`.
    void end(Millis grace = 5000ms);

private:
    void signal(int number) const;

    pid_t pid_ = -1;
    bool ownGroup_ = true;
    std::optional<int> status_;
};

struct CommandResult {
    int exitCode = -1; // -1: did not end normally (signal, time-out, not started)
    std::string out;
    std::string err;
    bool ok() const { return exitCode == 0; }
};

// Runs a tool to its end, collecting its output; ended after `limit`.
CommandResult runCommand(const std::vector<std::string>& argv, const Environment& environment = {},
                         Millis limit = 60000ms);

} // namespace mgx::e2e
