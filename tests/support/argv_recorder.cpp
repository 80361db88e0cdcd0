// A child program for process tests: appends its argv (one "[word]" per
// line, argv[0] first), working directory, pid and open descriptors to the
// file named by MGX_RECORD, then a line "--".
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* out = std::getenv("MGX_RECORD");
    if (!out)
        return 2;
    FILE* f = std::fopen(out, "a");
    if (!f)
        return 2;
    for (int i = 0; i < argc; ++i)
        std::fprintf(f, "[%s]\n", argv[i]);
    char cwd[PATH_MAX];
    std::fprintf(f, "cwd %s\npid %d\nfds", getcwd(cwd, sizeof cwd) ? cwd : "?", static_cast<int>(getpid()));
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' && std::atoi(e->d_name) != dirfd(d) && std::atoi(e->d_name) != fileno(f))
                std::fprintf(f, " %s", e->d_name);
        closedir(d);
    }
    std::fprintf(f, "\n--\n");
    std::fclose(f);
    return 0;
}
