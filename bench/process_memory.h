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

/* Kilobytes of that one process; 0 when it has gone. */
long bench_process_pss_kb(pid_t pid);

/* Its private kilobytes (clean and dirty, as smaps_rollup counts them), and
 * those of the whole tree: unlike PSS, what other programs mapping the same
 * libraries do does not move them. */
long bench_process_private_kb(pid_t pid);
long bench_tree_private_kb(pid_t root);

/* Its anonymous kilobytes (swapped out too), and the tree's: what the
 * process made itself, heaps and buffers, without the pages of the files it
 * maps. Private memory counts a library's pages that no other process has
 * mapped at that moment, which come and go by megabytes as the kernel
 * reclaims page cache; anonymous memory does not move with them. */
long bench_process_anonymous_kb(pid_t pid);
long bench_tree_anonymous_kb(pid_t root);

/* One line per process of the tree: pid, name, PSS, private and anonymous memory. */
void bench_tree_report(pid_t root, FILE* out);

/* How many processes the tree holds (root included). */
int bench_tree_size(pid_t root);

#ifdef __cplusplus
}
#endif
