#include "maintenance.h"

#include "folder_removal.h"
#include "globals.h"
#include "process.h"

namespace mgx {

void updateDatabase()
{
    // Without the folder cmd a relative "update_db.sh" would be looked for
    // wherever the working directory happens to be.
    if (changeDir(installDir + "/cmd"))
        launchProcess("update_db.sh", wxString(), true);
}

void deleteEngineCache()
{
    removeFolderBelow(installDir, "cache");
}

RemovalResult cleanServerCache()
{
    changeDir(installDir);
    return removeFolderBelow(installDir, "php/web1.1/var/cache");
}

RemovalResult cleanClientCache()
{
    changeDir(installDir);
    return removeFolderBelow(installDir, "cache");
}

RemovalResult runMaintenance()
{
    updateDatabase();
    const RemovalResult server = cleanServerCache();
    const RemovalResult client = cleanClientCache();
    return server ? client : server;
}

} // namespace mgx
