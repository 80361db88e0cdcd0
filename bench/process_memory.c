/*
 * Reads memory figures from /proc, for one process or for a root and its descendants. The tree
 * functions first list the pids, then read smaps_rollup once per member for the wanted figure and
 * add up the results. Nothing is kept between calls, so two figures of the same tree come from two
 * separate walks and may cover different processes.
 */
#include "process_memory.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The parent of pid, or -1. The command name in /proc/PID/stat may hold
 * spaces and parentheses: the fields follow the last ')'. */
static pid_t parent_of(pid_t pid)
{
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    size_t n = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    line[n] = '\0';
    const char* close = strrchr(line, ')');
    char state;
    int ppid;
    /* For "42 (a) b) S 7" the scan starts after the last ')' and yields state S and parent 7. */
    if (!close || sscanf(close + 1, " %c %d", &state, &ppid) != 2)
        return -1;
    return (pid_t)ppid;
}

/* The sum of the named fields ("Pss:", …) of the process's smaps_rollup, in
 * kB; 0 when it cannot be read. */
static long rollup_kb(pid_t pid, const char* first, const char* second)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return 0;
    long total = 0;
    while (fgets(line, sizeof line, f)) {
        const char* field = line;
        /* The colon is part of the name compared, so "Pss:" does not also take in "Pss_Anon:".
           With two names, lines of 120 kB and 300 kB give 420. */
        if (strncmp(line, first, strlen(first)) == 0)
            field += strlen(first);
        else if (second && strncmp(line, second, strlen(second)) == 0)
            field += strlen(second);
        else
            continue;
        long kb = 0;
        if (sscanf(field, " %ld kB", &kb) == 1)
            total += kb;
    }
    fclose(f);
    return total;
}

static long pss_kb(pid_t pid)
{
    return rollup_kb(pid, "Pss:", NULL);
}

/* Fills out with root and its descendants, level by level, and returns how many; capacity must be
   at least 1, as root is stored unchecked. */
static int tree(pid_t root, pid_t* out, int capacity)
{
    pid_t pids[32768], parents[32768];
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    struct dirent* entry;
    while ((entry = readdir(proc)) && count < 32768) {
        char* end;
        long pid = strtol(entry->d_name, &end, 10);
        /* Skips entries that are not wholly a number, such as "self" or "meminfo". */
        if (*end || pid <= 0)
            continue;
        pids[count] = (pid_t)pid;
        /* A process that ended meanwhile gets parent -1, which matches no real pid. */
        parents[count] = parent_of((pid_t)pid);
        ++count;
    }
    closedir(proc);

    int found = 0;
    out[found++] = root;
    /* out is also the queue: found grows while i advances. If 10 started 11 and 12, and 11 started
       13, out becomes 10, 11, 12, 13. */
    for (int i = 0; i < found; ++i)
        for (int j = 0; j < count && found < capacity; ++j)
            if (parents[j] == out[i])
                out[found++] = pids[j];
    return found;
}

long bench_process_pss_kb(pid_t pid)
{
    return pss_kb(pid);
}

/* One figure summed over the process and its descendants. */
static long tree_sum_kb(pid_t root, long (*figure)(pid_t))
{
    pid_t members[4096];
    const int n = tree(root, members, 4096);
    long total = 0;
    for (int i = 0; i < n; ++i)
        total += figure(members[i]);
    return total;
}

long bench_tree_pss_kb(pid_t root)
{
    return tree_sum_kb(root, pss_kb);
}

int bench_tree_size(pid_t root)
{
    pid_t members[4096];
    return tree(root, members, 4096);
}

void bench_tree_report(pid_t root, FILE* out)
{
    pid_t members[4096];
    const int n = tree(root, members, 4096);
    for (int i = 0; i < n; ++i) {
        /* The "?" stays when the process has gone before its name is read. */
        char path[64], name[64] = "?";
        snprintf(path, sizeof path, "/proc/%d/comm", (int)members[i]);
        FILE* f = fopen(path, "r");
        if (f) {
            if (fgets(name, sizeof name, f))
                name[strcspn(name, "\n")] = '\0';
            fclose(f);
        }
        /* Each figure opens smaps_rollup anew, so the three on a line may differ by a moment. */
        fprintf(out, "  %d %s %ld kB (private %ld kB, anonymous %ld kB)\n", (int)members[i], name,
                pss_kb(members[i]), bench_process_private_kb(members[i]), bench_process_anonymous_kb(members[i]));
    }
}

long bench_process_private_kb(pid_t pid)
{
    return rollup_kb(pid, "Private_Clean:", "Private_Dirty:");
}

long bench_process_anonymous_kb(pid_t pid)
{
    return rollup_kb(pid, "Anonymous:", "Swap:");
}

long bench_tree_anonymous_kb(pid_t root)
{
    return tree_sum_kb(root, bench_process_anonymous_kb);
}

long bench_tree_private_kb(pid_t root)
{
    return tree_sum_kb(root, bench_process_private_kb);
}
