#pragma once
// One blocking HTTP GET. The only door to libcurl: nothing outside
// http_get.cpp includes curl, so the rest of the program sees a URL going in
// and a status and a body coming out.

#include <wx/string.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace mgx {

struct HttpResponse {
    // The exchange completed: no transport error, no time-out, no body over
    // the limit.
    bool transferred = false;
    long status = 0;
    std::string body; // raw bytes, only when the caller asked to keep them
    bool tooLarge = false; // refused: the body was, or was announced, over the limit
    bool untrustedCertificate = false; // the server's TLS certificate is not trusted here

    bool succeeded() const { return transferred && status >= 200 && status <= 299; }
};

// A dead or silent server must not hold start-up for ever: connecting gives up
// after `connect`, the whole exchange after `total`.
struct TransferTimeouts {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{30000};
};
TransferTimeouts transferTimeouts();
void setTransferTimeouts(const TransferTimeouts& timeouts);

// GET url, with no credentials, no extra headers and no redirection followed;
// only http and https are accepted. The proxy is the one of the environment
// (proxyEnvironment), never for the local machine. Certificates are checked
// against the system's trust store. With keepBodyUpTo the body is kept, and a
// longer body fails the transfer; without it the body is read and dropped.
// timeouts replaces the process-wide ones for this request.
HttpResponse httpGet(const wxString& url, std::optional<std::size_t> keepBodyUpTo = std::nullopt,
                     std::optional<TransferTimeouts> timeouts = std::nullopt);

// While set, transfers in progress (in any thread) and new ones end at once
// as failures: the user gave up waiting.
void abortTransfers(bool abort);
bool transfersAborted();

} // namespace mgx
