// Times a program from its exec to the line "mgx-startup: loaded SECONDS"
// on its standard error (CLOCK_MONOTONIC, written by `mgx` with
// MGX_TRACE_STARTUP and by bench_floor), then ends the program and every
// process it started (its process group) and waits until they are gone.
//
//   bench_startup_timer [--timeout SECONDS] [--pss-after MS] -- PROGRAM [ARGS...]
//
// Prints one line per step the program traced, "STEP MILLISECONDS" after the
// exec, the last one "loaded"; exits 1 when no load was seen in time. With
// --pss-after, MS after the load it also prints "pss-kb KB" and
// "processes COUNT": the proportional set size of the program and every
// process it started (the engine's), and how many there were; and
// "pss-ui-kb KB", the program's own process (the toolkit's and the engine's
// UI side).
#include "process_memory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool groupAlive(pid_t group)
{
    return kill(-group, 0) == 0 || errno != ESRCH;
}

// SIGTERM to the group, SIGKILL after a while; the database server of a cold
// start takes a moment to shut down cleanly.
void endGroup(pid_t group, pid_t child)
{
    kill(-group, SIGTERM);
    const double deadline = now() + 60;
    bool killed = false;
    while (groupAlive(group)) {
        waitpid(child, nullptr, WNOHANG);
        if (!killed && now() > deadline) {
            kill(-group, SIGKILL);
            killed = true;
        }
        usleep(20000);
    }
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    const char* const usage = "usage: bench_startup_timer [--timeout SECONDS] [--pss-after MS] -- PROGRAM [ARGS...]\n";
    double timeout = 120;
    int pssAfterMs = -1;
    int first = 1;
    while (first < argc && std::strcmp(argv[first], "--") != 0) {
        if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
            timeout = std::atof(argv[first + 1]);
            first += 2;
        } else if (std::strcmp(argv[first], "--pss-after") == 0 && first + 1 < argc) {
            pssAfterMs = std::atoi(argv[first + 1]);
            first += 2;
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (first + 1 >= argc) {
        std::fputs(usage, stderr);
        return 2;
    }

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return 2;
    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        dup2(pipeFds[1], 2);
        execv(argv[first + 1], argv + first + 1);
        std::perror("exec");
        _exit(127);
    }
    setpgid(child, child);
    close(pipeFds[1]);

    std::vector<std::pair<std::string, double>> steps;
    std::string pending;
    bool loaded = false;
    const double deadline = start + timeout;
    while (!loaded && now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // every writer has gone
        pending.append(buffer, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            char step[64];
            double at = 0;
            if (std::sscanf(line.c_str(), "mgx-startup: %63s %lf", step, &at) == 2) {
                steps.emplace_back(step, (at - start) * 1000.0);
                if (std::strcmp(step, "loaded") == 0)
                    loaded = true;
            } else if (std::getenv("BENCH_VERBOSE")) {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
        }
    }
    long pssKb = -1;
    long pssUiKb = -1;
    int processes = 0;
    if (loaded && pssAfterMs >= 0) {
        // The program goes on writing to its pipe meanwhile: keep reading it.
        const double measureAt = now() + pssAfterMs / 1000.0;
        while (now() < measureAt) {
            pollfd p{pipeFds[0], POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                char buffer[4096];
                if (read(pipeFds[0], buffer, sizeof buffer) <= 0)
                    break;
            }
        }
        pssKb = bench_tree_pss_kb(child);
        pssUiKb = bench_process_pss_kb(child);
        processes = bench_tree_size(child);
    }
    endGroup(child, child);
    close(pipeFds[0]);

    for (const auto& [step, ms] : steps)
        std::printf("%s %.1f\n", step.c_str(), ms);
    if (pssKb >= 0)
        std::printf("pss-kb %ld\nprocesses %d\npss-ui-kb %ld\n", pssKb, processes, pssUiKb);
    if (!loaded) {
        std::fprintf(stderr, "bench_startup_timer: %s showed no loaded page within %.0f s\n", argv[first + 1],
                     timeout);
        return 1;
    }
    return 0;
}
