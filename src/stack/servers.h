#pragma once
// The local web and database servers of a server installation.

namespace mgx {

bool startDatabaseServer();
// Database server, its follow-up tasks, then the web server; records both ids.
// Leaves the working directory at installDir.
bool startServers();
// Forgets the stored ids that are not 0; ends no process.
bool stopServers();

} // namespace mgx
