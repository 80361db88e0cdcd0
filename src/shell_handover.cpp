#include "shell_handover.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace mgx {

std::string shellBeside(const std::string& ownPath)
{
    const std::string::size_type slash = ownPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : ownPath.substr(0, slash);
    return folder + "/mgx-shell";
}

int handOverToShell(char** argv)
{
    // The kernel's link names the file that runs, links resolved, as the shell
    // takes its own folder for the installation's.
    char own[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
    if (length <= 0) {
        std::fprintf(stderr, "mgx: cannot find the program's own folder: %s\n", std::strerror(errno));
        return 127;
    }
    own[length] = '\0';
    const std::string shell = shellBeside(own);
    execv(shell.c_str(), argv);
    std::fprintf(stderr, "mgx: cannot start %s: %s\n", shell.c_str(), std::strerror(errno));
    return 127;
}

} // namespace mgx
