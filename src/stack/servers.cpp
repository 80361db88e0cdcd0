#include "servers.h"

#include "globals.h"
#include "process.h"
#include "process_identity.h"
#include "settings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

namespace mgx {

namespace {

// The web server answers on every interface of the machine, so that other
// workstations reach the installation.
const bool listenOnAllInterfaces = true;

// Where a server's id is kept, and beside it the start time that tells the
// recorded process apart from a later one that got the same id.
struct ServerKeys {
    const char* id;
    const char* startTime;
};
const ServerKeys webServer{"phpServerId", "phpServerStartTime"};
const ServerKeys databaseServer{"mysqlServerId", "mysqlServerStartTime"};

void record(const ServerKeys& keys, uint32_t id)
{
    writeSetting(keys.id, static_cast<long>(id));
    const std::optional<unsigned long long> start = id ? processStartTime(static_cast<pid_t>(id)) : std::nullopt;
    if (start)
        writeSetting(keys.startTime, static_cast<long>(*start));
    else
        deleteSetting(keys.startTime);
}

void forget(const ServerKeys& keys)
{
    deleteSetting(keys.id);
    deleteSetting(keys.startTime);
}

// The recorded process, when it still runs.
std::optional<pid_t> recordedProcess(const ServerKeys& keys)
{
    long id = 0, start = 0;
    if (!readSetting(keys.id, id) || id <= 0 || !readSetting(keys.startTime, start) || start < 0)
        return std::nullopt;
    const pid_t pid = static_cast<pid_t>(id);
    if (!isSameProcess(pid, static_cast<unsigned long long>(start)))
        return std::nullopt;
    return pid;
}

// A server started in a session of its own leads its process group, which
// also holds its workers: then the group is what ends. The group's id cannot
// be handed to a new process while a member of the group lives.
struct Target {
    pid_t pid;
    unsigned long long start;
    bool group;

    int signal(int number) const { return ::kill(group ? -pid : pid, number); }
    bool ended() const { return !isSameProcess(pid, start) && (!group || !groupHasLivingMembers(pid)); }
};

} // namespace

// Each start needs its folder: after a failed changeDir the working directory
// is wherever the previous step left it, and a relative program name there
// may reach a program outside the installation ("../../php" from cmd does).
// Such a start is skipped, as if the program had not been found.

bool startDatabaseServer()
{
    if (recordedProcess(databaseServer))
        return true;

    uint32_t id = 0;
    if (changeDir(installDir + "/mysql/bin"))
        id = launchProcess("mysqld", wxString(), false);
    record(databaseServer, id);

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

bool startWebServer()
{
    uint32_t id = 0;
    if (changeDir(installDir + "/php/web1.1/public"))
        id = launchProcess("../../php", webServerCommandLine(listenOnAllInterfaces), false);
    record(webServer, id);

    changeDir(installDir);
    return true;
}

bool startServers()
{
    startDatabaseServer();
    return startWebServer();
}

std::vector<ServerStop> stopServers(std::chrono::milliseconds grace)
{
    struct Pending {
        size_t index; // in report
        const ServerKeys* keys;
        Target target;
    };
    std::vector<ServerStop> report;
    std::vector<Pending> signalled;

    for (const ServerKeys* keys : {&webServer, &databaseServer}) {
        ServerStop& stop = report.emplace_back();
        stop.key = keys->id;
        long start = -1;
        if (!readSetting(keys->id, stop.id) || stop.id == 0)
            continue;
        const pid_t pid = static_cast<pid_t>(stop.id);
        if (!readSetting(keys->startTime, start) || start < 0) {
            // Recorded without its identity: whatever holds the id now may be
            // anything, so it is left alone.
            stop.result = processStartTime(pid) ? StopResult::NotIdentified : StopResult::NotRunning;
            forget(*keys);
            continue;
        }
        const Target target{pid, static_cast<unsigned long long>(start), getpgid(pid) == pid};
        if (stop.id < 0 || !isSameProcess(pid, target.start)) {
            stop.result = StopResult::NotRunning;
            forget(*keys);
            continue;
        }
        if (target.signal(SIGTERM) != 0 && errno != ESRCH) {
            stop.result = StopResult::Failed;
            stop.reason = wxString::FromUTF8(std::strerror(errno));
            continue;
        }
        stop.result = StopResult::Stopped;
        signalled.push_back({report.size() - 1, keys, target});
    }

    const auto waitFor = [&](std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            bool allEnded = true;
            for (const Pending& p : signalled)
                allEnded = allEnded && p.target.ended();
            if (allEnded || std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };

    waitFor(grace);
    bool forced = false;
    for (const Pending& p : signalled) {
        if (p.target.ended())
            continue;
        p.target.signal(SIGKILL);
        report[p.index].result = StopResult::Forced;
        forced = true;
    }
    if (forced)
        waitFor(std::chrono::seconds(5));

    for (const Pending& p : signalled) {
        if (p.target.ended()) {
            forget(*p.keys);
        } else {
            report[p.index].result = StopResult::Failed;
            report[p.index].reason = L"le processus ne s'arrête pas.";
        }
    }
    return report;
}

bool databaseServerRuns()
{
    return recordedProcess(databaseServer).has_value();
}

bool localPortAccepts(long port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

} // namespace mgx
