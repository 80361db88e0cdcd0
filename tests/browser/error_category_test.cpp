// The engine's errors in the web view's navigation-error groups.

#include "error_category.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

// A table of error domains and codes, each with the navigation group expected for it, is run row
// by row through navigationErrorCategory. The domain decides what a code means: 1 is a cancelled
// load under soup-http-error-quark but a missing page under g-io-error-quark. Pairs that fit no
// group are expected to come out as OTHER.
struct Case {
    const char* domain;
    // Signed, as the row with -3 needs. Zero is an ordinary code: it gives CONNECTION under
    // g-resolver-error-quark and OTHER with an empty domain.
    int code;
    wxWebViewNavigationError category;
    // Only printed when a row fails, never compared.
    const char* seenAs;
};

// The errors WebKitGTK reports, as measured, plus the edges of the table.
const Case cases[] = {
    {"soup-http-error-quark", 4, wxWEBVIEW_NAV_ERR_CONNECTION, "refused connection"},
    {"soup-http-error-quark", 2, wxWEBVIEW_NAV_ERR_CONNECTION, "unknown host"},
    {"soup-http-error-quark", 1, wxWEBVIEW_NAV_ERR_USER_CANCELLED, "cancelled message"},
    {"soup-http-error-quark", 6, wxWEBVIEW_NAV_ERR_SECURITY, "TLS handshake failed"},
    {"soup-http-error-quark", 401, wxWEBVIEW_NAV_ERR_AUTH, "authentication required"},
    {"WebKitNetworkError", 302, wxWEBVIEW_NAV_ERR_USER_CANCELLED, "stop, or a new load over a pending one"},
    {"WebKitNetworkError", 303, wxWEBVIEW_NAV_ERR_NOT_FOUND, "missing file"},
    {"WebKitNetworkError", 301, wxWEBVIEW_NAV_ERR_REQUEST, "unknown protocol"},
    {"WebKitNetworkError", 399, wxWEBVIEW_NAV_ERR_OTHER, "failed"},
    {"g-io-error-quark", 1, wxWEBVIEW_NAV_ERR_NOT_FOUND, "missing file:// page"},
    {"g-io-error-quark", 14, wxWEBVIEW_NAV_ERR_AUTH, "permission denied"},
    {"g-io-error-quark", 24, wxWEBVIEW_NAV_ERR_CONNECTION, "timed out"},
    {"g-io-error-quark", 39, wxWEBVIEW_NAV_ERR_CONNECTION, "connection refused"},
    {"g-resolver-error-quark", 0, wxWEBVIEW_NAV_ERR_CONNECTION, "name not found"},
    {"g-tls-error-quark", 2, wxWEBVIEW_NAV_ERR_CERTIFICATE, "self-signed certificate"},
    {"g-tls-error-quark", 5, wxWEBVIEW_NAV_ERR_AUTH, "client certificate required"},
    {"g-tls-error-quark", 4, wxWEBVIEW_NAV_ERR_SECURITY, "handshake"},
    {"WebKitPolicyError", 101, wxWEBVIEW_NAV_ERR_REQUEST, "unknown scheme"},
    {"WebKitPolicyError", 103, wxWEBVIEW_NAV_ERR_SECURITY, "restricted port"},
    {"WebKitPolicyError", 100, wxWEBVIEW_NAV_ERR_OTHER, "type that cannot be shown"},
    {"WebKitNetworkError", -3, wxWEBVIEW_NAV_ERR_OTHER, "Chromium's number in the wrong domain"},
    {"some-other-quark", 302, wxWEBVIEW_NAV_ERR_OTHER, "a known code in an unknown domain"},
    {"", 0, wxWEBVIEW_NAV_ERR_OTHER, "nothing"},
};

TEST(NavigationErrorCategory, GroupsTheEnginesErrors)
{
    // EXPECT lets the loop go on after a mismatch, so one run shows every wrong row, labelled for
    // instance "g-io-error-quark/24: timed out".
    for (const Case& c : cases)
        EXPECT_EQ(navigationErrorCategory(c.domain, c.code), c.category) << c.domain << "/" << c.code << ": " << c.seenAs;
}

} // namespace
} // namespace mgx
