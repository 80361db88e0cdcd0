#pragma once
// The local web and database servers of a server installation.

#include <wx/string.h>

#include <chrono>
#include <vector>

namespace mgx {

// Starts the database server with its follow-up tasks; records its id. A
// database server that this shell recorded and that still runs is kept: a
// second one on the same data would end at once and its id would replace the
// living one's.
bool startDatabaseServer();
// The web server; records its id. Leaves the working directory at installDir.
bool startWebServer();
// Database server, its follow-up tasks, then the web server; records both ids
// and, beside each, the start time that identifies the process. Leaves the
// working directory at installDir.
bool startServers();

// What became of one recorded server at a stop.
enum class StopResult {
    NotRecorded,   // no id, or 0: nothing was started
    NotRunning,    // the recorded process has ended (its id may name another now)
    Stopped,       // ended on request
    Forced,        // ended only when forced, after the grace period
    NotIdentified, // an id without its start time: never signalled
    Failed,        // still runs: reason says why
};

struct ServerStop {
    const char* key = ""; // "phpServerId" or "mysqlServerId"
    long id = 0;
    StopResult result = StopResult::NotRecorded;
    wxString reason; // for Failed
};

// Ends the servers this shell started: for each stored id that is not 0 and
// still names the process recorded with it, its process group is asked to end
// (SIGTERM), waited for up to grace, then forced (SIGKILL). No other process
// is ever signalled. The ids of servers that no longer run are deleted; a
// stored 0 stays. The web server is listed first.
std::vector<ServerStop> stopServers(std::chrono::milliseconds grace = std::chrono::seconds(20));

// True when the database server this shell recorded still runs.
bool databaseServerRuns();

// True when a program accepts connections on the local port (the web server's
// port is still taken).
bool localPortAccepts(long port);

// The web server's command line: "php.exe -S <host>:<webServerPort> index.php",
// host "0.0.0.0" for all interfaces, else "localhost".
wxString webServerCommandLine(bool allInterfaces);

} // namespace mgx
