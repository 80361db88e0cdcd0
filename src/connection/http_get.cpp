#include "http_get.h"

#include <curl/curl.h>
#include <wx/log.h>

#include <memory>

namespace mgx {

namespace {

TransferTimeouts currentTimeouts;

struct Sink {
    std::optional<std::size_t> limit;
    std::string body;
    bool overrun = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (!sink->limit)
        return bytes;
    if (bytes > *sink->limit - sink->body.size()) {
        sink->overrun = true;
        return 0; // makes curl stop with a write error
    }
    sink->body.append(data, bytes);
    return bytes;
}

void initialiseCurlOnce()
{
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

} // namespace

TransferTimeouts transferTimeouts() { return currentTimeouts; }

void setTransferTimeouts(const TransferTimeouts& timeouts) { currentTimeouts = timeouts; }

HttpResponse httpGet(const wxString& url, std::optional<std::size_t> keepBodyUpTo)
{
    HttpResponse response;
    initialiseCurlOnce();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return response;

    Sink sink{keepBodyUpTo, {}, false};
    char error[CURL_ERROR_SIZE] = "";
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, static_cast<const char*>(url.utf8_str()));
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_PROXY, ""); // also ignores the *_proxy variables
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L); // time-outs without SIGALRM: other threads run beside us
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(currentTimeouts.connect.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(currentTimeouts.total.count()));
    if (keepBodyUpTo) // refuses an announced oversize body before it arrives
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(*keepBodyUpTo));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);

    const CURLcode result = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    response.transferred = result == CURLE_OK && !sink.overrun;
    response.tooLarge = sink.overrun || result == CURLE_FILESIZE_EXCEEDED;
    if (!response.transferred)
        wxLogTrace("mgx-http", "GET %s: %s", url, wxString::FromUTF8(*error ? error : curl_easy_strerror(result)));
    response.body = std::move(sink.body);
    return response;
}

} // namespace mgx
