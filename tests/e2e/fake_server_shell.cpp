/*
 * Runs the shell against a web server inside the test process, which a test can stop and bring
 * back. The client installation is shared by the suite; server, profile and shell belong to one
 * test. Set description, startPage, routes and environment before the start that reads them, since
 * startShell() starts a server if none runs.
 */
#include "fake_server_shell.h"

#include "demo_layout.h"
#include "session.h"

#include <cstdlib>

namespace mgx::e2e {

std::unique_ptr<DemoInstall> ShellOnFakeServer::install;
std::string ShellOnFakeServer::setupError;

bool near(Rgb a, Rgb b, int tolerance)
{
    // The limit is inclusive and per channel: at tolerance 6, 249 matches 255 but 248 does not.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void ShellOnFakeServer::SetUpTestSuite()
{
    try {
        install = std::make_unique<DemoInstall>(DemoInstall::Kind::Client);
    } catch (const std::exception& e) {
        // A throwing constructor leaves install null, which SetUp() reports with this text.
        setupError = e.what();
    }
}

void ShellOnFakeServer::TearDownTestSuite()
{
    install.reset();
}

void ShellOnFakeServer::SetUp()
{
    ASSERT_TRUE(install) << setupError;
    profile = std::make_unique<UserProfile>(
        install->scratch(std::string("user-") + testing::UnitTest::GetInstance()->current_test_info()->name()));
}

void ShellOnFakeServer::TearDown()
{
    mgx.reset();
}

void ShellOnFakeServer::startServer(int port)
{
    server = std::make_unique<FakeWebServer>(port);
    FakeWebServer::Response xml;
    xml.contentType = "text/xml";
    xml.body = description;
    server->route("/default/fr/client-c.xml", xml);
    server->route("/default/en/client-c.xml", xml);
    server->route("/default/ar/client-c.xml", xml);
    FakeWebServer::Response start;
    start.body = startPage;
    server->route("/", start);
    // An empty std::function throws when called, hence the test.
    if (routes)
        routes(*server);
}

int ShellOnFakeServer::stopServer()
{
    // Read first, as server is null afterwards; passing the result to startServer() reuses the
    // port.
    const int port = server->port();
    server.reset();
    return port;
}

void ShellOnFakeServer::startShell(const std::string& settings)
{
    if (!server)
        ASSERT_NO_FATAL_FAILURE(startServer());
    mgx.reset();
    profile->writeSettings(*install, "server=" + server->address() + "\n" + settings);
    // Requests already recorded are skipped: with 5 of them, the scan starts at index 5, so an
    // earlier shell's "GET /" cannot end the wait.
    const size_t before = server->requests().size();
    mgx = std::make_unique<MgxRun>(*install, *profile, std::vector<std::string>{}, std::vector<std::string>{},
                                   environment);
    ASSERT_TRUE(mgx->waitForFrame()) << mgx->describe();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<std::string> requests = server->requests();
            for (size_t i = before; i < requests.size(); ++i)
                if (requests[i] == "GET /")
                    return true;
            return false;
        },
        60000ms))
        << mgx->describe();
}

bool ShellOnFakeServer::screenShows(const std::string& label, const std::function<bool(const ScreenImage&)>& shows,
                                    Millis limit) const
{
    return waitUntil(
        [&] {
            // Each attempt writes to the same path, so a failed wait leaves the last picture
            // taken.
            const std::string path = Session::screenshotPath(label);
            if (!Session::desktop().screenshot(mgx->frame(), path))
                return false;
            const std::optional<ScreenImage> image = ScreenImage::load(path);
            return image && shows(*image);
        },
        limit, 300ms);
}

bool ShellOnFakeServer::pageShows(const std::string& label, Rgb background, Millis limit) const
{
    // A single pixel decides, so the page must leave that point free of text.
    return screenShows(
        label, [&](const ScreenImage& image) { return near(image.pixel(layout::pageBlank.x, layout::pageBlank.y), background); },
        limit);
}

} // namespace mgx::e2e
