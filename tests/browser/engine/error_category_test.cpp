// The engine's errors in the web view's navigation-error groups.

#include "error_category.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

// Which engine generation reports an error: libsoup 2's own domain is
// WebKitGTK 4.0's alone; the others are both's.
enum Soup { Both = 0, Soup2 = 2, Soup3 = 3 };

// An error of the other generation is one the engine cannot report: it
// falls in no group.
bool reportedHere(Soup soup)
{
    // The enumerators carry the libsoup version as their value, so they compare directly with the
    // engine's. A Soup2 row is thus reported under version 2 and not under 3, while a Both row is
    // reported under either.
    return soup == Both || soup == engineSoupVersion();
}

// One row: an error's domain and code, and the group expected where the engine can report it. The
// soup field comes last and has a default, so a row that holds for both generations simply leaves
// it out.
struct Case {
    const char* domain;
    int code;
    wxWebViewNavigationError category;
    // Only printed when a check fails; it plays no part in the lookup.
    const char* seenAs;
    Soup soup = Both;
};

// The errors WebKitGTK reports, as measured, plus the edges of the table.
const Case cases[] = {
    {"soup-http-error-quark", 4, wxWEBVIEW_NAV_ERR_CONNECTION, "refused connection", Soup2},
    {"soup-http-error-quark", 2, wxWEBVIEW_NAV_ERR_CONNECTION, "unknown host", Soup2},
    {"soup-http-error-quark", 1, wxWEBVIEW_NAV_ERR_USER_CANCELLED, "cancelled message", Soup2},
    {"soup-http-error-quark", 6, wxWEBVIEW_NAV_ERR_SECURITY, "TLS handshake failed", Soup2},
    {"soup-http-error-quark", 401, wxWEBVIEW_NAV_ERR_AUTH, "authentication required", Soup2},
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

// Rows of the other generation are not skipped but expected in the catch-all group. The first row,
// code 4 of libsoup 2's domain, must give CONNECTION under version 2 and OTHER under version 3.
// Domain and code count together: the same code 4 in the TLS domain is SECURITY.
TEST(NavigationErrorCategory, GroupsTheEnginesErrors)
{
    // The libsoup version is part of the message because it decides which of the two expectations
    // applied.
    for (const Case& c : cases)
        EXPECT_EQ(navigationErrorCategory(c.domain, c.code), reportedHere(c.soup) ? c.category : wxWEBVIEW_NAV_ERR_OTHER)
            << c.domain << "/" << c.code << ": " << c.seenAs << " (libsoup " << engineSoupVersion() << ")";
}

// Same layout as Case, with a reason in place of the group. Unreachable::No marks an error that
// does not mean the server is out of reach, such as a bad certificate or a cancelled load.
struct ReasonCase {
    const char* domain;
    int code;
    // The reason expected while the machine has a network; the answer without one is worked out
    // from it in the test.
    Unreachable withNetwork;
    const char* seenAs;
    Soup soup = Both;
};

// The failures that say a server cannot be reached, and errors that do not.
const ReasonCase reasonCases[] = {
    {"soup-http-error-quark", 4, Unreachable::Refused, "refused connection (measured)", Soup2},
    {"soup-http-error-quark", 2, Unreachable::NameNotResolved, "unknown host (measured)", Soup2},
    {"soup-http-error-quark", 7, Unreachable::Reset, "connection closed without an answer", Soup2},
    {"g-io-error-quark", 39, Unreachable::Refused, "connection refused"},
    {"g-io-error-quark", 24, Unreachable::TimedOut, "timed out"},
    {"g-io-error-quark", 44, Unreachable::Reset, "connection closed"},
    {"g-io-error-quark", 38, Unreachable::NoNetwork, "network unreachable"},
    {"g-resolver-error-quark", 0, Unreachable::NameNotResolved, "name not found"},
    {"WebKitNetworkError", 300, Unreachable::Reset, "transport"},
    {"soup-http-error-quark", 5, Unreachable::No, "proxy refused: the proxy, not the server", Soup2},
    {"soup-http-error-quark", 6, Unreachable::No, "TLS handshake", Soup2},
    {"g-tls-error-quark", 2, Unreachable::No, "self-signed certificate"},
    {"WebKitNetworkError", 302, Unreachable::No, "cancelled"},
    {"g-io-error-quark", 1, Unreachable::No, "missing file"},
    {"some-other-quark", 4, Unreachable::No, "a known code in an unknown domain"},
};

// Each row is asked twice, with the last argument telling whether there is a network. "Connection
// refused" must give Refused with one and NoNetwork without, while a self-signed certificate gives
// No both times.
TEST(UnreachableReason, SaysWhatHappenedAndNoNetworkWithoutOne)
{
    for (const ReasonCase& c : reasonCases) {
        // A row of the other generation counts as No here, which also makes its offline answer No.
        const Unreachable online = reportedHere(c.soup) ? c.withNetwork : Unreachable::No;
        EXPECT_EQ(unreachableReason(c.domain, c.code, true), online)
            << c.domain << "/" << c.code << ": " << c.seenAs << " (libsoup " << engineSoupVersion() << ")";
        // Without a network every such failure is that; other errors stay what they are.
        const Unreachable offline = online == Unreachable::No ? Unreachable::No : Unreachable::NoNetwork;
        // Guards against blaming the network for everything: a missing file or a cancelled load
        // must stay No even when the machine is offline.
        EXPECT_EQ(unreachableReason(c.domain, c.code, false), offline) << c.domain << "/" << c.code << ": " << c.seenAs;
    }
}

} // namespace
} // namespace mgx
