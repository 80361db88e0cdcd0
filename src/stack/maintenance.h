#pragma once
// Maintenance of a server installation: database update, cache cleaning.
// Deletions name their folder by its full path under installDir, never
// relative to the working directory.

#include "folder_removal.h"

namespace mgx {

void updateDatabase();            // runs cmd/update_db.sh and waits for it
RemovalResult cleanServerCache(); // deletes php/web1.1/var/cache
RemovalResult cleanClientCache(); // deletes the engine's "cache"
// The three, in that order; the first deletion that failed, if any.
RemovalResult runMaintenance();

// Deletes installDir + "/cache" silently and leaves the working directory
// alone: start-up empties the engine cache with it.
void deleteEngineCache();

} // namespace mgx
