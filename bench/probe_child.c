#define _GNU_SOURCE
#include "probe_child.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t bench_probe_spawn(const char* probe, const char* const* args, int* fd)
{
    const char* argv[16];
    int n = 0;
    argv[n++] = probe;
    for (; args[n - 1] && n < 15; ++n)
        argv[n] = args[n - 1];
    argv[n] = NULL;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, probe, &actions, NULL, (char* const*)argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        close(fds[0]);
        return -1;
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    *fd = fds[0];
    return pid;
}

int bench_probe_poll(pid_t pid, int fd, char* out, size_t cap)
{
    /* The end of its output tells that it has ended: a toolkit's own
     * SIGCHLD handler may reap it before waitpid here sees it. */
    size_t used = strlen(out);
    for (;;) {
        const ssize_t n = read(fd, out + used, cap - 1 - used);
        if (n > 0 && used + (size_t)n + 1 < cap) {
            used += (size_t)n;
            out[used] = '\0';
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return 0;
        break;
    }
    out[used] = '\0';
    close(fd);
    int status = 0;
    const pid_t done = waitpid(pid, &status, 0);
    if (done == pid)
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : -1;
    /* Reaped elsewhere: it wrote its lines only when it measured. */
    return used > 0 ? 1 : -1;
}
