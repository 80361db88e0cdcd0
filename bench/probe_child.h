#pragma once
/* Runs bench_screen_probe as a child while the caller's main loop goes on
 * drawing the window the probe watches: started, then asked whether it has
 * ended, and what it wrote. */
#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts PROBE with ARGS (NULL-terminated, without the program's name);
 * its standard output goes to *FD. Returns its process id, -1 on failure. */
pid_t bench_probe_spawn(const char* probe, const char* const* args, int* fd);

/* 0 while it runs; once it has ended, its output (at most CAP - 1 bytes,
 * NUL-terminated) in OUT, and 1 when it exited with 0, -1 otherwise. OUT
 * holds "" before the first call and gathers the output between calls. */
int bench_probe_poll(pid_t pid, int fd, char* out, size_t cap);

#ifdef __cplusplus
}
#endif

/* The size of the view both sides show the big page in: what is drawn on a
 * scroll is the view's size. */
#define BENCH_VIEW_WIDTH 1000
#define BENCH_VIEW_HEIGHT 560
