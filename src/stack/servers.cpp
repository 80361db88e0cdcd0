#include "servers.h"

#include "globals.h"
#include "process.h"
#include "settings.h"

#include <cstdint>

namespace mgx {

namespace {

// The web server answers on every interface of the machine, so that other
// workstations reach the installation.
const bool listenOnAllInterfaces = true;

void storeId(const char* key, uint32_t id)
{
    writeSetting(key, static_cast<long>(id));
}

} // namespace

// Each start needs its folder: after a failed changeDir the working directory
// is wherever the previous step left it, and a relative program name there
// may reach a program outside the installation ("../../php" from cmd does).
// Such a start is skipped, as if the program had not been found.

bool startDatabaseServer()
{
    uint32_t id = 0;
    if (changeDir(installDir + "/mysql/bin"))
        id = launchProcess("mysqld", wxString(), false);
    storeId("mysqlServerId", id);

    if (firstRun && changeDir(installDir + "/mysql/bin")) {
        // Right after the server process exists; the tools wait for it themselves.
        launchProcess("mysql_upgrade", wxString(), true);
        launchProcess("mysqlcheck", "mysqlcheck.exe -A -r", true);
    }

    if (changeDir(installDir + "/cmd"))
        launchProcess("dump.sh", wxString(), false);
    return true;
}

wxString webServerCommandLine(bool allInterfaces)
{
    const wxString host = allInterfaces ? "0.0.0.0" : "localhost";
    return wxString::Format("php.exe -S %s:%ld index.php", host, webServerPort);
}

bool startServers()
{
    startDatabaseServer();

    uint32_t id = 0;
    if (changeDir(installDir + "/php/web1.1/public"))
        id = launchProcess("../../php", webServerCommandLine(listenOnAllInterfaces), false);
    storeId("phpServerId", id);

    changeDir(installDir);
    return true;
}

bool stopServers()
{
    for (const char* key : {"phpServerId", "mysqlServerId"}) {
        long id = 0;
        if (readSetting(key, id) && id != 0)
            deleteSetting(key);
    }
    return true;
}

} // namespace mgx
