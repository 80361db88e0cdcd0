#include "error_category.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace mgx {

namespace {

// WebKit's own error domains. Their codes are WebKit's public enums
// (WebKitError.h); the engine layer (engine_*.cpp) alone includes that header.
const char* const webkitNetwork = "WebKitNetworkError";
const char* const webkitPolicy = "WebKitPolicyError";
const char* const soupHttp = "soup-http-error-quark";
const char* const gio = "g-io-error-quark";
const char* const resolver = "g-resolver-error-quark";
const char* const tls = "g-tls-error-quark";

struct Row {
    const char* domain;
    int code;
    wxWebViewNavigationError category;
};

// The same groups as Chromium's network error numbers fall in: connection,
// certificate, authentication, security, not found, request, cancelled.
const Row table[] = {
#if !SOUP_CHECK_VERSION(3, 0, 0)
    // libsoup 2 (WebKitGTK 4.0) reports its transport failures as status
    // codes of its own domain; libsoup 3 (4.1) has none and hands over GIO's
    // errors instead (below), the name and TLS failures the resolver's and
    // the TLS library's.
    {soupHttp, SOUP_STATUS_CANCELLED, wxWEBVIEW_NAV_ERR_USER_CANCELLED},
    {soupHttp, SOUP_STATUS_CANT_RESOLVE, wxWEBVIEW_NAV_ERR_CONNECTION},
    {soupHttp, SOUP_STATUS_CANT_RESOLVE_PROXY, wxWEBVIEW_NAV_ERR_CONNECTION},
    {soupHttp, SOUP_STATUS_CANT_CONNECT, wxWEBVIEW_NAV_ERR_CONNECTION},
    {soupHttp, SOUP_STATUS_CANT_CONNECT_PROXY, wxWEBVIEW_NAV_ERR_CONNECTION},
    {soupHttp, SOUP_STATUS_IO_ERROR, wxWEBVIEW_NAV_ERR_CONNECTION},
    {soupHttp, SOUP_STATUS_TRY_AGAIN, wxWEBVIEW_NAV_ERR_CONNECTION},
    {soupHttp, SOUP_STATUS_SSL_FAILED, wxWEBVIEW_NAV_ERR_SECURITY},
    {soupHttp, SOUP_STATUS_TLS_FAILED, wxWEBVIEW_NAV_ERR_SECURITY},
    {soupHttp, SOUP_STATUS_UNAUTHORIZED, wxWEBVIEW_NAV_ERR_AUTH},
    {soupHttp, SOUP_STATUS_PROXY_AUTHENTICATION_REQUIRED, wxWEBVIEW_NAV_ERR_AUTH},
#endif

    // GIO: sockets, files, proxies
    {gio, G_IO_ERROR_CANCELLED, wxWEBVIEW_NAV_ERR_USER_CANCELLED},
    {gio, G_IO_ERROR_NOT_FOUND, wxWEBVIEW_NAV_ERR_NOT_FOUND},
    {gio, G_IO_ERROR_PERMISSION_DENIED, wxWEBVIEW_NAV_ERR_AUTH},
    {gio, G_IO_ERROR_PROXY_AUTH_FAILED, wxWEBVIEW_NAV_ERR_AUTH},
    {gio, G_IO_ERROR_PROXY_NEED_AUTH, wxWEBVIEW_NAV_ERR_AUTH},
    {gio, G_IO_ERROR_TIMED_OUT, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_HOST_NOT_FOUND, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_HOST_UNREACHABLE, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_NETWORK_UNREACHABLE, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_CONNECTION_REFUSED, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_CONNECTION_CLOSED, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_BROKEN_PIPE, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_NOT_CONNECTED, wxWEBVIEW_NAV_ERR_CONNECTION},
    {gio, G_IO_ERROR_PROXY_FAILED, wxWEBVIEW_NAV_ERR_CONNECTION},

    // name resolution
    {resolver, G_RESOLVER_ERROR_NOT_FOUND, wxWEBVIEW_NAV_ERR_CONNECTION},
    {resolver, G_RESOLVER_ERROR_TEMPORARY_FAILURE, wxWEBVIEW_NAV_ERR_CONNECTION},

    // TLS: the certificate, a certificate asked of us, or the protocol
    {tls, G_TLS_ERROR_BAD_CERTIFICATE, wxWEBVIEW_NAV_ERR_CERTIFICATE},
    {tls, G_TLS_ERROR_CERTIFICATE_REQUIRED, wxWEBVIEW_NAV_ERR_AUTH},
    {tls, G_TLS_ERROR_BAD_CERTIFICATE_PASSWORD, wxWEBVIEW_NAV_ERR_AUTH},
    {tls, G_TLS_ERROR_UNAVAILABLE, wxWEBVIEW_NAV_ERR_SECURITY},
    {tls, G_TLS_ERROR_MISC, wxWEBVIEW_NAV_ERR_SECURITY},
    {tls, G_TLS_ERROR_NOT_TLS, wxWEBVIEW_NAV_ERR_SECURITY},
    {tls, G_TLS_ERROR_HANDSHAKE, wxWEBVIEW_NAV_ERR_SECURITY},
    {tls, G_TLS_ERROR_EOF, wxWEBVIEW_NAV_ERR_SECURITY},
    {tls, G_TLS_ERROR_INAPPROPRIATE_FALLBACK, wxWEBVIEW_NAV_ERR_SECURITY},

    // WebKit
    {webkitNetwork, 300 /* TRANSPORT */, wxWEBVIEW_NAV_ERR_CONNECTION},
    {webkitNetwork, 301 /* UNKNOWN_PROTOCOL */, wxWEBVIEW_NAV_ERR_REQUEST},
    {webkitNetwork, 302 /* CANCELLED */, wxWEBVIEW_NAV_ERR_USER_CANCELLED},
    {webkitNetwork, 303 /* FILE_DOES_NOT_EXIST */, wxWEBVIEW_NAV_ERR_NOT_FOUND},
    {webkitPolicy, 101 /* CANNOT_SHOW_URI */, wxWEBVIEW_NAV_ERR_REQUEST},
    {webkitPolicy, 103 /* CANNOT_USE_RESTRICTED_PORT */, wxWEBVIEW_NAV_ERR_SECURITY},
};

struct ReasonRow {
    const char* domain;
    int code;
    Unreachable reason;
};

// What each transport failure tells of the server. libsoup 2 folds every
// failure to connect into "cannot connect"; on a machine with a network that
// is a refusal (or a server that is off).
const ReasonRow reasons[] = {
#if !SOUP_CHECK_VERSION(3, 0, 0)
    {soupHttp, SOUP_STATUS_CANT_CONNECT, Unreachable::Refused},
    {soupHttp, SOUP_STATUS_CANT_RESOLVE, Unreachable::NameNotResolved},
    {soupHttp, SOUP_STATUS_IO_ERROR, Unreachable::Reset},
    {soupHttp, SOUP_STATUS_TRY_AGAIN, Unreachable::Reset},
#endif
    {gio, G_IO_ERROR_CONNECTION_REFUSED, Unreachable::Refused},
    {gio, G_IO_ERROR_CONNECTION_CLOSED, Unreachable::Reset},
    {gio, G_IO_ERROR_NOT_CONNECTED, Unreachable::Reset},
    {gio, G_IO_ERROR_TIMED_OUT, Unreachable::TimedOut},
    {gio, G_IO_ERROR_HOST_NOT_FOUND, Unreachable::NameNotResolved},
    {gio, G_IO_ERROR_HOST_UNREACHABLE, Unreachable::NoNetwork},
    {gio, G_IO_ERROR_NETWORK_UNREACHABLE, Unreachable::NoNetwork},
    {resolver, G_RESOLVER_ERROR_NOT_FOUND, Unreachable::NameNotResolved},
    {resolver, G_RESOLVER_ERROR_TEMPORARY_FAILURE, Unreachable::NameNotResolved},
    {webkitNetwork, 300 /* TRANSPORT */, Unreachable::Reset},
};

} // namespace

int engineSoupVersion()
{
    return SOUP_MAJOR_VERSION;
}

Unreachable unreachableReason(const wxString& domain, int code, bool networkAvailable)
{
    for (const ReasonRow& row : reasons)
        if (row.code == code && domain == row.domain)
            return networkAvailable ? row.reason : Unreachable::NoNetwork;
    return Unreachable::No;
}

wxWebViewNavigationError navigationErrorCategory(const wxString& domain, int code)
{
    for (const Row& row : table)
        if (row.code == code && domain == row.domain)
            return row.category;
    return wxWEBVIEW_NAV_ERR_OTHER;
}

} // namespace mgx
