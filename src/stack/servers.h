#pragma once
// The local web and database servers of a server installation.

#include <wx/string.h>

namespace mgx {

bool startDatabaseServer();
// Database server, its follow-up tasks, then the web server; records both ids.
// Leaves the working directory at installDir.
bool startServers();
// Forgets the stored ids that are not 0; ends no process. Start-up's first-run
// branch forgets the ids through it as well.
bool stopServers();

// The web server's command line: "php.exe -S <host>:<webServerPort> index.php",
// host "0.0.0.0" for all interfaces, else "localhost".
wxString webServerCommandLine(bool allInterfaces);

} // namespace mgx
