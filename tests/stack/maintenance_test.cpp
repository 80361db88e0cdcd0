// The maintenance tasks and their commands on a temporary installation.
#include "commands_maintenance.h"
#include "maintenance.h"

#include "globals.h"
#include "stack_test_support.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace mgx;
using namespace mgx::test;

namespace {

const wxString serverCache = "/php/web1.1/var/cache";

std::set<std::string> without(const std::set<std::string>& entries, const std::string& folder)
{
    std::set<std::string> rest;
    for (const std::string& entry : entries)
        if (entry != folder && entry.rfind(folder + "/", 0) != 0)
            rest.insert(entry);
    return rest;
}

void symlinkTo(const wxString& target, const wxString& link)
{
    ASSERT_EQ(symlink(target.utf8_str(), link.utf8_str()), 0);
}

// An installation with both caches and their neighbours, and a decoy folder
// outside it holding folders of the same names; the decoy is the working
// directory when each test begins.
class MaintenanceTest : public StackTest {
protected:
    void SetUp() override
    {
        StackTest::SetUp();
        decoy = root + "/decoy";
        for (const wxString& base : {install, decoy}) {
            writeFile(base + serverCache + "/a.php", "cached");
            writeFile(base + serverCache + "/prod/deep/b.php", "cached");
            writeFile(base + "/php/web1.1/var/log/keep.log", "keep");
            writeFile(base + "/php/web1.1/var/cache.keep", "keep");
            writeFile(base + "/php/web1.1/public/index.php", "<?php\n");
            writeFile(base + "/cache/Cache/data_0", "cached");
            writeFile(base + "/cache/GPUCache/index", "cached");
            writeFile(base + "/cache2/keep", "keep");
            writeFile(base + "/instances/keep.xml", "<keep/>");
        }
        writeFile(root + "/outside/keep.txt", "keep");
        ASSERT_TRUE(wxSetWorkingDirectory(decoy));
    }

    wxString decoy;
};

struct DeletionCase {
    const char* name;
    std::function<void()> operation;
    const char* removed; // below the installation
    bool movesToInstallation;
    std::vector<const wchar_t*> messages;
};

class DeletionTest : public MaintenanceTest, public testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletionTest, DeletesExactlyItsFolderUnderTheInstallation)
{
    const DeletionCase& test = GetParam();
    const std::set<std::string> before = listTree(root);

    CapturedLog captured;
    test.operation();

    EXPECT_EQ(listTree(root), without(before, test.removed));
    EXPECT_EQ(currentDir(), test.movesToInstallation ? install : decoy);
    // The confirmation, if any, is all that is logged.
    EXPECT_EQ(captured.messages(), std::vector<wxString>(test.messages.begin(), test.messages.end()));
    EXPECT_EQ(captured.entries().size(), test.messages.size());

    // Again, with the folder gone: nothing to do, nothing to report.
    captured.clear();
    test.operation();
    EXPECT_EQ(listTree(root), without(before, test.removed));
    EXPECT_EQ(captured.entries().size(), test.messages.size());
}

INSTANTIATE_TEST_SUITE_P(
    EachOperation, DeletionTest,
    testing::Values(
        DeletionCase{"cleanServerCache", cleanServerCache, "inst/php/web1.1/var/cache", true, {}},
        DeletionCase{"cleanClientCache", cleanClientCache, "inst/cache", true, {}},
        DeletionCase{"deleteEngineCache", deleteEngineCache, "inst/cache", false, {}},
        DeletionCase{"cleanCacheCommand", cleanCacheCommand, "inst/php/web1.1/var/cache", true,
                     {L"Le nettoyage du cache est terminé."}},
        DeletionCase{"cleanClientCacheCommand", cleanClientCacheCommand, "inst/cache", true,
                     {L"Le nettoyage du cache est terminé."}}),
    [](const testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

// The installation folder cannot be entered: the working directory stays at
// the decoy, whose folders of the same names must survive.
class UnreachableInstallationTest : public MaintenanceTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnreachableInstallationTest, DeletesNothingInTheCurrentFolder)
{
    installDir = GetParam() == std::string() ? wxString() : root + "/" + GetParam();
    writeRecorder(decoy + "/update_db.sh", log);
    const std::set<std::string> before = listTree(root);

    CapturedLog captured;
    runMaintenance();
    cleanServerCache();
    cleanClientCache();
    deleteEngineCache();

    EXPECT_EQ(listTree(root), before);
    EXPECT_TRUE(readRecords(log).empty()); // the decoy's script did not run either
    EXPECT_EQ(currentDir(), decoy);
    EXPECT_FALSE(captured.errors().empty());
    for (const wxString& error : captured.errors()) // only the changes of folder report
        EXPECT_TRUE(error.Contains(L"/ Accès impossible 2") || error.Contains("working directory")) << error;
    EXPECT_TRUE(captured.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(MissingOrEmpty, UnreachableInstallationTest, testing::Values("missing", ""));

TEST_F(MaintenanceTest, RemovesLinksInsideTheFolderButNeverWhatTheyPointTo)
{
    symlinkTo(root + "/outside", install + serverCache + "/folder-link");
    symlinkTo(root + "/outside/keep.txt", install + serverCache + "/file-link");
    const std::set<std::string> before = listTree(root);

    CapturedLog captured;
    cleanServerCache();

    EXPECT_EQ(listTree(root), without(before, "inst/php/web1.1/var/cache"));
    EXPECT_EQ(readFile(root + "/outside/keep.txt"), "keep");
    EXPECT_TRUE(captured.entries().empty());
}

// Data kept on another disk: the cache folder, or a folder on the way to it,
// is a link placed in the installation. The cache is emptied through it; the
// link and the folder it leads to stay, so the layout keeps working.
struct LinkedCase {
    const char* name;
    const char* link;      // below the installation
    const char* target;    // below the temporary folder
    const char* contents;  // below the target: the cache (all that is there)
    void (*command)();
    const wchar_t* message;
};

class LinkedFolderTest : public MaintenanceTest, public testing::WithParamInterface<LinkedCase> {};

TEST_P(LinkedFolderTest, DeletesTheCacheThroughTheLink)
{
    const LinkedCase& test = GetParam();
    const wxString link = install + "/" + test.link;
    const wxString target = root + "/" + test.target;
    ASSERT_TRUE(wxFileName::Rmdir(link, wxPATH_RMDIR_RECURSIVE));
    writeFile(target + "/" + test.contents + "/x/data", "cached");
    writeFile(target + "/" + test.contents + "/y", "cached");
    writeFile(root + "/outside-inside/keep.txt", "keep");
    symlinkTo(root + "/outside-inside", target + "/" + test.contents + "/x/link");
    symlinkTo(target, link);

    CapturedLog captured;
    test.command();

    EXPECT_EQ(captured.messages(), std::vector<wxString>{test.message});
    EXPECT_TRUE(captured.errors().empty());
    EXPECT_TRUE(listTree(target).empty()) << *listTree(target).begin() << " was left";
    EXPECT_EQ(readFile(root + "/outside-inside/keep.txt"), "keep");
    struct stat info {};
    EXPECT_EQ(lstat(link.utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link itself stays";
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedFolderTest,
    testing::Values(
        // The engine's cache folder itself is the link: its folder is emptied.
        LinkedCase{"EngineCacheIsALink", "cache", "disk/engine-cache", "", cleanClientCacheCommand,
                   L"Le nettoyage du cache est terminé."},
        // The web application's "var" is a link: its cache below it goes.
        LinkedCase{"LinkOnTheWay", "php/web1.1/var", "disk/var", "cache", cleanCacheCommand,
                   L"Le nettoyage du cache est terminé."}),
    [](const testing::TestParamInfo<LinkedCase>& info) { return std::string(info.param.name); });

// What the command could not delete is said, with the path and the reason,
// instead of a confirmation that would not be true.
TEST_F(MaintenanceTest, ADeletionThatFailsIsReportedNotConfirmed)
{
    const wxString stuck = install + serverCache + "/prod/deep";
    const wxString file = stuck + "/b.php";
    // A user cannot delete in a folder without write permission; root needs an
    // immutable file for that.
    const bool root = geteuid() == 0;
    int fd = -1;
    if (root) {
        fd = open(file.utf8_str(), O_RDONLY);
        int flags = 0;
        if (fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
            (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
            if (fd >= 0)
                close(fd);
            GTEST_SKIP() << "this file system keeps no immutable files";
        }
    } else {
        ASSERT_EQ(chmod(stuck.utf8_str(), 0555), 0);
    }

    writeRecorder(install + "/cmd/update_db.sh", log);
    CapturedLog captured;
    cleanCacheCommand();
    setupCommand();

    if (root) {
        int flags = 0;
        ioctl(fd, FS_IOC_GETFLAGS, &flags);
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
        close(fd);
    } else {
        chmod(stuck.utf8_str(), 0755);
    }
    EXPECT_TRUE(captured.messages().empty()) << captured.messages()[0];
    const std::vector<wxString> errors = captured.errors();
    ASSERT_EQ(errors.size(), 2u) << errors[0] << "\n" << errors.back();
    for (const wxString& error : errors) {
        EXPECT_TRUE(error.StartsWith(L"E4610 Suppression impossible : " + file + " (")) << error;
        EXPECT_TRUE(error.Contains(root ? "Operation not permitted" : "Permission denied")) << error;
    }
    // What could go went.
    EXPECT_FALSE(exists(install + serverCache + "/a.php"));
    EXPECT_FALSE(exists(install + "/cache"));
}

TEST_F(MaintenanceTest, UpdateDatabaseWaitsForTheScriptInTheFolderCmd)
{
    writeRecorder(install + "/cmd/update_db.sh", log, "sleep 0.5; : > '" + (root + "/updated").utf8_string() + "'");

    CapturedLog captured;
    updateDatabase();

    EXPECT_TRUE(exists(root + "/updated"));
    const std::vector<Recorded> records = readRecords(log);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].program, "update_db.sh");
    EXPECT_EQ(records[0].folder, install + "/cmd");
    EXPECT_TRUE(records[0].arguments.empty());
    EXPECT_EQ(currentDir(), install + "/cmd");
    EXPECT_TRUE(captured.entries().empty());
}

TEST_F(MaintenanceTest, SetupUpdatesFirstThenDeletesBothCachesAndConfirmsOnce)
{
    // The script notes whether both caches were still there while it ran.
    const std::string check = "sleep 0.3; [ -d '" + (install + serverCache).utf8_string() + "' ] && [ -d '" +
        (install + "/cache").utf8_string() + "' ] && : > '" + (root + "/caches-seen").utf8_string() + "'";
    writeRecorder(install + "/cmd/update_db.sh", log, check);
    const std::set<std::string> before = listTree(root);

    CapturedLog captured;
    setupCommand();

    EXPECT_TRUE(exists(root + "/caches-seen"));
    std::set<std::string> expected = without(without(before, "inst/php/web1.1/var/cache"), "inst/cache");
    expected.insert({"caches-seen", "log"});
    EXPECT_EQ(listTree(root), expected);
    EXPECT_EQ(currentDir(), install);
    EXPECT_EQ(captured.messages(), std::vector<wxString>{L"La maintenance est terminée."});
}

struct CommandCase {
    const char* name;
    void (*command)();
    const wchar_t* message;
};

class CommandMessageTest : public MaintenanceTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandMessageTest, ConfirmsEachTimeWithItsOwnWords)
{
    writeRecorder(install + "/cmd/update_db.sh", log);
    CapturedLog captured;
    GetParam().command();
    GetParam().command();
    const wxString message(GetParam().message);
    EXPECT_EQ(captured.messages(), (std::vector<wxString>{message, message}));
    EXPECT_TRUE(captured.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(EachCommand, CommandMessageTest,
                         testing::Values(CommandCase{"setup", setupCommand, L"La maintenance est terminée."},
                                         CommandCase{"cleanCache", cleanCacheCommand,
                                                     L"Le nettoyage du cache est terminé."},
                                         CommandCase{"cleanClientCache", cleanClientCacheCommand,
                                                     L"Le nettoyage du cache est terminé."}),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

} // namespace
