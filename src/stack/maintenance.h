#pragma once
// Maintenance of a server installation: database update, cache cleaning.

namespace mgx {

void updateDatabase();   // runs cmd/update_db.sh and waits for it
void cleanServerCache(); // deletes php/web1.1/var/cache
void cleanClientCache(); // deletes the engine's "cache"
void runMaintenance();   // the three, in that order

} // namespace mgx
