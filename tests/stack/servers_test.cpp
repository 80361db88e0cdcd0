// Starting and forgetting the local servers, against recording programs that
// stand in for the installation's database server, tools, script and PHP.
#include "servers.h"

#include "globals.h"
#include "settings.h"
#include "stack_test_support.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

using namespace mgx;
using namespace mgx::test;

namespace {

struct Expected {
    wxString program;
    wxString folder; // below the installation
    std::vector<wxString> arguments;
};

const Recorded* find(const std::vector<Recorded>& records, const wxString& program)
{
    for (const Recorded& run : records)
        if (run.program == program)
            return &run;
    return nullptr;
}

long storedId(const char* key)
{
    long id = -1;
    return readSetting(key, id) ? id : -1;
}

class ServersTest : public StackTest {
protected:
    void SetUp() override
    {
        StackTest::SetUp();
        // The servers stay up until the test ends them; the tools take a
        // moment and log when done, so that a start that does not wait for
        // them shows in the log's order.
        writeRecorder(install + "/mysql/bin/mysqld", log, {}, "exec sleep 20");
        writeRecorder(install + "/mysql/bin/mysql_upgrade", log, "sleep 0.3");
        writeRecorder(install + "/mysql/bin/mysqlcheck", log, "sleep 0.3");
        writeRecorder(install + "/cmd/dump.sh", log);
        writeRecorder(install + "/php/php", log, {}, "exec sleep 20");
        writeFile(install + "/php/web1.1/public/index.php", "<?php\n");
    }

    void TearDown() override
    {
        for (const Recorded& run : readRecords(log))
            endChild(run.pid);
        endChild(storedId("mysqlServerId"));
        endChild(storedId("phpServerId"));
        StackTest::TearDown();
    }
};

struct StartCase {
    bool firstRun;
    long port;
};

class StartServersTest : public ServersTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartServersTest, StartsEachProgramInItsFolderInOrderAndStoresTheirIds)
{
    firstRun = GetParam().firstRun;
    webServerPort = GetParam().port;
    const wxString address = wxString::Format("0.0.0.0:%ld", GetParam().port);

    std::vector<Expected> expected = {{"mysqld", "/mysql/bin", {}}};
    if (firstRun) {
        expected.push_back({"mysql_upgrade", "/mysql/bin", {}});
        expected.push_back({"mysqlcheck", "/mysql/bin", {"-A", "-r"}});
    }
    expected.push_back({"dump.sh", "/cmd", {}});
    expected.push_back({"../../php", "/php/web1.1/public", {"-S", address, "index.php"}});

    CapturedLog captured;
    EXPECT_TRUE(startServers());
    EXPECT_EQ(currentDir(), install);
    if (firstRun) {
        // Waited for: both tools have ended when the start returns.
        const std::vector<Recorded> early = readRecords(log);
        EXPECT_TRUE(find(early, "mysql_upgrade"));
        EXPECT_TRUE(find(early, "mysqlcheck"));
    }

    const std::vector<Recorded> records = waitForRecords(log, expected.size());
    ASSERT_EQ(records.size(), expected.size());
    const Recorded* previous = nullptr;
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.program.utf8_string());
        const Recorded* run = find(records, want.program);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->folder, install + want.folder);
        EXPECT_EQ(run->arguments, want.arguments);
        if (previous) {
            EXPECT_TRUE(spawnedBefore(previous->pid, run->pid));
        }
        previous = run;
    }
    if (firstRun) {
        // The check ended before the script and the web server were started.
        const auto position = [&](const wxString& program) { return find(records, program) - records.data(); };
        EXPECT_LT(position("mysql_upgrade"), position("mysqlcheck"));
        EXPECT_LT(position("mysqlcheck"), position("dump.sh"));
        EXPECT_LT(position("mysqlcheck"), position("../../php"));
    }

    const long mysqld = find(records, "mysqld")->pid;
    const long php = find(records, "../../php")->pid;
    EXPECT_EQ(storedId("mysqlServerId"), mysqld);
    EXPECT_EQ(storedId("phpServerId"), php);
    EXPECT_TRUE(captured.errors().empty());

    // Forgetting the ids leaves the servers running.
    EXPECT_TRUE(stopServers());
    EXPECT_EQ(storedId("mysqlServerId"), -1);
    EXPECT_EQ(storedId("phpServerId"), -1);
    EXPECT_TRUE(isRunningChild(mysqld));
    EXPECT_TRUE(isRunningChild(php));
}

INSTANTIATE_TEST_SUITE_P(FirstRunAndPort, StartServersTest,
                         testing::Values(StartCase{false, 800}, StartCase{true, 8080}));

TEST_F(ServersTest, ASecondStartStartsNewServersAndReplacesTheIds)
{
    startServers();
    const std::vector<Recorded> first = waitForRecords(log, 3);
    ASSERT_EQ(first.size(), 3u);
    startServers();
    const std::vector<Recorded> both = waitForRecords(log, 6);
    ASSERT_EQ(both.size(), 6u);

    const std::vector<Recorded> second(both.begin() + 3, both.end());
    ASSERT_TRUE(find(second, "mysqld") && find(second, "../../php"));
    EXPECT_EQ(storedId("mysqlServerId"), find(second, "mysqld")->pid);
    EXPECT_EQ(storedId("phpServerId"), find(second, "../../php")->pid);
    EXPECT_NE(find(second, "mysqld")->pid, find(first, "mysqld")->pid);
    EXPECT_TRUE(isRunningChild(find(first, "mysqld")->pid));
}

// A folder that cannot be entered: the working directory would still be the
// previous step's, where a program of the same name (planted here) must not
// be started. "../../php" from the folder cmd reaches root/php, outside the
// installation.
struct MissingFolderCase {
    const char* folder;
    const char* decoyFolder; // below root; where the previous step left the working directory
    const char* decoyName;
    std::vector<const char*> started;
};

class MissingFolderTest : public ServersTest, public testing::WithParamInterface<MissingFolderCase> {};

TEST_P(MissingFolderTest, StartsNothingFromAnotherFolderAndEndsAtTheInstallation)
{
    const MissingFolderCase& test = GetParam();
    writeRecorder(root + "/" + test.decoyFolder + "/" + test.decoyName, log);
    ASSERT_TRUE(wxFileName::Rmdir(install + "/" + test.folder, wxPATH_RMDIR_RECURSIVE));
    makeDirs(root + "/decoy");
    ASSERT_TRUE(wxSetWorkingDirectory(root + "/decoy"));

    CapturedLog captured;
    EXPECT_TRUE(startServers());
    EXPECT_EQ(currentDir(), install);

    const std::vector<Recorded> records = waitForRecords(log, test.started.size());
    // Give a wrongly started decoy a moment to show up as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<wxString> programs;
    for (const Recorded& run : readRecords(log)) {
        programs.push_back(run.program);
        EXPECT_TRUE(run.folder.StartsWith(install + "/")) << run.folder;
    }
    std::vector<wxString> started(test.started.begin(), test.started.end());
    std::sort(programs.begin(), programs.end());
    std::sort(started.begin(), started.end());
    EXPECT_EQ(programs, started);

    const bool databaseStarted = std::find(programs.begin(), programs.end(), "mysqld") != programs.end();
    const bool webStarted = std::find(programs.begin(), programs.end(), "../../php") != programs.end();
    EXPECT_EQ(storedId("mysqlServerId") != 0, databaseStarted);
    EXPECT_EQ(storedId("phpServerId") != 0, webStarted);
    const std::vector<wxString> errors = captured.errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), install + "/" + test.folder + L"/ Accès impossible 2"),
              errors.end());
}

INSTANTIATE_TEST_SUITE_P(
    EachFolder, MissingFolderTest,
    testing::Values(MissingFolderCase{"mysql/bin", "decoy", "mysqld", {"dump.sh", "../../php"}},
                    MissingFolderCase{"cmd", "inst/mysql/bin", "dump.sh", {"mysqld", "../../php"}},
                    MissingFolderCase{"php/web1.1/public", ".", "php", {"mysqld", "dump.sh"}}));

// Forgetting the ids: a stored 0 stays, as does every other key.
struct StopCase {
    std::optional<long> php, mysql;
    bool phpKept, mysqlKept;
};

class StopServersTest : public StackTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopServersTest, DeletesOnlyTheIdsThatAreNotZero)
{
    const StopCase& test = GetParam();
    writeSetting("server", "localhost");
    if (test.php)
        writeSetting("phpServerId", *test.php);
    if (test.mysql)
        writeSetting("mysqlServerId", *test.mysql);
    const wxString file = settingsFilePath(appCompany, appName);
    const std::string before = readFile(file);

    EXPECT_TRUE(stopServers());

    EXPECT_EQ(storedId("phpServerId"), test.phpKept ? *test.php : -1);
    EXPECT_EQ(storedId("mysqlServerId"), test.mysqlKept ? *test.mysql : -1);
    wxString server;
    EXPECT_TRUE(readSetting("server", server));
    if (test.phpKept == test.php.has_value() && test.mysqlKept == test.mysql.has_value()) {
        EXPECT_EQ(readFile(file), before); // nothing to forget: the store is untouched
    }
}

INSTANTIATE_TEST_SUITE_P(StoredIds, StopServersTest,
                         testing::Values(StopCase{std::nullopt, std::nullopt, false, false},
                                         StopCase{0, 4711, true, false},
                                         StopCase{4711, 0, false, true},
                                         StopCase{4711, 4712, false, false},
                                         StopCase{0, 0, true, true}));

TEST(WebServerCommandLine, NamesTheHostAndThePort)
{
    const long saved = webServerPort;
    webServerPort = 800;
    EXPECT_EQ(webServerCommandLine(true), "php.exe -S 0.0.0.0:800 index.php");
    webServerPort = 8080;
    EXPECT_EQ(webServerCommandLine(false), "php.exe -S localhost:8080 index.php");
    webServerPort = saved;
}

} // namespace
