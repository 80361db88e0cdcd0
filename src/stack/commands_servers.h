#pragma once
// The server commands of the main window ("START_SERVER", "STOP_SERVER"):
// each tells the user, in the chosen language, what came of it.

namespace mgx {

// Starts the local servers unless the web server already answers; then says so
// and starts nothing, keeping the ids of the servers that run.
void startServersCommand();
// Ends the servers this shell started (stopServers) and reports: stopped,
// nothing to stop, or which one could not be stopped and why.
void stopServersCommand();

} // namespace mgx
