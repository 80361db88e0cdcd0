#include "saved_globals.h"
#include "server_connection.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

struct UrlCase {
    const char* address;    // argument of serverUrl
    const char* stored;     // serverAddress before the call
    long port;              // webServerPort
    const char* url;        // expected result
    const char* storedAfter; // serverAddress after the call
};

class ServerUrlTest : public testing::TestWithParam<UrlCase> {
    test::SavedGlobals saved;
};

TEST_P(ServerUrlTest, BuildsTheBaseUrl)
{
    const UrlCase& c = GetParam();
    serverAddress = c.stored;
    webServerPort = c.port;
    EXPECT_EQ(serverUrl(c.address), c.url);
    EXPECT_EQ(serverAddress, c.storedAfter);
}

void PrintTo(const UrlCase& c, std::ostream* out)
{
    *out << '"' << c.address << "\" with serverAddress \"" << c.stored << "\", port " << c.port;
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerUrlTest, testing::Values(
    // A bare host or IPv4 address gets the web server port.
    UrlCase{"localhost", "", 800, "http://localhost:800", ""},
    UrlCase{"192.168.1.20", "", 800, "http://192.168.1.20:800", ""},
    UrlCase{"srv", "", 8080, "http://srv:8080", ""},
    // A port of its own is kept; any colon counts as one.
    UrlCase{"srv:8000", "", 800, "http://srv:8000", ""},
    UrlCase{"::1", "", 800, "http://::1", ""},
    // A URL with its scheme is returned as it stands, letter case included.
    UrlCase{"http://example.org", "", 800, "http://example.org", ""},
    UrlCase{"https://example.org:8443", "", 800, "https://example.org:8443", ""},
    UrlCase{"HTTP://Example.ORG", "", 800, "HTTP://Example.ORG", ""},
    UrlCase{"HttpS://example.org", "", 800, "HttpS://example.org", ""},
    // A host whose name merely begins with "http" is still a host.
    UrlCase{"httpd-box", "", 800, "http://httpd-box:800", ""},
    UrlCase{"https-gw:81", "", 800, "http://https-gw:81", ""},
    // An empty argument means serverAddress, which stays trimmed.
    UrlCase{"", "  srv  ", 800, "http://srv:800", "srv"},
    UrlCase{"", "\tsrv:81\r\n", 800, "http://srv:81", "srv:81"},
    UrlCase{"", " https://example.org ", 800, "https://example.org", "https://example.org"},
    // An explicit argument leaves serverAddress alone.
    UrlCase{"localhost", "  other  ", 800, "http://localhost:800", "  other  "}));

} // namespace
} // namespace mgx
