#pragma once
/* Proportional set size of a process and all its descendants, from
 * /proc/PID/smaps_rollup: the shell (or the floor program) and the engine's
 * web and network processes. Usable from C and C++. */

#include <stdio.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Kilobytes; the processes that vanish while being read count for nothing. */
long bench_tree_pss_kb(pid_t root);

/* Kilobytes of that one process. */
long bench_process_pss_kb(pid_t pid);

/* One line per process of the tree: pid, name, PSS. */
void bench_tree_report(pid_t root, FILE* out);

/* How many processes the tree holds (root included). */
int bench_tree_size(pid_t root);

#ifdef __cplusplus
}
#endif
