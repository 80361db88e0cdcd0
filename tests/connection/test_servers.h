#pragma once
// Servers the connection tests talk to, all on 127.0.0.1 with ephemeral
// ports: PHP's built-in web server driven by router.php, and a listener that
// never answers. Each one ends with its object.

#include "test_support.h"

#include <wx/string.h>

#include <string>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace mgx::test {

// A port of 127.0.0.1 that nothing listened on a moment ago.
int freePort();

class PhpServer {
public:
    PhpServer();  // throws std::runtime_error when php cannot be started
    ~PhpServer(); // stops php and waits for it
    PhpServer(const PhpServer&) = delete;
    PhpServer& operator=(const PhpServer&) = delete;

    int port() const { return port_; }
    wxString address() const; // "127.0.0.1:<port>"

    struct Answer {
        Answer(int status, std::string body, std::string location = {}, bool announceLength = false,
               bool once = false)
            : status(status), body(std::move(body)), location(std::move(location)),
              announceLength(announceLength), once(once) {}
        int status = 200;
        std::string body;
        std::string location;       // Location header when not empty
        bool announceLength = false; // send Content-Length
        bool once = false;           // 404 after the first time
    };
    void answer(const std::string& path, const Answer& answer);

    struct Request {
        std::string path;
        std::vector<std::string> headers; // names, as sent
    };
    std::vector<Request> requests() const; // in order of arrival

private:
    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// Accepts connections in the kernel's queue and never reads or answers.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }
    wxString address() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace mgx::test
