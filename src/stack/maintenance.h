#pragma once
// Maintenance of a server installation: database update, cache cleaning.
// Deletions name their folder by its full path under installDir, never
// relative to the working directory.

namespace mgx {

void updateDatabase();   // runs cmd/update_db.sh and waits for it
void cleanServerCache(); // deletes php/web1.1/var/cache
void cleanClientCache(); // deletes the engine's "cache"
void runMaintenance();   // the three, in that order

// Deletes installDir + "/cache" silently and leaves the working directory
// alone: start-up empties the engine cache with it.
void deleteEngineCache();

} // namespace mgx
