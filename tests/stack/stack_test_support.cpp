/*
 * Shell scripts written by writeRecorder log each run as one tab-separated line; readRecords
 * parses these lines and waitForRecords polls for them. The pid in a record can then go to the
 * process helpers, which look it up in /proc. StackTest points the settings, the environment and
 * the globals at a temporary folder in SetUp, and TearDown undoes this before that folder is
 * removed.
 */
#include "stack_test_support.h"

#include "globals.h"
#include "settings.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace mgx::test {

void writeRecorder(const wxString& path, const wxString& log, const std::string& before,
                   const std::string& after)
{
    // The whole line is built first and appended by a single printf, so that runs at the same time
    // don't mix their fields. The log path stands in single quotes and must not contain one.
    const std::string script = "#!/bin/sh\n" + before + "\n"
        "line=$(printf '%s\\t%s\\t%s' \"$0\" \"$(pwd -P)\" \"$$\"; for a in \"$@\"; do printf '\\t%s' \"$a\"; done)\n"
        "printf '%s\\n' \"$line\" >> '" + log.utf8_string() + "'\n" + after + "\n";
    writeFile(path, script);
    chmod(path.utf8_str(), 0755);
}

std::vector<Recorded> readRecords(const wxString& log)
{
    std::vector<Recorded> records;
    std::ifstream in(log.utf8_string());
    std::string line;
    while (std::getline(in, line)) {
        // Escape character 0 turns off wxSplit's backslash handling, so backslashes in arguments
        // survive. "/r/a\t/r\t42\t-x" gives program "/r/a", folder "/r", pid 42 and one argument,
        // "-x".
        const wxArrayString fields = wxSplit(wxString::FromUTF8(line), '\t', 0);
        if (fields.size() < 3)
            continue;
        Recorded run;
        run.program = fields[0];
        run.folder = fields[1];
        fields[2].ToLong(&run.pid);
        for (size_t i = 3; i < fields.size(); ++i)
            run.arguments.push_back(fields[i]);
        records.push_back(run);
    }
    return records;
}

std::vector<Recorded> waitForRecords(const wxString& log, size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<Recorded> records = readRecords(log);
    while (records.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        records = readRecords(log);
    }
    // After a time-out this holds fewer than count records, so callers must check the size.
    return records;
}

bool isRunningChild(long pid)
{
    // Also protects endChild: kill takes 0 and negative numbers as process groups.
    if (pid <= 0)
        return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return false;
    // "pid (name) state ppid ...": the name may hold blanks, so read after the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    char state = 0;
    long parent = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) != 2)
        return false;
    // A zombie counts as ended. For "42 (my sh) S 7" the state is S and the parent 7.
    return parent == static_cast<long>(getpid()) && state != 'Z';
}

void endChild(long pid)
{
    if (!isRunningChild(pid))
        return;
    kill(static_cast<pid_t>(pid), SIGKILL);
    // The launcher reaps its children; wait until this one is gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (isRunningChild(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool spawnedBefore(long a, long b)
{
    // Stays in force when the file can't be opened.
    long pidMax = 32768;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    // The distance from a forward to b, modulo pidMax. With 32768, a = 32760 and b = 310 give 318,
    // below half, so a came first; swapped, they give 32450 and false. Equal pids give 0, also
    // false.
    const long distance = ((b - a) % pidMax + pidMax) % pidMax;
    return distance > 0 && distance < pidMax / 2;
}

wxString realPath(const wxString& path)
{
    // With a null buffer realpath allocates the result, hence the free below. A path that can't be
    // resolved comes back unchanged.
    char* resolved = ::realpath(path.utf8_str(), nullptr);
    if (!resolved)
        return path;
    const wxString result = wxString::FromUTF8(resolved);
    std::free(resolved);
    return result;
}

wxString currentDir()
{
    return realPath(wxGetCwd());
}

void makeDirs(const wxString& path)
{
    wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL);
}

std::set<std::string> listTree(const wxString& root)
{
    namespace fs = std::filesystem;
    std::set<std::string> entries;
    const fs::path base(root.utf8_string());
    std::error_code error;
    // The error_code overloads don't throw: a missing root gives an empty set, and an error midway
    // ends the walk with what was found so far.
    for (fs::recursive_directory_iterator it(base, error), end; !error && it != end; it.increment(error))
        entries.insert(it->path().lexically_relative(base).string());
    return entries;
}

void StackTest::SetUp()
{
    // Resolved so that paths built from root compare equal to the folders recorded by "pwd -P".
    root = realPath(temp_.path());
    install = root + "/inst";
    log = root + "/log";
    makeDirs(install);

    savedInstallDir_ = installDir;
    savedFirstRun_ = firstRun;
    savedPort_ = webServerPort;
    savedCompany_ = appCompany;
    savedName_ = appName;
    savedDir_ = wxGetCwd();
    // The flag tells an unset variable from an empty one, so that TearDown can unset it again.
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) {
        hadConfigHome_ = true;
        savedConfigHome_ = home;
    }

    // Must come before openSettings, so that the store is opened in the temporary folder.
    setenv("XDG_CONFIG_HOME", (root + "/config").utf8_str(), 1);
    appCompany = "VANTRIC";
    appName = "stack-test";
    openSettings();
    installDir = install;
    firstRun = false;
    webServerPort = 800;
}

void StackTest::TearDown()
{
    wxSetWorkingDirectory(savedDir_);
    // Set hands back the active config, which the caller then owns. It is deleted while the
    // temporary folder still exists, since temp_ goes only with the fixture.
    delete wxConfigBase::Set(nullptr);
    if (hadConfigHome_)
        setenv("XDG_CONFIG_HOME", savedConfigHome_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    installDir = savedInstallDir_;
    firstRun = savedFirstRun_;
    webServerPort = savedPort_;
    appCompany = savedCompany_;
    appName = savedName_;
}

} // namespace mgx::test
