#pragma once
// Helpers for the tests of the server stack: a private settings store, a
// temporary installation folder, and recording programs that stand in for the
// installation's servers, tools and scripts.

#include <gtest/gtest.h>
#include <wx/string.h>

#include "test_support.h"

#include <set>
#include <string>
#include <vector>

namespace mgx::test {

// One run of a recording program, as it logged it.
struct Recorded {
    wxString program;                // "$0": the path the program was started by
    wxString folder;                 // its working folder, symbolic links resolved
    long pid = 0;                    // "$$"
    std::vector<wxString> arguments; // "$@", one entry each
};

// Writes an executable shell script at path that appends one line for each
// run to log. before runs first (a sleep, a check); after runs last (for a
// server, "exec sleep 20", so that the pid logged stays the running process).
void writeRecorder(const wxString& path, const wxString& log, const std::string& before = {},
                   const std::string& after = {});

std::vector<Recorded> readRecords(const wxString& log);
// Waits, with a generous time-out, until log holds at least count runs.
std::vector<Recorded> waitForRecords(const wxString& log, size_t count);

// Ends pid when it is a child of this process that still runs, and waits until
// it is gone. Any other process is left alone.
void endChild(long pid);
bool isRunningChild(long pid);

// True when a was created before b: pids are handed out in increasing order,
// wrapping at the system's maximum.
bool spawnedBefore(long a, long b);

wxString realPath(const wxString& path);
wxString currentDir();
void makeDirs(const wxString& path);

// Every file, folder and link below root, relative to it; links are listed,
// not entered.
std::set<std::string> listTree(const wxString& root);

// A test with a private settings store (XDG_CONFIG_HOME in a temporary folder),
// installDir set to the folder "inst" of a temporary folder, and the globals,
// the working directory and the environment put back afterwards.
class StackTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir temp_;
    wxString root;    // temp_ with links resolved
    wxString install; // root + "/inst", the installDir of the test
    wxString log;     // where the recorders write

private:
    wxString savedInstallDir_;
    bool savedFirstRun_ = false;
    long savedPort_ = 0;
    wxString savedCompany_;
    wxString savedName_;
    wxString savedDir_;
    bool hadConfigHome_ = false;
    std::string savedConfigHome_;
};

} // namespace mgx::test
