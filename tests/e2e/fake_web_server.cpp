/*
 * Answers HTTP requests on the loopback interface with canned responses looked up by exact path.
 * The constructor binds, listens and starts an acceptor thread, which gives each connection a
 * worker thread of its own; the worker reads one request, logs it, sends the answer in the way its
 * behaviour asks and closes. One mutex guards the routes, the request log, the open connections
 * and the workers. The destructor sets the stop flag, wakes whatever blocks, then joins the
 * acceptor before the workers.
 */
#include "fake_web_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace mgx::e2e {

namespace {

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Status";
    }
}

std::string head(const FakeWebServer::Response& r)
{
    std::string text = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    text += "Content-Type: " + r.contentType + "\r\n";
    // Without a length the client takes the body to end where the connection does, which the
    // Connection: close line announces.
    if (r.announceLength)
        text += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    text += "Cache-Control: no-store\r\nConnection: close\r\n";
    for (const std::string& line : r.headers)
        text += line + "\r\n";
    return text + "\r\n";
}

// False once the peer has gone (or the server shut the socket down).
bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a departed client into an error return; a SIGPIPE would by
        // default end the whole test process. A send may also take only part of the data, hence
        // the loop.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

FakeWebServer::FakeWebServer() : FakeWebServer(0) {}

FakeWebServer::FakeWebServer(int port)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The pipe lets the destructor wake the acceptor, whose poll has no time-out.
    if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("FakeWebServer: no socket");
    // The port of an earlier server may still hold closed connections.
    const int reuse = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("FakeWebServer: cannot listen on 127.0.0.1");
    // For port 0 the system picks the port at bind, so the real number is read back from the
    // socket.
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FakeWebServer::~FakeWebServer()
{
    // Set before the byte is written, so that the acceptor sees the flag once it wakes.
    stopping_ = true;
    const char byte = 0;
    (void)!::write(wake_[1], &byte, 1);
    {
        // Taking the mutex after setting the flag also means that a worker in pause() has either
        // seen the flag or is already waiting, so the notification below cannot be missed. The
        // shutdown ends blocked reads and sends; closing stays with the workers.
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : connections_)
            ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    acceptor_.join();
    // No new worker after the acceptor ended.
    for (std::thread& worker : workers_)
        worker.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void FakeWebServer::route(const std::string& path, Response response)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Workers hold a shared pointer to their response, so replacing a route leaves an answer under
    // way intact.
    routes_[path] = std::make_shared<const Response>(std::move(response));
}

std::vector<std::string> FakeWebServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool FakeWebServer::waitForRequest(const std::string& request, Millis limit) const
{
    return waitUntil(
        [&] {
            const std::vector<std::string> all = requests();
            return std::find(all.begin(), all.end(), request) != all.end();
        },
        limit);
}

void FakeWebServer::acceptLoop()
{
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    while (!stopping_) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (stopping_ || !(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Held until the worker is stored: the worker needs this mutex to remove its connection,
        // so it always finds it in the list.
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void FakeWebServer::pause(Millis duration)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex, so other connections go on meanwhile, and a stopping server
    // ends it early.
    stopped_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

void FakeWebServer::serve(int fd)
{
    std::string request;
    char buffer[4096];
    // The header may arrive in several pieces and ends with an empty line. A form's body is not
    // waited for; what is left of it gets drained at the end.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !stopping_) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }

    // "GET /path HTTP/1.1"
    const size_t firstSpace = request.find(' ');
    const size_t secondSpace = request.find(' ', firstSpace + 1);
    std::shared_ptr<const Response> response;
    if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
        const std::string method = request.substr(0, firstSpace);
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters
        // from 4, query included.
        const std::string path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(method + " " + path);
        const auto found = routes_.find(path);
        if (found != routes_.end())
            response = found->second;
    }
    if (!response) {
        Response missing;
        missing.status = 404;
        missing.body = "<h1>Introuvable</h1>\n";
        response = std::make_shared<const Response>(std::move(missing));
    }

    switch (response->behaviour) {
    case Behaviour::Answer: {
        const std::string text = head(*response);
        if (sendAll(fd, text.data(), text.size()))
            sendAll(fd, response->body.data(), response->body.size());
        break;
    }
    case Behaviour::Silent:
        // In practice until the server stops, as its notification ends the wait.
        pause(std::chrono::hours(24));
        break;
    case Behaviour::Trickle: {
        const std::string text = head(*response) + response->body;
        for (size_t i = 0; i < text.size() && !stopping_; ++i) {
            if (!sendAll(fd, &text[i], 1))
                break;
            pause(500ms);
        }
        break;
    }
    case Behaviour::Paced: {
        const std::string text = head(*response);
        if (!sendAll(fd, text.data(), text.size()))
            break;
        constexpr size_t piece = 64 * 1024;
        // Rounded up: a body of 150000 bytes makes 3 pieces, so a duration of 3000 ms waits 1000
        // ms after each. At least 1, or an empty body would divide by zero.
        const size_t pieces = std::max<size_t>(1, (response->body.size() + piece - 1) / piece);
        const Millis wait = response->duration / pieces;
        for (size_t at = 0; at < response->body.size() && !stopping_; at += piece) {
            if (!sendAll(fd, response->body.data() + at, std::min(piece, response->body.size() - at)))
                break;
            pause(wait);
        }
        break;
    }
    }

    // The end of the answer, then whatever the client still sends is read
    // away: closing with unread data would reset the connection and could
    // lose the end of the answer on its way.
    ::shutdown(fd, SHUT_WR);
    pollfd p{fd, POLLIN, 0};
    // Ends when the client closes, sends nothing for 2 seconds, or the server stops.
    while (!stopping_ && ::poll(&p, 1, 2000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Removed and closed under one lock, so the destructor cannot shut down a descriptor number
    // that has since been reused.
    connections_.erase(std::find(connections_.begin(), connections_.end(), fd));
    ::close(fd);
}

std::string smallInterfaceDescription()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<interface module=\"c\"><main><ui app=\"Essai\">\n"
           "  <page ui=\"test\" label=\"Essai\" img=\"pg_simple\">\n"
           "    <panel label=\"Page\" img=\"pn_data\">\n"
           "      <button label=\"Clients\" img=\"customers\" sid=\"/customers\"/>\n"
           "      <button label=\"Factures\" img=\"invoices\" sid=\"/invoices\"/>\n"
           "      <button label=\"Langue\" img=\"lang\" sid=\"LANG\"/>\n"
           "    </panel>\n"
           "  </page>\n"
           "</ui></main></interface>\n";
}

} // namespace mgx::e2e
