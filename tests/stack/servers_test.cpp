// Starting and forgetting the local servers, against recording programs that
// stand in for the installation's database server, tools, script and PHP.
#include "servers.h"

#include "globals.h"
#include "process.h"
#include "process_identity.h"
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
using namespace std::chrono_literals;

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

    // Beside each id, what identifies the process.
    EXPECT_EQ(storedId("mysqlServerStartTime"), static_cast<long>(*processStartTime(mysqld)));
    EXPECT_EQ(storedId("phpServerStartTime"), static_cast<long>(*processStartTime(php)));

    // Stopping ends both servers, then forgets them.
    const std::vector<ServerStop> report = stopServers(5s);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_STREQ(report[0].key, "phpServerId");
    EXPECT_EQ(report[0].result, StopResult::Stopped);
    EXPECT_EQ(report[0].id, php);
    EXPECT_STREQ(report[1].key, "mysqlServerId");
    EXPECT_EQ(report[1].result, StopResult::Stopped);
    EXPECT_FALSE(isRunningChild(mysqld));
    EXPECT_FALSE(isRunningChild(php));
    for (const char* key : {"mysqlServerId", "phpServerId", "mysqlServerStartTime", "phpServerStartTime"})
        EXPECT_EQ(storedId(key), -1) << key;
}

INSTANTIATE_TEST_SUITE_P(FirstRunAndPort, StartServersTest,
                         testing::Values(StartCase{false, 800}, StartCase{true, 8080}));

// A second database server on the same data would end at once, and its id
// would replace the living one's: the recorded one that runs is kept.
TEST_F(ServersTest, ASecondStartKeepsTheDatabaseServerThatRuns)
{
    startServers();
    const std::vector<Recorded> first = waitForRecords(log, 3);
    ASSERT_EQ(first.size(), 3u);
    const long database = find(first, "mysqld")->pid;
    startServers();
    const std::vector<Recorded> both = waitForRecords(log, 4);
    std::this_thread::sleep_for(300ms); // room for a wrong start to show
    const std::vector<Recorded> all = readRecords(log);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].program, "../../php");
    EXPECT_EQ(storedId("mysqlServerId"), database);
    EXPECT_EQ(storedId("phpServerId"), all[3].pid);
    EXPECT_TRUE(isRunningChild(database));

    // Once it has ended, the next start starts one again.
    endChild(database);
    startServers();
    const std::vector<Recorded> third = waitForRecords(log, 7);
    ASSERT_EQ(third.size(), 7u);
    const std::vector<Recorded> again(third.begin() + 4, third.end());
    ASSERT_TRUE(find(again, "mysqld"));
    EXPECT_EQ(storedId("mysqlServerId"), find(again, "mysqld")->pid);
}

// Stopping signals only the processes the shell recorded, and makes sure they end.
TEST_F(ServersTest, AnIdNowHeldByAnotherProcessIsNeverSignalled)
{
    const pid_t reused = static_cast<pid_t>(launchProcess("/bin/sleep", "sleep 30", false));
    const pid_t unidentified = static_cast<pid_t>(launchProcess("/bin/sleep", "sleep 30", false));
    ASSERT_GT(reused, 0);
    ASSERT_GT(unidentified, 0);
    // The id names a process that started at another time than the recorded one.
    writeSetting("phpServerId", static_cast<long>(reused));
    writeSetting("phpServerStartTime", static_cast<long>(*processStartTime(reused) + 1));
    // An id stored without its start time, as older versions stored it.
    writeSetting("mysqlServerId", static_cast<long>(unidentified));

    const std::vector<ServerStop> report = stopServers(1s);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].result, StopResult::NotRunning);
    EXPECT_EQ(report[1].result, StopResult::NotIdentified);
    EXPECT_TRUE(isRunningChild(reused));
    EXPECT_TRUE(isRunningChild(unidentified));
    // Neither names a server of ours any more.
    for (const char* key : {"mysqlServerId", "phpServerId", "mysqlServerStartTime", "phpServerStartTime"})
        EXPECT_EQ(storedId(key), -1) << key;
    endChild(reused);
    endChild(unidentified);
}

TEST_F(ServersTest, AServerThatIgnoresTheRequestIsForcedAndTheWorkersOfEachEndWithIt)
{
    // Each server leaves a worker in its process group, as PHP's does; the
    // database server ignores SIGTERM, and so does its worker.
    const wxString workers = root + "/workers";
    const std::string note = "sleep 30 & echo $! >> '" + workers.utf8_string() + "'";
    writeRecorder(install + "/mysql/bin/mysqld", log, "trap '' TERM; " + note, "exec sleep 30");
    writeRecorder(install + "/php/php", log, note, "exec sleep 30");
    startServers();
    const std::vector<Recorded> records = waitForRecords(log, 3);
    ASSERT_EQ(records.size(), 3u);
    std::vector<long> processes = {find(records, "mysqld")->pid, find(records, "../../php")->pid};
    for (const wxString& line : wxSplit(wxString::FromUTF8(readFile(workers)), '\n'))
        if (!line.empty())
            processes.push_back(std::stol(line.ToStdString()));
    ASSERT_EQ(processes.size(), 4u);

    const auto started = std::chrono::steady_clock::now();
    const std::vector<ServerStop> report = stopServers(500ms);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].result, StopResult::Stopped);
    EXPECT_EQ(report[1].result, StopResult::Forced);
    for (const long pid : processes)
        EXPECT_FALSE(processStartTime(static_cast<pid_t>(pid))) << pid << " still runs";
    EXPECT_EQ(storedId("mysqlServerId"), -1);
    EXPECT_EQ(storedId("phpServerId"), -1);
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

    stopServers(1s);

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
