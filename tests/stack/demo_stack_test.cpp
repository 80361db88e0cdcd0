// The bundled demo installation, for real: assembled by scripts/make-install,
// its MariaDB and PHP started by startServers, reached by the probe and the
// interface download, its database updated by updateDatabase.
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

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using mgx::test::TempDir;
using mgx::test::readFile;

namespace {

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

bool gone(pid_t pid) { return kill(pid, 0) != 0; }

void endProcess(long pid, bool withChildren)
{
    if (pid <= 0)
        return;
    if (withChildren)
        run("pkill -TERM -P " + std::to_string(pid));
    kill(static_cast<pid_t>(pid), SIGTERM);
    for (int i = 0; i < 300 && !gone(static_cast<pid_t>(pid)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

class DemoStackTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousDir = wxGetCwd();
        wxSetEnv("XDG_CONFIG_HOME", config.path());
        wxSetEnv("MGX_LISTEN_HOST", "127.0.0.1");
        install = root / "inst";
        const std::string command = "bash '" + (mgx::test::sourceDir() + "/scripts/make-install").utf8_string() +
                                    "' '" + install.utf8_string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        mgx::installDir = install;
        ASSERT_TRUE(mgx::changeDir(install));
        ASSERT_TRUE(mgx::readDescriptor());
        mgx::serverMode = true;
        mgx::onlineMode = false;
        mgx::openSettings();
        // The demo's own port may be taken on this machine: use a free one.
        mgx::webServerPort = mgx::test::freePort();
        mgx::serverAddress = "localhost";
    }

    void TearDown() override
    {
        long id = 0;
        if (mgx::readSetting("phpServerId", id))
            endProcess(id, true);
        if (mgx::readSetting("mysqlServerId", id))
            endProcess(id, false);
        delete wxConfigBase::Set(nullptr);
        wxSetWorkingDirectory(previousDir);
        wxUnsetEnv("MGX_LISTEN_HOST");
    }

    long storedId(const char* key)
    {
        long id = 0;
        mgx::readSetting(key, id);
        return id;
    }

    std::string sql(const std::string& query)
    {
        return run("mariadb --socket='" + (install + "/mysql/run/mysqld.sock").utf8_string() +
                   "' --batch --skip-column-names mgx_demo -e \"" + query + "\" 2>&1");
    }

    TempDir root;
    TempDir config;
    wxString install;
    wxString previousDir;
};

TEST_F(DemoStackTest, StartsServesUpdatesAndStops)
{
    ASSERT_FALSE(mgx::probeServer());
    ASSERT_TRUE(mgx::startServers());
    EXPECT_EQ(wxGetCwd(), install);
    ASSERT_NE(storedId("mysqlServerId"), 0);
    ASSERT_NE(storedId("phpServerId"), 0);

    bool answered = false;
    for (int i = 0; i < 300 && !answered; ++i) {
        answered = mgx::probeServer();
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(answered) << "the web server never answered /robots.txt";

    ASSERT_TRUE(mgx::downloadInterface());
    ASSERT_NE(mgx::interfaceDocument.GetRoot(), nullptr);
    EXPECT_NE(mgx::interfaceText.Find("Gestion commerciale"), wxNOT_FOUND);
    EXPECT_NE(mgx::interfaceText.Find("PRINT_PDF"), wxNOT_FOUND);

    // A page that reads the database.
    const std::string base = "http://127.0.0.1:" + std::to_string(mgx::webServerPort);
    std::string customers;
    for (int i = 0; i < 300; ++i) {
        customers = run("curl -s " + base + "/customers");
        if (customers.find("<table") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string names = sql("SELECT name FROM customers ORDER BY id LIMIT 1");
    ASSERT_FALSE(names.empty());
    EXPECT_NE(customers.find(names.substr(0, names.find('\n'))), std::string::npos) << customers.substr(0, 400);

    // Each migration runs once.
    mgx::updateDatabase();
    EXPECT_EQ(wxGetCwd(), install + "/cmd");
    const std::string first = sql("SELECT COUNT(*) FROM schema_migrations");
    ASSERT_GT(std::atoi(first.c_str()), 0) << first;
    mgx::updateDatabase();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM schema_migrations"), first);
    EXPECT_NE(run("'" + (install + "/cmd/update_db.sh").utf8_string() + "' 2>&1").find("0 migration"),
              std::string::npos);

    // The dump started after the database start wrote a real dump (renamed
    // into place once complete).
    wxArrayString dumps;
    for (int i = 0; i < 300 && dumps.empty(); ++i) {
        if (wxDir::Exists(install + "/cmd/backups"))
            wxDir::GetAllFiles(install + "/cmd/backups", &dumps, "*.sql");
        if (dumps.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(dumps.empty());
    EXPECT_NE(readFile(dumps[0]).find("CREATE TABLE"), std::string::npos);
}

} // namespace
