#include "handover.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace mgx {

int handOverTo(const char* name, char** argv)
{
    // The kernel's link names the file that runs, links resolved: the
    // programs beside it are those of its installation.
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) {
        std::fprintf(stderr, "mgx: cannot find the program's own folder: %s\n",
                     length < 0 ? std::strerror(errno) : "name too long");
        return 127;
    }
    path[length] = '\0';
    char* const slash = std::strrchr(path, '/');
    const size_t folder = slash ? static_cast<size_t>(slash - path) : 0;
    if (folder + 1 + std::strlen(name) >= sizeof path) {
        std::fprintf(stderr, "mgx: cannot find the program's own folder: name too long\n");
        return 127;
    }
    std::strcpy(path + folder, "/");
    std::strcat(path, name);
    execv(path, argv);
    std::fprintf(stderr, "mgx: cannot start %s: %s\n", path, std::strerror(errno));
    return 127;
}

} // namespace mgx
