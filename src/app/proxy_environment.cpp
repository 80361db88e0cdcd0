/*
 * Collects the proxy settings from the environment into one value; nothing is cached, so each call
 * reads the variables afresh.
 */
#include "proxy_environment.h"

#include <algorithm>
#include <cstdlib>

namespace mgx {

namespace {

// An empty lower-case variable counts as unset, so the capital one is then tried.
std::string variable(const char* lower, const char* upper = nullptr)
{
    const char* value = std::getenv(lower);
    if ((!value || !*value) && upper)
        value = std::getenv(upper);
    return value ? value : "";
}

} // namespace

ProxyEnvironment proxyEnvironment()
{
    ProxyEnvironment proxy;
    // HTTP_PROXY in capitals is left out: a web server's CGI sets it from a
    // request header.
    proxy.http = variable("http_proxy");
    proxy.https = variable("https_proxy", "HTTPS_PROXY");
    proxy.all = variable("all_proxy", "ALL_PROXY");

    const std::string list = variable("no_proxy", "NO_PROXY");
    size_t start = 0;
    while (start <= list.size()) {
        // Capped at the size, since npos + 1 would wrap to 0 and restart the loop. For "a, b", end
        // is 1, 2, then 4: "a" and "b" are kept, the empty piece between them is not.
        const size_t end = std::min(list.find_first_of(", \t", start), list.size());
        if (end > start)
            proxy.bypass.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    for (const char* local : {"localhost", "127.0.0.1", "::1"})
        proxy.bypass.emplace_back(local);
    return proxy;
}

std::string joinedBypass(const ProxyEnvironment& proxy)
{
    std::string text;
    for (const std::string& host : proxy.bypass)
        text += (text.empty() ? "" : ",") + host;
    return text;
}

} // namespace mgx
