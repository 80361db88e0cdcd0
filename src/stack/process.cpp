#include "process.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mgx {

bool changeDir(const wxString& path)
{
    if (wxSetWorkingDirectory(path))
        return true;
    if (wxLog::IsEnabled())
        wxLogError("%s", path + L"/ Accès impossible 2");
    return false;
}

namespace {

std::vector<std::string> splitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    if (text.empty())
        return words;
    size_t start = 0;
    for (;;) {
        const size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    return words;
}

void waitFor(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Children whose reaping thread could not be made: reaped, once ended, at
// the next start of a program.
std::mutex unreapedMutex;
std::vector<pid_t> unreaped;

void reapEnded()
{
    std::lock_guard<std::mutex> lock(unreapedMutex);
    unreaped.erase(std::remove_if(unreaped.begin(), unreaped.end(),
                                  [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   unreaped.end());
}

} // namespace

uint32_t launchProcess(const wxString& program, const wxString& commandLine, bool wait)
{
    reapEnded();
    const std::string path(program.utf8_str());
    std::vector<std::string> words = splitAtBlanks(std::string(commandLine.utf8_str()));
    if (words.empty())
        words.push_back(path);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // Signals the shell blocks or ignores must not carry over to a server.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // A detached program (a server) lives on after the shell: in a session of
    // its own, Ctrl+C or closing the terminal the shell was started from does
    // not end it too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              (wait ? 0 : POSIX_SPAWN_SETSID));

    // posix_spawn, not posix_spawnp: a relative name is taken from the
    // working directory, never looked up on PATH.
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed)
        return 0;

    if (wait) {
        waitFor(pid);
        return 0;
    }
    // Reaped when it ends, so no ended child lingers as a zombie. The child
    // runs already: a thread that cannot be made must not end the program.
    try {
        std::thread([pid] { waitFor(pid); }).detach();
    } catch (const std::exception&) {
        std::lock_guard<std::mutex> lock(unreapedMutex);
        unreaped.push_back(pid);
    }
    return static_cast<uint32_t>(pid);
}

} // namespace mgx
