// The bundled demo installation, for real: assembled by scripts/make-install
// into folders a user may choose (blanks, accents, a quote, a deep path), its
// MariaDB and PHP started by startServers, reached by the probe and the
// interface download, its database updated by updateDatabase; and a database
// server that cannot start, as the web application reports it.
#include "free_port.h"
#include "descriptor.h"
#include "globals.h"
#include "interface_download.h"
#include "maintenance.h"
#include "process.h"
#include "server_connection.h"
#include "servers.h"
#include "settings.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <csignal>
#include <cstdio>
#include <thread>

using mgx::test::TempDir;
using mgx::test::readFile;

namespace {

using namespace std::chrono_literals;

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// A word for the shell, whatever it holds.
std::string shellWord(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool gone(pid_t pid) { return kill(pid, 0) != 0; }

void endProcess(long pid, bool withChildren)
{
    if (pid <= 0)
        return;
    if (withChildren)
        run("pkill -TERM -P " + std::to_string(pid));
    kill(static_cast<pid_t>(pid), SIGTERM);
    for (int i = 0; i < 300 && !gone(static_cast<pid_t>(pid)); ++i)
        std::this_thread::sleep_for(100ms);
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(100ms))
        if (condition())
            return true;
    return condition();
}

bool isSocket(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A Unix socket address holds 107 bytes of path.
constexpr size_t socketPathMax = 107;

// Folders of several levels, each with blanks and an accent, for installations
// whose own mysql/run/mysqld.sock would not fit a socket address.
std::string deepFolder(int levels)
{
    std::string folder;
    for (int i = 1; i <= levels; ++i)
        folder += "niveau très profond " + std::to_string(i) + "/";
    return folder + "inst";
}

// Where the database socket is expected.
enum class SocketPlace {
    Inside,      // mysql/run/mysqld.sock of the installation
    RuntimeDir,  // $XDG_RUNTIME_DIR/mgx-<key>.sock
    PrivateTemp, // /tmp/mgx-<uid>/mgx-<key>.sock
};

class DemoStack : public testing::Test {
protected:
    void TearDown() override
    {
        long id = 0;
        if (wxConfigBase::Get(false)) {
            if (mgx::readSetting("phpServerId", id))
                endProcess(id, true);
            if (mgx::readSetting("mysqlServerId", id))
                endProcess(id, false);
        }
        delete wxConfigBase::Set(nullptr);
        mgx::firstRun = false;
        wxSetWorkingDirectory(previousDir);
        wxUnsetEnv("MGX_LISTEN_HOST");
        if (hadRuntime)
            wxSetEnv("XDG_RUNTIME_DIR", previousRuntime);
        else
            wxUnsetEnv("XDG_RUNTIME_DIR");
    }

    // Assembles the demo into the temporary folder's sub-folder `folder` and
    // makes it the shell's installation. runtime: the user's runtime folder,
    // or none (unset) when empty.
    void assemble(const std::string& folder, const wxString& runtime)
    {
        previousDir = wxGetCwd();
        hadRuntime = wxGetEnv("XDG_RUNTIME_DIR", &previousRuntime);
        if (runtime.empty())
            wxUnsetEnv("XDG_RUNTIME_DIR");
        else
            wxSetEnv("XDG_RUNTIME_DIR", runtime);
        wxSetEnv("XDG_CONFIG_HOME", config.path());
        wxSetEnv("MGX_LISTEN_HOST", "127.0.0.1");
        install = root.path().utf8_string() + "/" + folder;
        const std::string command = "bash " + shellWord((mgx::test::sourceDir() + "/scripts/make-install").utf8_string()) +
                                    " " + shellWord(install) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        mgx::installDir = wxString::FromUTF8(install);
        ASSERT_TRUE(mgx::changeDir(mgx::installDir));
        ASSERT_TRUE(mgx::readDescriptor());
        mgx::serverMode = true;
        mgx::onlineMode = false;
        mgx::openSettings();
        // The demo's own port may be taken on this machine: use a free one.
        mgx::webServerPort = mgx::test::freePort();
        mgx::serverAddress = "localhost";
        base = "http://127.0.0.1:" + std::to_string(mgx::webServerPort);
    }

    std::string path(const std::string& relative) const { return install + "/" + relative; }

    // The name of the socket outside the installation: "mgx-" and 16 hex digits of the path's SHA-1.
    std::string outsideSocketName() const
    {
        const std::string sum = run("printf %s " + shellWord(install) + " | sha1sum");
        return "mgx-" + sum.substr(0, 16) + ".sock";
    }

    std::string socketAt(SocketPlace place) const
    {
        switch (place) {
        case SocketPlace::Inside:
            return path("mysql/run/mysqld.sock");
        case SocketPlace::RuntimeDir:
            return runtime.path().utf8_string() + "/" + outsideSocketName();
        case SocketPlace::PrivateTemp:
            return "/tmp/mgx-" + std::to_string(getuid()) + "/" + outsideSocketName();
        }
        return {};
    }

    std::string sql(const std::string& socket, const std::string& query) const
    {
        return run("mariadb --no-defaults --socket=" + shellWord(socket) +
                   " --batch --skip-column-names mgx_demo -e " + shellWord(query) + " 2>&1");
    }

    // A page of the web application: its status, then its body.
    std::string get(const std::string& page) const
    {
        return run("curl -s -w '\\n%{http_code}' " + shellWord(base + page));
    }

    long storedId(const char* key)
    {
        long id = 0;
        mgx::readSetting(key, id);
        return id;
    }

    TempDir root;
    TempDir config;
    TempDir runtime;
    std::string install;
    std::string base;
    wxString previousDir;
    wxString previousRuntime;
    bool hadRuntime = false;
};

struct FolderCase {
    const char* name;
    std::string folder;
    bool withRuntimeDir;
    SocketPlace socket;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.folder; }

class DemoStackInFolder : public DemoStack, public testing::WithParamInterface<FolderCase> {};

TEST_P(DemoStackInFolder, StartsServesUpdatesAndStops)
{
    const FolderCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(assemble(c.folder, c.withRuntimeDir ? runtime.path() : wxString()));
    ASSERT_EQ(path("mysql/run/mysqld.sock").size() > socketPathMax, c.socket != SocketPlace::Inside)
        << "the case's folder is not of the depth it means: " << install;

    // A backup an older version left open to all, in a folder open to all.
    const wxString backups = wxString::FromUTF8(path("cmd/backups"));
    mgx::test::writeFile(backups + "/earlier.sql", "-- earlier\n");
    ::chmod(backups.utf8_str(), 0755);
    ::chmod((backups + "/earlier.sql").utf8_str(), 0644);

    // A first run: the upgrade and check tools run against the new server too.
    mgx::firstRun = true;
    ASSERT_FALSE(mgx::probeServer());
    ASSERT_TRUE(mgx::startServers());
    mgx::firstRun = false;
    EXPECT_EQ(wxGetCwd(), mgx::installDir);
    ASSERT_NE(storedId("mysqlServerId"), 0);
    ASSERT_NE(storedId("phpServerId"), 0);

    ASSERT_TRUE(waitFor([] { return mgx::probeServer(); }, 30s))
        << "the web server never answered /robots.txt\n" << readFile(wxString::FromUTF8(path("mysql/log/error.log")));

    // The socket is where the rule puts it, and works.
    const std::string socket = socketAt(c.socket);
    EXPECT_TRUE(isSocket(socket)) << socket;
    EXPECT_LE(socket.size(), socketPathMax);
    if (c.socket == SocketPlace::PrivateTemp) {
        struct stat folder {};
        ASSERT_EQ(::stat(("/tmp/mgx-" + std::to_string(getuid())).c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_EQ(folder.st_uid, getuid());
    }
    const std::string first = sql(socket, "SELECT name FROM customers ORDER BY id LIMIT 1");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.find("ERROR"), std::string::npos) << first;
    // The upgrade leaves its mark: mysql_upgrade_info up to MariaDB 10.x,
    // mariadb_upgrade_info from 11 on.
    EXPECT_TRUE(mgx::test::exists(wxString::FromUTF8(path("mysql/data/mysql_upgrade_info"))) ||
                mgx::test::exists(wxString::FromUTF8(path("mysql/data/mariadb_upgrade_info"))))
        << "mysql_upgrade did not run through";

    ASSERT_TRUE(mgx::downloadInterface());
    ASSERT_NE(mgx::interfaceDocument.GetRoot(), nullptr);
    EXPECT_NE(mgx::interfaceText.Find("Gestion commerciale"), wxNOT_FOUND);

    // A page that reads the database.
    std::string customers;
    waitFor([&] { return (customers = get("/customers")).find("<table") != std::string::npos; }, 30s);
    EXPECT_NE(customers.find(first.substr(0, first.find('\n'))), std::string::npos) << customers.substr(0, 400);
    EXPECT_EQ(customers.substr(customers.size() - 3), "200");

    // Each migration runs once.
    mgx::updateDatabase();
    EXPECT_EQ(wxGetCwd(), mgx::installDir + "/cmd");
    const std::string applied = sql(socket, "SELECT COUNT(*) FROM schema_migrations");
    ASSERT_GT(std::atoi(applied.c_str()), 0) << applied;
    mgx::updateDatabase();
    EXPECT_EQ(sql(socket, "SELECT COUNT(*) FROM schema_migrations"), applied);
    // A script run from another environment (no runtime folder) finds the same server.
    EXPECT_NE(run("env -u XDG_RUNTIME_DIR " + shellWord(path("cmd/update_db.sh")) + " 2>&1").find("0 migration"),
              std::string::npos);

    // The dump started after the database start wrote a real dump (renamed
    // into place once complete).
    wxArrayString dumps;
    waitFor(
        [&] {
            dumps.clear();
            wxDir::GetAllFiles(backups, &dumps, "mgx_demo-*.sql");
            return !dumps.empty();
        },
        30s);
    ASSERT_FALSE(dumps.empty());
    EXPECT_NE(readFile(dumps[0]).find("CREATE TABLE"), std::string::npos);
    // The whole customer database: for its owner's eyes only, and so is the
    // earlier backup now.
    for (const wxString& file : {backups, dumps[0], backups + "/earlier.sql"}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.utf8_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 077, 0u) << file << " is open to others: " << std::oct << (info.st_mode & 07777);
    }
    EXPECT_FALSE(mgx::test::exists(wxString::FromUTF8(path("mysql/log/failure.txt"))));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DemoStackInFolder,
    testing::Values(FolderCase{"BlanksAccentsAndQuote", "dir with space/été l'inst", true, SocketPlace::Inside},
                    FolderCase{"DeepWithRuntimeFolder", deepFolder(4), true, SocketPlace::RuntimeDir},
                    FolderCase{"DeepWithoutRuntimeFolder", deepFolder(8), false, SocketPlace::PrivateTemp}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // Shell commands run in the installation folder before the start.
    std::string damage;
    // What the line says failed.
    std::string what;
    // A piece of the server's own message it quotes.
    std::string cause;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.damage; }

class DemoStackFailure : public DemoStack, public testing::WithParamInterface<FailureCase> {};

TEST_P(DemoStackFailure, SaysWhyOnTheUnavailablePage)
{
    const FailureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(assemble("dir with space/été l'inst", runtime.path()));
    ASSERT_EQ(std::system(("cd " + shellWord(install) + " && (" + c.damage + ") >/dev/null 2>&1").c_str()), 0);

    ASSERT_TRUE(mgx::startServers());
    const wxString failureFile = wxString::FromUTF8(path("mysql/log/failure.txt"));
    ASSERT_TRUE(waitFor([&] { return !readFile(failureFile).empty(); }, 60s))
        << readFile(wxString::FromUTF8(path("mysql/log/error.log")));

    // One line: what failed, the cause, where the log is.
    const std::string line = readFile(failureFile);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_NE(line.find(c.what), std::string::npos) << line;
    EXPECT_NE(line.find(c.cause), std::string::npos) << line;
    EXPECT_NE(line.find("see " + path("mysql/log/error.log")), std::string::npos) << line;

    // The page that needs the database shows it, escaped.
    std::string escaped;
    for (char ch : line.substr(0, line.size() - 1))
        escaped += ch == '\'' ? std::string("&#039;") : ch == '&' ? std::string("&amp;") : std::string(1, ch);
    std::string page;
    waitFor([&] { return (page = get("/customers")).find("indisponible") != std::string::npos; }, 30s);
    EXPECT_EQ(page.substr(page.size() - 3), "503");
    EXPECT_NE(page.find(escaped), std::string::npos) << page;

    // A script that needs the database gives up at once, with the same line.
    const auto start = std::chrono::steady_clock::now();
    const std::string dump = run(shellWord(path("cmd/dump.sh")) + " 2>&1; echo \"exit $?\"");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_NE(dump.find(line), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 7), "exit 1\n") << dump;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DemoStackFailure,
    testing::Values(
        // The first start cannot create the data folder.
        FailureCase{"SchemaThatDoesNotLoad", "printf 'THIS IS NOT SQL;\\n' >> mysql/share/schema.sql",
                    "creating the data folder failed", "ERROR"},
        // The server process itself ends: its data folder is damaged.
        FailureCase{"DamagedDataFolder",
                    "(cd mysql/bin && ./mysqld &) && cmd/update_db.sh && pid=$(cat mysql/run/mysqld.pid) && "
                    "kill $pid && while kill -0 $pid; do sleep 0.2; done && truncate -s 100 mysql/data/ibdata1",
                    "the server ended during its start", "ibdata1"},
        // A first start: the data folder is created, then the server cannot
        // listen. The cause is the server's error, not a line of the
        // creation's report before it.
        FailureCase{"FirstStartThatCannotListen", "mkdir -p mysql/run/mysqld.sock",
                    "the server ended during its start", "Bind on unix socket"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A server stopped soon after its start, before the start's watcher saw it
// answer (a busy machine, or a caller that only needed it for a moment),
// started all the same: no failure may be recorded for it.
TEST_F(DemoStack, AServerStoppedRightAfterItsStartRecordsNoFailure)
{
    ASSERT_NO_FATAL_FAILURE(assemble("dir with space/été l'inst", runtime.path()));
    // The watcher is the server's only child once the wrapper has become the
    // server; it is held, with whatever it runs, until the server has ended.
    const std::string held = run(
        "cd " + shellWord(path("mysql/bin")) + " && { ./mysqld >/dev/null 2>&1 & } && server=$! && "
        "until [ \"$(ps -o comm= -p $server)\" = mariadbd ]; do sleep 0.01; done && "
        "watcher=$(pgrep -P $server) && kill -STOP $watcher && { pkill -STOP -P $watcher; true; } && "
        "../../cmd/update_db.sh >/dev/null 2>&1 && kill $server && { wait $server; true; } && "
        "{ pkill -CONT -P $watcher; true; } && kill -CONT $watcher && "
        "while kill -0 $watcher 2>/dev/null; do sleep 0.1; done && echo held");
    ASSERT_EQ(held, "held\n");
    EXPECT_FALSE(mgx::test::exists(wxString::FromUTF8(path("mysql/log/failure.txt"))))
        << readFile(wxString::FromUTF8(path("mysql/log/failure.txt")));
}

} // namespace
