#pragma once
// A web server of the test's own on 127.0.0.1, for what the demo application
// never does: an answer that never comes or comes a byte at a time, a huge or
// deeply nested interface description, a "menu.xml" download that is not XML.
// Each connection gets one answer and is closed.

#include "wait_until.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mgx::e2e {

class FakeWebServer {
public:
    enum class Behaviour {
        Answer,  // the whole answer at once
        Silent,  // reads the request, then says nothing until the server goes
        Trickle, // the answer one byte every half second, for ever
        Paced,   // the body in even pieces spread over `duration`
    };
    struct Response {
        int status = 200;
        std::string contentType = "text/html; charset=UTF-8";
        std::string body;
        std::vector<std::string> headers; // extra header lines, without CRLF
        Behaviour behaviour = Behaviour::Answer;
        bool announceLength = true; // false: no Content-Length, the end of the connection ends the body
        Millis duration = 0ms;      // Paced: how long the body takes
    };

    FakeWebServer(); // throws std::runtime_error
    // On that port of 127.0.0.1 (0: any free one), for a server that comes
    // back where it was.
    explicit FakeWebServer(int port);
    ~FakeWebServer();
    FakeWebServer(const FakeWebServer&) = delete;
    FakeWebServer& operator=(const FakeWebServer&) = delete;

    // The answer for a path (the query included when the request has one);
    // other paths get 404.
    void route(const std::string& path, Response response);

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string baseUrl() const { return "http://" + address(); }

    // "GET /path" for each request so far, in order of arrival.
    std::vector<std::string> requests() const;
    bool waitForRequest(const std::string& request, Millis limit = 30000ms) const;

private:
    void acceptLoop();
    void serve(int fd);
    void pause(Millis duration);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, std::shared_ptr<const Response>> routes_;
    std::vector<std::string> requests_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// An interface description of one page "Essai", one panel "Page" and three
// buttons: "Clients" (/customers), "Factures" (/invoices), "Langue" (LANG).
std::string smallInterfaceDescription();

} // namespace mgx::e2e
