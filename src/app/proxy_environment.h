#pragma once
// The proxy a company network asks for, from the usual environment variables,
// so that the interface download and the engine's pages go the same way.

#include <string>
#include <vector>

namespace mgx {

struct ProxyEnvironment {
    std::string http;  // http_proxy (only in lower case, as other programs read it)
    std::string https; // https_proxy or HTTPS_PROXY
    std::string all;   // all_proxy or ALL_PROXY: for any scheme without its own
    // Hosts reached directly: no_proxy or NO_PROXY, split at commas and blanks,
    // then always the local machine (localhost, 127.0.0.1, ::1), where the
    // installation's own web server answers.
    std::vector<std::string> bypass;

    bool anyProxy() const { return !http.empty() || !https.empty() || !all.empty(); }
};

ProxyEnvironment proxyEnvironment();

// The bypass list as one comma-separated text.
std::string joinedBypass(const ProxyEnvironment& proxy);

} // namespace mgx
