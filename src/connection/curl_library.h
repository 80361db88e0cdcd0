#pragma once
// libcurl, loaded while the program runs rather than by the dynamic loader
// before main. With the TLS, LDAP, SSH and RTMP libraries it brings (some
// fifteen), it cost the loader a sixth of the program's own loading, on the
// way to every window and to "--help" alike. Start-up loads it on a thread of
// its own while the toolkit starts; the first transfer waits for it.
// Only http_get.cpp uses it.

#include <curl/curl.h>

namespace mgx {

// The functions of libcurl the program calls, initialised
// (curl_global_init done).
struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
};

// Starts loading libcurl on a thread of its own; once is enough, more do
// nothing.
void loadCurlInBackground();

// Waits until a load started in the background has ended; nothing to wait
// for when none did. Before the process exits: its exit handlers tear down
// the TLS library while that load may still be initialising it.
void finishLoadingCurl();

// libcurl, loaded here at the first call when nothing started it before
// (waiting for the thread that loads it otherwise); null when it cannot be
// loaded, with the reason on standard error once.
const CurlLibrary* curlLibrary();

} // namespace mgx
