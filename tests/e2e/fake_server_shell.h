#pragma once
// A client installation of the demo whose server is one of the test's own
// (FakeWebServer): for tests that stop and start the server, or serve pages
// the demo application does not have. Each test runs the shell as a user of
// its own, in French unless it says otherwise.

#include "demo_install.h"
#include "fake_web_server.h"
#include "mgx_run.h"
#include "screen_image.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace mgx::e2e {

class ShellOnFakeServer : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The server on that port (0: a free one), answering the interface
    // description (`description`) and the start page (`startPage`), plus
    // what `routes` adds.
    void startServer(int port = 0);
    // Stops the server; its port, for starting it again there.
    int stopServer();
    // Starts the shell (the server's address stored) and waits until the
    // start page has been asked for.
    void startShell(const std::string& settings = "locale=fr_FR\n");

    // Waits until a screenshot of the main window satisfies `shows`; the
    // last one is kept under the test's name and the label.
    bool screenShows(const std::string& label, const std::function<bool(const ScreenImage&)>& shows,
                     Millis limit = 20000ms) const;
    // Whether the page of the selected tab shows that colour at an empty place.
    bool pageShows(const std::string& label, Rgb background, Millis limit = 20000ms) const;

    std::string description = smallInterfaceDescription();
    std::string startPage = "<!DOCTYPE html><html><head><title>Accueil</title></head>"
                            "<body style=\"background:#fff\"><h1>Accueil du serveur</h1></body></html>";
    std::function<void(FakeWebServer&)> routes;
    // Variables the shell gets on top of its user's.
    Environment environment;

    static std::unique_ptr<DemoInstall> install;
    static std::string setupError;
    std::unique_ptr<FakeWebServer> server;
    std::unique_ptr<UserProfile> profile;
    std::unique_ptr<MgxRun> mgx;
};

bool near(Rgb a, Rgb b, int tolerance = 6);

} // namespace mgx::e2e
