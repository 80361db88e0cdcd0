// The shell killed with SIGKILL while it writes its settings. strace stops it
// at a chosen system call of the write (the temporary file's fsync, the
// rename over the old file, the folder's fsync after it), so that the kill
// lands inside the write every time: the settings file must then hold the
// old or the new values, readable, and the servers the shell started go on
// running under the ids it stored.
#include "demo_install.h"
#include "demo_layout.h"
#include "file_access.h"
#include "mgx_run.h"
#include "process_sweep.h"
#include "ribbon_button.h"
#include "session.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <regex>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

const char* const watchedCalls = "trace=fsync,rename,renameat,renameat2";

// Every line is "key=value" with a key the program writes: the file was
// written whole, not cut or mixed.
bool wellFormed(const std::string& settings)
{
    static const std::regex line(
        "(server|phpServerId|mysqlServerId|phpServerStartTime|mysqlServerStartTime|locale)=[^\\n]*\\n");
    std::string rest = settings;
    std::smatch m;
    while (!rest.empty()) {
        if (!std::regex_search(rest, m, line, std::regex_constants::match_continuous))
            return false;
        rest = m.suffix();
    }
    return true;
}

pid_t idOf(const UserProfile& profile, const DemoInstall& install, const char* key)
{
    const std::optional<std::string> value = profile.setting(install, key);
    return value ? static_cast<pid_t>(std::atol(value->c_str())) : 0;
}

size_t databaseServersOf(const DemoInstall& install)
{
    size_t n = 0;
    for (const ProcessInfo& p : listProcesses())
        n += p.cmdline.find("mariadbd") != std::string::npos && belongsTo(p, install.dir());
    return n;
}

// strace attached to the shell's main thread (where the settings are written),
// killing it at the chosen call. The calls it saw, with their files, go to
// callsFile: when the shell is killed elsewhere than meant, they say where.
std::unique_ptr<ChildProcess> killAt(const DemoInstall& install, pid_t pid, const std::string& inject,
                                     std::string& callsFile)
{
    static int count = 0;
    ++count;
    callsFile = install.scratch("strace-" + std::to_string(count) + ".calls");
    SpawnOptions options;
    options.argv = {"strace", "-y", "-o", callsFile, "-e", watchedCalls, "-e", "inject=" + inject, "-p",
                    std::to_string(pid)};
    options.outputFile = install.scratch("strace-" + std::to_string(count) + ".out");
    auto strace = std::make_unique<ChildProcess>(options);
    if (!waitUntil([&] { return readAll(options.outputFile).find("attached") != std::string::npos; }, 10000ms))
        return nullptr;
    return strace;
}

struct KillPoint {
    const char* name;
    const char* inject;
    bool newValues;     // the kill came after the rename
};

TEST(KilledWhileWritingSettings, LeavesTheOldOrTheNewValuesAndTheServersRunning)
{
    DemoInstall install(DemoInstall::Kind::Server);
    UserProfile profile(install.scratch("user"));
    const AccessLog log = install.accessLog();
    // Kept to the end: the servers are in the process group of the shell that
    // started them, which ends with that shell's object.
    std::vector<std::unique_ptr<MgxRun>> runs;
    const auto startShell = [&] {
        const size_t mark = log.mark();
        runs.push_back(std::make_unique<MgxRun>(install, profile));
        ASSERT_TRUE(runs.back()->waitForFrame()) << runs.back()->describe();
        ASSERT_TRUE(log.waitFor("CALL hideBanner", mark, 90000ms)) << log.since(mark) << runs.back()->describe();
    };

    ASSERT_NO_FATAL_FAILURE(startShell());
    const pid_t database = idOf(profile, install, "mysqlServerId");
    const pid_t web = idOf(profile, install, "phpServerId");
    ASSERT_TRUE(database > 0 && web > 0) << profile.settingsText(install);

    // The language choice writes "locale": killed inside that write.
    const KillPoint points[] = {
        {"at the temporary file's fsync", "fsync:signal=KILL", false},
        {"at the rename over the old file", "rename,renameat,renameat2:signal=KILL", false},
        {"at the folder's fsync after the rename", "fsync:signal=KILL:when=2", true},
    };
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.name);
        if (!runs.back()->running()) {
            ASSERT_NO_FATAL_FAILURE(startShell());
        }
        MgxRun& mgx = *runs.back();
        const std::string before = profile.settingsText(install);
        const std::string temporary = profile.settingsPath(install) + ".tmp" + std::to_string(mgx.pid());

        std::string calls;
        const std::unique_ptr<ChildProcess> strace = killAt(install, mgx.pid(), point.inject, calls);
        ASSERT_TRUE(strace) << "strace did not attach";
        ASSERT_TRUE(desktop().clickIn(mgx.frame(), layout::viewTab.x, layout::viewTab.y));
        ASSERT_TRUE(clickRibbonButton(desktop(), mgx.frame(), layout::language)) << mgx.describe();
        const std::optional<WindowId> dialog = mgx.waitForWindowOtherThan({mgx.frame()});
        ASSERT_TRUE(dialog) << mgx.describe() << "calls seen:\n" << readAll(calls);
        ASSERT_TRUE(desktop().focus(*dialog));
        desktop().key("End"); // Arabic
        desktop().key("Return");

        ASSERT_TRUE(mgx.waitExit(30000ms)) << "not killed\n" << mgx.describe() << "calls seen:\n" << readAll(calls);
        ASSERT_TRUE(mgx.waitStatus());
        EXPECT_TRUE(WIFSIGNALED(*mgx.waitStatus()) && WTERMSIG(*mgx.waitStatus()) == SIGKILL);

        const std::string after = profile.settingsText(install);
        EXPECT_TRUE(wellFormed(after)) << after;
        EXPECT_EQ(profile.setting(install, "locale"), point.newValues ? std::optional<std::string>("ar_AR")
                                                                      : std::nullopt)
            << after;
        if (!point.newValues) {
            EXPECT_EQ(after, before);
        }
        // Killed inside the write: the new text was still in the temporary file.
        EXPECT_EQ(fileExists(temporary), !point.newValues);
        EXPECT_EQ(idOf(profile, install, "mysqlServerId"), database) << after;
        EXPECT_EQ(idOf(profile, install, "phpServerId"), web) << after;
        EXPECT_TRUE(isAlive(database) && isAlive(web));
        EXPECT_TRUE(install.webServerAnswers());
    }

    // Killed while storing the ids at start-up: the database's id and start
    // time were written (two writes), the web server's id was being written
    // (the third) and is lost; both servers run, and the next start finds
    // them instead of starting more.
    runs.clear();
    install.endProcesses();
    ASSERT_TRUE(waitUntil([&] { return databaseServersOf(install) == 0 && !install.webServerAnswers(); }, 30000ms));
    UserProfile fresh(install.scratch("user-startup"));
    MgxRun killed(install, fresh, {},
                  {"strace", "-o", "/dev/null", "-e", watchedCalls, "-e",
                   "inject=rename,renameat,renameat2:signal=KILL:when=3"});
    ASSERT_TRUE(killed.waitExit(90000ms)) << killed.describe();
    const std::string settings = fresh.settingsText(install);
    EXPECT_TRUE(wellFormed(settings)) << settings;
    const pid_t storedDatabase = idOf(fresh, install, "mysqlServerId");
    EXPECT_TRUE(storedDatabase > 0 && isAlive(storedDatabase) && belongsTo(storedDatabase, install.dir())) << settings;
    EXPECT_FALSE(fresh.setting(install, "phpServerId")) << settings;
    // It was killed inside that write: its text is in the temporary file.
    const std::string folder = fresh.settingsPath(install).substr(0, fresh.settingsPath(install).rfind('/'));
    std::string temporary;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name).find(".conf.tmp") != std::string::npos)
                temporary = readAll(folder + "/" + entry->d_name);
        closedir(dir);
    }
    EXPECT_NE(temporary.find("phpServerId="), std::string::npos) << temporary;
    EXPECT_TRUE(waitUntil([&] { return install.webServerAnswers(); }, 90000ms)) << "the web server was not started";

    const size_t mark = log.mark();
    MgxRun next(install, fresh);
    ASSERT_TRUE(next.waitForFrame()) << next.describe();
    EXPECT_TRUE(log.waitFor("CALL hideBanner", mark, 90000ms)) << log.since(mark);
    EXPECT_EQ(databaseServersOf(install), 1u);
    EXPECT_EQ(idOf(fresh, install, "mysqlServerId"), storedDatabase);
}

} // namespace
} // namespace mgx::e2e
