/*
 * Checks probeServer() against a local PHP server, a port where nothing listens and a server that
 * never replies. Each parameterised case sets an answer for /robots.txt, points webServerPort at
 * the PHP server and expects true for the 200 and 204 rows, false for the 301, 404 and 503 rows.
 * The saved globals put back the port, address and timeouts that the tests change.
 */
#include "saved_globals.h"
#include "server_connection.h"
#include "test_servers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace mgx {
namespace {

struct ProbeCase {
    const char* name;
    test::PhpServer::Answer answer;
    bool answers;
};

class ProbeServerTest : public testing::TestWithParam<ProbeCase> {
protected:
    test::SavedGlobals saved;
    test::CapturedLog log;
};

TEST_P(ProbeServerTest, CountsOnlyA2xxAnswerToRobotsTxt)
{
    const ProbeCase& c = GetParam();
    test::PhpServer server;
    server.answer("/robots.txt", c.answer);
    // The Redirection row points here: if the probe followed it, this 200 would turn the result
    // true and add a second request.
    server.answer("/elsewhere.txt", {200, "ok"});
    webServerPort = server.port();
    // The probe never looks at the server address: this one would refuse.
    const wxString elsewhere = wxString::Format("127.0.0.1:%d", test::freePort());
    serverAddress = elsewhere;

    EXPECT_EQ(probeServer(), c.answers);
    const auto requests = server.requests();
    // ASSERT stops the test here, since requests[0] needs an element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/robots.txt");
    EXPECT_EQ(serverAddress, elsewhere);
    EXPECT_TRUE(log.entries().empty());
}

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

// gtest builds the test's name from this, so names must be unique and hold just letters, digits or
// underscores.
std::string probeName(const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Answers, ProbeServerTest, testing::Values(
    ProbeCase{"Ok", {200, "User-agent: *\n"}, true},
    ProbeCase{"NoContent", {204, ""}, true},
    ProbeCase{"EmptyBody", {200, ""}, true},
    ProbeCase{"Redirection", {301, "", "/elsewhere.txt"}, false},
    ProbeCase{"NotFound", {404, "missing"}, false},
    ProbeCase{"ServerError", {503, "busy"}, false}),
    probeName);

TEST(ProbeServer, RefusedConnectionIsNoAnswer)
{
    test::SavedGlobals saved;
    test::CapturedLog log;
    webServerPort = test::freePort();
    EXPECT_FALSE(probeServer());
    EXPECT_TRUE(log.entries().empty());
}

TEST(ProbeServer, ASilentServerTimesOut)
{
    test::SavedGlobals saved;
    test::SilentServer silent;
    webServerPort = silent.port();
    // The limit below is far above the sum of these two, 2.5 s, so a slow machine does not fail
    // the test.
    setTransferTimeouts({std::chrono::milliseconds(1000), std::chrono::milliseconds(1500)});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(probeServer());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
} // namespace mgx
