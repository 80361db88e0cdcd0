// Only the server drives the shell. Two sites of the test's own on loopback:
// the server (127.0.0.1 and a port), whose start page frames and links to
// another site ("localhost" and another port). The other site's frame opens
// pop-ups and downloads a "menu.xml" without any click; the desktop's
// browser is a script that records what it is handed, chosen the way a
// desktop chooses it (mimeapps.list and a .desktop file of the user). A click
// of the server's page to the other site, a link or a form, reaches that
// site only through the desktop's browser.
#include "demo_install.h"
#include "fake_web_server.h"
#include "file_access.h"
#include "mgx_run.h"
#include "screen_image.h"
#include "session.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}


// The first button of smallInterfaceDescription(), "Clients", and the middle
// of the start page's links and forms' buttons in the window (the page
// begins at 127, each a block 300 by 40 pixels).
constexpr int firstButtonX = 31, firstButtonY = 55;
constexpr int linkX = 120;
constexpr int outsideLinkY = 127 + 20, menuLinkY = 127 + 60, signInLinkY = 127 + 100;
constexpr int searchFormY = 127 + 140, buyFormY = 127 + 180, buyInNewWindowFormY = 127 + 220;
// The close button of the line above the page, at the window's right.
constexpr int noticeCloseX = 1228, noticeCloseY = 148;
// Where the page is blank, at its top, until a line above it moves it down.
constexpr int pageTopX = 900, pageTopY = 127 + 8;

// A page whose functions getPage, showDialog, hideBanner and showBanner
// report each call to its server as GET /call/<name>/<function>?<argument>.
std::string pageOfTheApplication(const std::string& name, const std::string& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + name +
           "</title><style>body{margin:0;background:#fff} form{margin:0}"
           " a,button{display:block;width:300px;height:40px;margin:0;padding:0}</style><script>\n"
           "function report(fn, arg) {\n"
           "  fetch('/call/" + name + "/' + fn + '?' + encodeURIComponent(arg === undefined ? '-' : arg));\n"
           "}\n"
           "function getPage(a) { report('getPage', a); }\n"
           "function showDialog(a) { report('showDialog', a); }\n"
           "function hideBanner() { report('hideBanner'); }\n"
           "function showBanner() { report('showBanner'); }\n"
           "</script></head><body>" + body + "</body></html>";
}

FakeWebServer::Response html(const std::string& body)
{
    FakeWebServer::Response r;
    r.body = body;
    return r;
}

FakeWebServer::Response menuDownload(const std::string& firstButtonSid)
{
    std::string description = smallInterfaceDescription();
    const std::string from = "sid=\"/customers\"";
    description.replace(description.find(from), from.size(), "sid=\"" + firstButtonSid + "\"");
    FakeWebServer::Response r;
    r.contentType = "text/xml";
    r.headers = {"Content-Disposition: attachment; filename=\"menu.xml\""};
    r.body = description;
    return r;
}

class OtherSites : public testing::Test {
protected:
    void SetUp() override
    {
        try {
            install = std::make_unique<DemoInstall>(DemoInstall::Kind::Client);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        const std::string otherSite = "http://localhost:" + std::to_string(other.port());
        signIn = "http://localhost:" + std::to_string(server.port());

        FakeWebServer::Response description;
        description.contentType = "text/xml; charset=UTF-8";
        description.body = smallInterfaceDescription();
        server.route("/default/fr/client-c.xml", description);
        server.route("/", html(pageOfTheApplication(
                              "start", "<a href=\"" + otherSite + "/outside.html\">outside</a>"
                                       "<a href=\"/dl/menu.xml\">menu</a>"
                                       "<a href=\"" + signIn + "/signin\">sign in</a>"
                                       "<form action=\"" + otherSite + "/search\"><input type=\"hidden\" name=\"q\" value=\"shoes\">"
                                       "<button>search</button></form>"
                                       "<form method=\"post\" action=\"" + otherSite + "/buy\"><input type=\"hidden\" name=\"item\" value=\"42\">"
                                       "<button>buy</button></form>"
                                       "<form method=\"post\" target=\"_blank\" action=\"" + otherSite + "/buy\">"
                                       "<input type=\"hidden\" name=\"item\" value=\"43\"><button>buy elsewhere</button></form>"
                                       "<iframe src=\"" + otherSite + "/frame.html\" width=\"400\" height=\"80\"></iframe>")));
        server.route("/dl/menu.xml", menuDownload("/replaced"));
        server.route("/signin", html(pageOfTheApplication("signin", "<p>Sign in</p>")));

        // Without a click: two pop-ups (one to the server), then a "menu.xml" download.
        other.route("/frame.html",
                    html("<!DOCTYPE html><html><body>advertisement<script>\n"
                         "addEventListener('load', function () {\n"
                         "  window.open('/popup.html');\n"
                         "  window.open('http://" + server.address() + "/popup.html');\n"
                         "  fetch('/opened');\n"
                         "  setTimeout(function () { location.href = '/menu.xml'; }, 300);\n"
                         "});\n"
                         "</script></body></html>"));
        other.route("/menu.xml", menuDownload("/foreign"));
        other.route("/outside.html", html("<p>another site</p>"));
        other.route("/search?q=shoes", html("<p>found</p>"));
        other.route("/buy", html("<p>bought</p>"));

        // The user's desktop browser: a script that records its arguments.
        profile = std::make_unique<UserProfile>(install->scratch("user"));
        recorded = install->scratch("browser-calls");
        const std::string recorder = install->scratch("browser.sh");
        writeAll(recorder, "#!/bin/sh\necho \"$@\" >> '" + recorded + "'\n");
        ::chmod(recorder.c_str(), 0755);
        const std::string data = install->scratch("user/data");
        ::mkdir(data.c_str(), 0700);
        ::mkdir((data + "/applications").c_str(), 0700);
        writeAll(data + "/applications/test-browser.desktop",
                 "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + recorder +
                     " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n");
        writeAll(install->scratch("user/config/mimeapps.list"),
                 "[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n"
                 "x-scheme-handler/https=test-browser.desktop\n");
        environment = {{"XDG_DATA_HOME", data}};

        // The sign-in service: the server under another name, listed in app.xml.
        const std::string descriptor = readAll(install->path("app.xml"));
        const size_t app = descriptor.find("<app ");
        ASSERT_NE(app, std::string::npos);
        std::string listed = descriptor;
        listed.insert(app + 5, "origins=\"" + signIn + "\" ");
        writeAll(install->path("app.xml"), listed);
        profile->writeSettings(*install, "server=" + server.address() + "\n");
    }

    void TearDown() override
    {
        mgx.reset();
        install.reset();
    }

    // Clicks at a place of the window until the request comes (a page may
    // not be drawn yet at the first click).
    bool clickUntil(int x, int y, const FakeWebServer& site, const std::string& request) const
    {
        return waitUntil(
            [&] {
                desktop().clickIn(mgx->frame(), x, y);
                return site.waitForRequest(request, 2000ms);
            },
            30000ms);
    }

    // The first ribbon button's page call, as the page named `page` received it.
    static std::string firstButtonCall(const std::string& page, const std::string& sid)
    {
        return "GET /call/" + page + "/getPage?%2F" + sid.substr(1);
    }

    // Clicks at a place of the window until the desktop's browser is handed
    // an address; what it was handed so far.
    std::string clickUntilHandedOver(int x, int y) const
    {
        const size_t before = readAll(recorded).size();
        waitUntil(
            [&] {
                desktop().clickIn(mgx->frame(), x, y);
                // Long enough for the desktop to start the browser: a second
                // click would hand it the address twice.
                return waitUntil([&] { return readAll(recorded).size() > before; }, 5000ms);
            },
            30000ms);
        std::this_thread::sleep_for(500ms);
        return readAll(recorded);
    }

    // The colour at the top of the page's place in the window.
    Rgb pageTop(const std::string& label) const
    {
        const std::string path = Session::screenshotPath(label);
        desktop().screenshot(mgx->frame(), path);
        const std::optional<ScreenImage> image = ScreenImage::load(path);
        return image ? image->pixel(pageTopX, pageTopY) : Rgb{0, 0, 0};
    }

    static bool near(Rgb a, Rgb b)
    {
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    }

    size_t count(const FakeWebServer& site, const std::string& request) const
    {
        const std::vector<std::string> all = site.requests();
        return static_cast<size_t>(std::count(all.begin(), all.end(), request));
    }

    FakeWebServer server, other;
    std::string signIn;
    std::unique_ptr<DemoInstall> install;
    std::unique_ptr<UserProfile> profile;
    std::string recorded;
    Environment environment;
    std::unique_ptr<MgxRun> mgx;
};

TEST_F(OtherSites, OnlyTheServerDrivesTheShell)
{
    mgx = std::make_unique<MgxRun>(*install, *profile, std::vector<std::string>{}, std::vector<std::string>{},
                                   environment);
    ASSERT_TRUE(mgx->waitForFrame(60000ms)) << mgx->describe();
    ASSERT_TRUE(server.waitForRequest("GET /call/start/hideBanner?-")) << mgx->describe();

    // The other site's frame loads, and without a click gets nothing: no
    // pop-up reaches a tab or the desktop's browser, its "menu.xml" is not saved.
    ASSERT_TRUE(other.waitForRequest("GET /frame.html"));
    ASSERT_TRUE(other.waitForRequest("GET /opened"));
    ASSERT_TRUE(other.waitForRequest("GET /menu.xml"));
    std::this_thread::sleep_for(2000ms);
    EXPECT_EQ(count(other, "GET /popup.html") + count(server, "GET /popup.html"), 0u);
    EXPECT_EQ(entriesIn(install->path("instances")), 0u);
    EXPECT_EQ(readAll(recorded), "");
    desktop().screenshot(mgx->frame(), Session::screenshotPath("after-frame"));
    // The ribbon is the server's still, and its page command reaches the start page.
    ASSERT_TRUE(clickUntil(firstButtonX, firstButtonY, server, firstButtonCall("start", "/customers")))
        << mgx->describe();

    // A click on a link to the other site: the desktop's browser gets it,
    // and the tab keeps the server's page.
    ASSERT_TRUE(waitUntil(
        [&] {
            desktop().clickIn(mgx->frame(), linkX, outsideLinkY);
            // Long enough for the desktop to start the browser: a second
            // click would hand it the address twice.
            return waitUntil([&] { return !readAll(recorded).empty(); }, 5000ms);
        },
        30000ms))
        << mgx->describe();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(readAll(recorded), "http://localhost:" + std::to_string(other.port()) + "/outside.html\n");
    EXPECT_EQ(count(other, "GET /outside.html"), 0u) << "decided when the other site had answered";
    const size_t before = count(server, firstButtonCall("start", "/customers"));
    desktop().clickIn(mgx->frame(), firstButtonX, firstButtonY);
    EXPECT_TRUE(waitUntil([&] { return count(server, firstButtonCall("start", "/customers")) > before; }, 15000ms))
        << "the tab left the server's page";

    // The listed sign-in service shows in the tab, but a page command runs
    // in a new tab on the server's start page, once that has loaded.
    ASSERT_TRUE(clickUntil(linkX, signInLinkY, server, "GET /signin")) << mgx->describe();
    std::this_thread::sleep_for(1000ms);
    const size_t startPages = count(server, "GET /");
    desktop().clickIn(mgx->frame(), firstButtonX, firstButtonY);
    ASSERT_TRUE(waitUntil([&] { return count(server, firstButtonCall("start", "/customers")) > before + 1; }, 20000ms))
        << mgx->describe();
    EXPECT_EQ(count(server, "GET /"), startPages + 1);
    EXPECT_EQ(count(server, firstButtonCall("signin", "/customers")), 0u);
    desktop().screenshot(mgx->frame(), Session::screenshotPath("new-tab"));

    // The server's own "menu.xml" replaces the ribbon, as always (the new tab
    // shows the start page).
    ASSERT_TRUE(other.waitForRequest("GET /opened"));
    ASSERT_TRUE(clickUntil(linkX, menuLinkY, server, "GET /dl/menu.xml")) << mgx->describe();
    ASSERT_TRUE(waitUntil(
        [&] {
            desktop().clickIn(mgx->frame(), firstButtonX, firstButtonY);
            return server.waitForRequest(firstButtonCall("start", "/replaced"), 2000ms);
        },
        30000ms))
        << mgx->describe();
    EXPECT_FALSE(fileExists(install->path("instances/menu.xml")));
    EXPECT_EQ(count(server, firstButtonCall("start", "/foreign")) + count(server, firstButtonCall("signin", "/foreign")),
              0u);
    desktop().screenshot(mgx->frame(), Session::screenshotPath("server-menu"));
    EXPECT_EQ(readAll(recorded), "http://localhost:" + std::to_string(other.port()) + "/outside.html\n");
}

TEST_F(OtherSites, AFormToAnotherSiteLeavesNothingThere)
{
    mgx = std::make_unique<MgxRun>(*install, *profile, std::vector<std::string>{}, std::vector<std::string>{},
                                   environment);
    ASSERT_TRUE(mgx->waitForFrame(60000ms)) << mgx->describe();
    ASSERT_TRUE(server.waitForRequest("GET /call/start/hideBanner?-")) << mgx->describe();
    const std::string otherSite = "http://localhost:" + std::to_string(other.port());

    // Sent by GET: the desktop's browser gets the form's address, the other
    // site nothing from the shell.
    EXPECT_EQ(clickUntilHandedOver(linkX, searchFormY), otherSite + "/search?q=shoes\n") << mgx->describe();
    EXPECT_EQ(count(other, "GET /search?q=shoes"), 0u);
    const Rgb blank = pageTop("before-buy");
    ASSERT_TRUE(near(blank, Rgb{255, 255, 255})) << Session::screenshotPath("before-buy");

    // Sent by POST, in the tab or to a new window: not sent at all, and a
    // line above the page says so, until it is closed.
    for (const int y : {buyFormY, buyInNewWindowFormY}) {
        const std::string label = "form-not-sent-" + std::to_string(y);
        ASSERT_TRUE(waitUntil(
            [&] {
                desktop().clickIn(mgx->frame(), linkX, y);
                return waitUntil([&] { return !near(pageTop(label), blank); }, 3000ms, 300ms);
            },
            30000ms))
            << Session::screenshotPath(label) << "\n" << mgx->describe();
        desktop().clickIn(mgx->frame(), noticeCloseX, noticeCloseY);
        EXPECT_TRUE(waitUntil([&] { return near(pageTop(label + "-closed"), blank); }, 5000ms, 300ms))
            << Session::screenshotPath(label + "-closed");
    }
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(count(other, "POST /buy") + count(other, "GET /buy"), 0u);
    EXPECT_EQ(readAll(recorded), otherSite + "/search?q=shoes\n");
    // The server's page is still there, its commands reach it.
    const size_t calls = count(server, firstButtonCall("start", "/customers"));
    desktop().clickIn(mgx->frame(), firstButtonX, firstButtonY);
    EXPECT_TRUE(waitUntil([&] { return count(server, firstButtonCall("start", "/customers")) > calls; }, 15000ms))
        << "the tab left the server's page";
}

} // namespace
} // namespace mgx::e2e
