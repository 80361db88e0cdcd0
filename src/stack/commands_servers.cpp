/*
 * Starts or stops the local servers and turns the outcome into translated log messages. Stopping
 * gathers one report, logs an error for each NotIdentified or Failed entry, then adds at most one
 * closing message.
 */
#include "commands_servers.h"

#include "server_connection.h"
#include "servers.h"
#include "translations.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace mgx {

namespace {

// Every key but "phpServerId" is worded as the database server, so another kind of server needs
// its own case.
wxString serverName(const char* key)
{
    return translate(wxString(key) == "phpServerId" ? L"le serveur web" : L"le serveur de base de données");
}

} // namespace

void startServersCommand()
{
    if (probeServer()) {
        wxLogMessage("%s", translate(L"Les serveurs fonctionnent déjà."));
        return;
    }
    startServers();
}

void stopServersCommand()
{
    // Declared outside the block so that it outlives the busy cursor, which ends before the first
    // message is logged.
    std::vector<ServerStop> report;
    {
        wxBusyCursor busy; // the database server may take seconds to end cleanly
        report = stopServers();
    }
    bool stopped = false;
    for (const ServerStop& stop : report) {
        switch (stop.result) {
        case StopResult::NotRecorded:
        case StopResult::NotRunning:
            break;
        case StopResult::Stopped:
        case StopResult::Forced:
            stopped = true;
            break;
        case StopResult::NotIdentified:
            wxLogError("%s", translate(L"Impossible d'arrêter") + " " + serverName(stop.key) +
                                 wxString::Format(" (%ld) : ", stop.id) +
                                 translate(L"rien ne garantit que ce processus soit celui que le programme a démarré."));
            break;
        case StopResult::Failed:
            wxLogError("%s", translate(L"Impossible d'arrêter") + " " + serverName(stop.key) +
                                 wxString::Format(" (%ld) : ", stop.id) + translate(stop.reason));
            break;
        }
    }
    // Keeps "nothing to stop" from following an error: that message needs an empty report or only
    // NotRecorded and NotRunning entries.
    bool failed = false;
    for (const ServerStop& stop : report)
        failed = failed || stop.result == StopResult::Failed || stop.result == StopResult::NotIdentified;
    if (stopped)
        wxLogMessage("%s", translate(L"Les serveurs ont été arrêtés."));
    else if (!failed)
        wxLogMessage("%s", translate(L"Aucun serveur à arrêter."));
}

} // namespace mgx
