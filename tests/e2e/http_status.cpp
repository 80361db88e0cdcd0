/*
 * Makes one blocking GET with libcurl, throws the body away and keeps only the status.
 */
#include "http_status.h"

#include <curl/curl.h>

namespace mgx::e2e {

namespace {

// Claiming every byte as handled keeps libcurl going; a smaller count would abort the transfer.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

long httpStatus(const std::string& url)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    long status = 0;
    // A transfer that fails midway leaves 0, even if a status had arrived.
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

} // namespace mgx::e2e
