/*
 * Runs one GET on the calling thread through the function table that curlLibrary hands out.
 * httpGet settles time-outs, proxy and bypass list, configures a new handle whose write callback
 * fills a Sink on httpGet's own stack, then turns curl's result code and that sink into an
 * HttpResponse. The abort flag is atomic because other threads may set it: it is read once before
 * the transfer and again by the progress callback during it.
 */
#include "http_get.h"

#include "curl_library.h"
#include "proxy_environment.h"

#include <wx/log.h>

#include <atomic>
#include <memory>

namespace mgx {

namespace {

TransferTimeouts currentTimeouts;
std::atomic<bool> aborting{false};

int progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return aborting ? 1 : 0; // non-zero ends the transfer
}

// The proxy for url's scheme, as other programs of the desktop take it.
std::string proxyFor(const wxString& url, const ProxyEnvironment& proxy)
{
    const std::string& own = url.Lower().StartsWith("https:") ? proxy.https : proxy.http;
    return own.empty() ? proxy.all : own;
}

struct Sink {
    std::optional<std::size_t> limit;
    std::string body;
    bool overrun = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // Claims the bytes without storing them: a smaller count would end the transfer as a write
    // error.
    if (!sink->limit)
        return bytes;
    // Compared by subtraction, which cannot wrap because body never grows past the limit. With a
    // limit of 10 and 8 bytes held, a chunk of 2 fits and one of 3 overruns.
    if (bytes > *sink->limit - sink->body.size()) {
        sink->overrun = true;
        return 0; // makes curl stop with a write error
    }
    sink->body.append(data, bytes);
    return bytes;
}

} // namespace

TransferTimeouts transferTimeouts() { return currentTimeouts; }

void setTransferTimeouts(const TransferTimeouts& timeouts) { currentTimeouts = timeouts; }

void abortTransfers(bool abort) { aborting = abort; }

bool transfersAborted() { return aborting; }

HttpResponse httpGet(const wxString& url, std::optional<std::size_t> keepBodyUpTo,
                     std::optional<TransferTimeouts> timeouts)
{
    HttpResponse response;
    if (aborting)
        return response;
    const TransferTimeouts limits = timeouts.value_or(currentTimeouts);
    const ProxyEnvironment proxy = proxyEnvironment();
    const std::string proxyUrl = proxyFor(url, proxy);
    const std::string bypass = joinedBypass(proxy);
    const CurlLibrary* lib = curlLibrary();
    if (!lib)
        return response;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easyInit(), lib->easyCleanup);
    if (!curl)
        return response;

    Sink sink{keepBodyUpTo, {}, false};
    char error[CURL_ERROR_SIZE] = "";
    CURL* h = curl.get();
    // curl copies string options, so this temporary may die with the statement.
    lib->easySetopt(h, CURLOPT_URL, static_cast<const char*>(url.utf8_str()));
    lib->easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Set either way, so that curl's own reading of the environment (which
    // differs in details) never applies.
    lib->easySetopt(h, CURLOPT_PROXY, proxyUrl.c_str());
    lib->easySetopt(h, CURLOPT_NOPROXY, bypass.c_str());
    lib->easySetopt(h, CURLOPT_NOSIGNAL, 1L); // time-outs without SIGALRM: other threads run beside us
    lib->easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    lib->easySetopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    lib->easySetopt(h, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(h, CURLOPT_XFERINFOFUNCTION, progress);
    if (keepBodyUpTo) // refuses an announced oversize body before it arrives
        lib->easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(*keepBodyUpTo));
    lib->easySetopt(h, CURLOPT_WRITEFUNCTION, collect);
    lib->easySetopt(h, CURLOPT_WRITEDATA, &sink);
    lib->easySetopt(h, CURLOPT_ERRORBUFFER, error);

    const CURLcode result = lib->easyPerform(h);
    // Asked for after a failure too: a transfer cut short may already have its status, and without
    // any response it is 0.
    lib->easyGetinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    response.transferred = result == CURLE_OK && !sink.overrun;
    response.tooLarge = sink.overrun || result == CURLE_FILESIZE_EXCEEDED;
    response.untrustedCertificate = result == CURLE_PEER_FAILED_VERIFICATION;
    if (!response.transferred)
        wxLogTrace("mgx-http", "GET %s: %s", url, wxString::FromUTF8(*error ? error : lib->easyStrerror(result)));
    // Moved whatever the outcome, so after a failure it may hold the part that had arrived.
    response.body = std::move(sink.body);
    return response;
}

} // namespace mgx
