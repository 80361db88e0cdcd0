/*
 * Provides the local servers of the connection tests: a php child process and a socket that
 * listens but never accepts. PhpServer fills a temporary folder, starts php in it and returns from
 * its constructor once the port accepts. After that the test and php exchange files there:
 * answer() writes the files describing a reply, and requests() parses the log.
 */
#include "test_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace mgx::test {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binds a new socket to 127.0.0.1 on an ephemeral port; returns the socket.
int boundSocket(int& port)
{
    // SOCK_CLOEXEC keeps the socket out of programs started later by exec, which would otherwise
    // hold the port open.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(s);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    port = ntohs(address.sin_port);
    return s;
}

bool accepts(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool ok = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// Gives the process about 5 seconds (100 waits of 50 ms) to end after SIGTERM, then kills it. Both
// paths reap it through waitpid().
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int freePort()
{
    int port = 0;
    // Closing the socket leaves the port with no listener, so tests also use the number where they
    // want a refused connection.
    close(boundSocket(port));
    return port;
}

PhpServer::PhpServer()
{
    const wxString router = sourceDir() + "/tests/connection/router.php";
    writeFile(dir_ / "router.php", readFile(router));
    writeFile(dir_ / "requests.log", "");
    const std::string folder = dir_.path().utf8_string();
    unsetenv("PHP_CLI_SERVER_WORKERS"); // one php process, which the pid below ends

    // Another program may take the free port before php binds it: try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        const std::string listen = "127.0.0.1:" + std::to_string(port_);
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            // php goes with the test even when the test dies without cleaning up.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (chdir(folder.c_str()) == 0)
                execlp("php", "php", "-S", listen.c_str(), "-t", folder.c_str(), "router.php", nullptr);
            // Reached when chdir() or execlp() fails; the parent sees the exit in its waiting loop
            // and makes its next attempt.
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            // Looked at before accepts(): if php ended because another program holds the port,
            // that program would accept the connection in its place. The pid is forgotten once
            // reaped, so it is not signalled later.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            if (accepts(port_))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Still positive only when the deadline passed with php running but not accepting.
        if (pid_ > 0) {
            stop(pid_);
            pid_ = -1;
        }
    }
    throw std::runtime_error("php -S did not start (is php-cli installed?)");
}

PhpServer::~PhpServer()
{
    if (pid_ > 0)
        stop(pid_);
}

wxString PhpServer::address() const
{
    return wxString::Format("127.0.0.1:%d", port_);
}

// For "/robots.txt" with status 301 and a location, this writes answers/robots.txt with the body,
// robots.txt.status with "301" and robots.txt.location with the target.
void PhpServer::answer(const std::string& path, const Answer& answer)
{
    const wxString file = dir_.path() + "/answers" + wxString::FromUTF8(path);
    writeFile(file, answer.body);
    writeFile(file + ".status", std::to_string(answer.status));
    // Clears the markers of an earlier answer for the same path, so a plain 200 set after a
    // redirection does not keep its location. Removing a file that is not there just fails, which
    // is ignored.
    for (const char* marker : {".location", ".length", ".once"})
        std::remove((file + marker).utf8_string().c_str());
    if (!answer.location.empty())
        writeFile(file + ".location", answer.location);
    if (answer.announceLength)
        writeFile(file + ".length", "");
    if (answer.once)
        writeFile(file + ".once", "");
}

// Each log line is a path, a tab and header names joined by commas: "/a", tab, "Host,Accept" gives
// path "/a" and two headers. A line without a tab is all path, with no headers.
std::vector<PhpServer::Request> PhpServer::requests() const
{
    std::vector<Request> out;
    std::istringstream log(readFile(dir_ / "requests.log"));
    std::string line;
    while (std::getline(log, line)) {
        Request request;
        const size_t tab = line.find('\t');
        request.path = line.substr(0, tab);
        std::istringstream names(tab == std::string::npos ? std::string() : line.substr(tab + 1));
        std::string name;
        while (std::getline(names, name, ','))
            request.headers.push_back(name);
        out.push_back(request);
    }
    return out;
}

SilentServer::SilentServer()
{
    // The kernel completes connections on a listening socket by itself, so clients connect and
    // then wait for a reply that never comes.
    socket_ = boundSocket(port_);
    if (listen(socket_, 16) != 0) {
        // Closed by hand because the destructor does not run when the constructor throws.
        close(socket_);
        throw std::runtime_error("listen failed");
    }
}

SilentServer::~SilentServer()
{
    close(socket_);
}

wxString SilentServer::address() const
{
    return wxString::Format("127.0.0.1:%d", port_);
}

} // namespace mgx::test
