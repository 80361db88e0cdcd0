// A download the user can follow: a ledger of 24 MB that the server sends
// over twelve seconds, saved through the save dialog into the user's downloads
// folder. The desktop is the test's own: a session bus with a notification
// service and a file manager that record what they are asked, and an
// application for PDF files (a script that records its arguments, chosen
// through mimeapps.list as a desktop chooses it).
#include "demo_install.h"
#include "desktop_bus.h"
#include "fake_web_server.h"
#include "file_access.h"
#include "mgx_run.h"
#include "session.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <memory>
#include <thread>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}


// Every name in a folder, hidden ones too.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

long long sizeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The start page's links, blocks of 300 by 40 pixels from the page's top (127 in the window).
constexpr int linkX = 120;
constexpr int ledgerLinkY = 127 + 20, slowLinkY = 127 + 60, cutLinkY = 127 + 100;
// The bar below the page: its "Annuler" button after the name (220) and the
// status (300), 8 and twice 12 pixels apart.
constexpr int cancelX = 8 + 220 + 12 + 300 + 12 + 30;

FakeWebServer::Response pdf(const std::string& name, size_t bytes, Millis duration)
{
    FakeWebServer::Response r;
    r.contentType = "application/pdf";
    r.headers = {"Content-Disposition: attachment; filename=\"" + name + "\""};
    r.body = "%PDF-1.4\n" + std::string(bytes - 9, 'x');
    r.behaviour = FakeWebServer::Behaviour::Paced;
    r.duration = duration;
    return r;
}

class Downloads : public testing::Test {
protected:
    void SetUp() override
    {
        try {
            install = std::make_unique<DemoInstall>(DemoInstall::Kind::Client);
            bus = std::make_unique<DesktopBus>();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        FakeWebServer::Response description;
        description.contentType = "text/xml; charset=UTF-8";
        description.body = smallInterfaceDescription();
        server.route("/default/fr/client-c.xml", description);
        FakeWebServer::Response start;
        start.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>start</title>"
                     "<style>body{margin:0} a{display:block;width:300px;height:40px}</style>"
                     "<script>function getPage(){} function showDialog(){} function hideBanner(){"
                     "fetch('/loaded');} function showBanner(){}</script></head><body>"
                     "<a href=\"/ledger.pdf\">ledger</a><a href=\"/slow.pdf\">slow</a><a href=\"/cut.pdf\">cut</a>"
                     "</body></html>";
        server.route("/", start);
        server.route("/ledger.pdf", pdf("grand-livre.pdf", 24 * 1024 * 1024, 12000ms));
        server.route("/slow.pdf", pdf("lent.pdf", 24 * 1024 * 1024, 120000ms));
        // Ends after a tenth of what it announces.
        FakeWebServer::Response cut = pdf("coupe.pdf", 1024 * 1024, 2000ms);
        cut.announceLength = false;
        cut.headers.push_back("Content-Length: " + std::to_string(10 * 1024 * 1024));
        server.route("/cut.pdf", cut);

        profile = std::make_unique<UserProfile>(install->scratch("user"));
        downloads = install->scratch("user/downloads");
        ::mkdir(downloads.c_str(), 0700);
        writeAll(install->scratch("user/config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"" + downloads + "\"\n");
        // The desktop's application for PDF files.
        opened = install->scratch("opened");
        const std::string viewer = install->scratch("viewer.sh");
        writeAll(viewer, "#!/bin/sh\necho \"$@\" >> '" + opened + "'\n");
        ::chmod(viewer.c_str(), 0755);
        const std::string data = install->scratch("user/data");
        ::mkdir(data.c_str(), 0700);
        ::mkdir((data + "/applications").c_str(), 0700);
        writeAll(data + "/applications/test-viewer.desktop",
                 "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + viewer +
                     " %u\nMimeType=application/pdf;\nNoDisplay=true\n");
        writeAll(install->scratch("user/config/mimeapps.list"),
                 "[Default Applications]\napplication/pdf=test-viewer.desktop\n");
        profile->writeSettings(*install, "server=" + server.address() + "\n");

        mgx = std::make_unique<MgxRun>(*install, *profile, std::vector<std::string>{}, std::vector<std::string>{},
                                       Environment{{"XDG_DATA_HOME", data},
                                                   {"DBUS_SESSION_BUS_ADDRESS", bus->address()}});
        ASSERT_TRUE(mgx->waitForFrame(60000ms)) << mgx->describe();
        ASSERT_TRUE(server.waitForRequest("GET /loaded")) << mgx->describe();
    }

    void TearDown() override
    {
        mgx.reset();
        bus.reset();
        install.reset();
    }

    // Clicks the link, then saves where the save dialog proposes.
    void download(int linkY, const std::string& request)
    {
        ASSERT_TRUE(waitUntil(
            [&] {
                desktop().clickIn(mgx->frame(), linkX, linkY);
                return server.waitForRequest(request, 2000ms);
            },
            30000ms))
            << mgx->describe();
        const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()});
        ASSERT_TRUE(dialog) << mgx->describe();
        std::this_thread::sleep_for(1000ms);
        desktop().focus(*dialog);
        desktop().screenshotRoot(Session::screenshotPath("dialog-" + request.substr(5)));
        desktop().key("Return");
    }

    bool noWindowBut(WindowId window, Millis limit)
    {
        return waitUntil(
            [&] {
                const std::vector<WindowId> windows = mgx->visibleWindows();
                return windows.size() == 1 && windows[0] == window;
            },
            limit);
    }

    void clickCancel()
    {
        const std::optional<Geometry> frame = desktop().geometry(mgx->frame());
        ASSERT_TRUE(frame);
        desktop().clickIn(mgx->frame(), cancelX, frame->height - 18);
    }

    FakeWebServer server;
    std::unique_ptr<DemoInstall> install;
    std::unique_ptr<DesktopBus> bus;
    std::unique_ptr<UserProfile> profile;
    std::string downloads, opened;
    std::unique_ptr<MgxRun> mgx;
};

TEST_F(Downloads, AreFollowedBelowThePageAndTheirEndIsToldOnTheDesktop)
{
    const std::string ledger = downloads + "/grand-livre.pdf";
    download(ledgerLinkY, "GET /ledger.pdf");

    // While it runs: a temporary name only, and the bar tells how far it is.
    ASSERT_TRUE(waitUntil([&] { return !namesIn(downloads).empty(); }, 10000ms)) << mgx->describe();
    // The time left is told once the speed has been measured for a second.
    std::this_thread::sleep_for(3000ms);
    // The engine's own files (it writes beside its destination) are hidden too.
    for (const std::string& name : namesIn(downloads))
        EXPECT_EQ(name[0], '.') << name;
    desktop().screenshot(mgx->frame(), Session::screenshotPath("running"));

    // Its end: the file under its name, whole, and a notification with two buttons.
    ASSERT_TRUE(waitUntil([&] { return sizeOf(ledger) == 24 * 1024 * 1024; }, 30000ms)) << mgx->describe();
    EXPECT_EQ(namesIn(downloads), std::vector<std::string>{"grand-livre.pdf"});
    ASSERT_TRUE(waitUntil([&] { return !bus->notifications().empty(); }, 10000ms)) << mgx->describe();
    const DesktopBus::Notification told = bus->notifications().front();
    EXPECT_EQ(told.summary, "Téléchargement terminé");
    EXPECT_EQ(told.body, "grand-livre.pdf");
    EXPECT_EQ(told.actions,
              (std::vector<std::string>{"open", "Ouvrir", "show", "Afficher dans le dossier"}));
    std::this_thread::sleep_for(500ms);
    desktop().screenshot(mgx->frame(), Session::screenshotPath("done"));

    // Its buttons: the file manager shows the file, the desktop's application opens it.
    ASSERT_TRUE(bus->invoke(told.id, "show"));
    ASSERT_TRUE(waitUntil([&] { return !bus->shownItems().empty(); }, 10000ms)) << mgx->describe();
    EXPECT_EQ(bus->shownItems().front(), std::vector<std::string>{"file://" + ledger});
    ASSERT_TRUE(bus->invoke(told.id, "open"));
    ASSERT_TRUE(waitUntil([&] { return !readAll(opened).empty(); }, 10000ms)) << mgx->describe();
    EXPECT_NE(readAll(opened).find("grand-livre.pdf"), std::string::npos) << readAll(opened);

    // A slow one: closing the window asks, and staying keeps it running.
    download(slowLinkY, "GET /slow.pdf");
    ASSERT_TRUE(waitUntil([&] { return namesIn(downloads).size() > 1; }, 10000ms)) << mgx->describe();
    ASSERT_TRUE(noWindowBut(mgx->frame(), 10000ms)) << mgx->describe();
    desktop().close(mgx->frame());
    const std::optional<WindowId> question = mgx->waitForWindowOtherThan({mgx->frame()}, 10000ms);
    ASSERT_TRUE(question) << "closing with a download running did not ask\n" << mgx->describe();
    desktop().screenshot(*question, Session::screenshotPath("asks"));
    desktop().key("Escape");
    ASSERT_TRUE(noWindowBut(mgx->frame(), 10000ms)) << mgx->describe();
    EXPECT_TRUE(mgx->running());
    EXPECT_GT(namesIn(downloads).size(), 1u);

    // Cancelled from the bar: nothing left of it, the first one untouched.
    std::this_thread::sleep_for(1000ms);
    desktop().screenshot(mgx->frame(), Session::screenshotPath("slow"));
    clickCancel();
    EXPECT_TRUE(waitUntil([&] { return namesIn(downloads).size() == 1; }, 10000ms))
        << "the cancelled download left a file\n" << mgx->describe();
    EXPECT_EQ(namesIn(downloads), std::vector<std::string>{"grand-livre.pdf"});
    EXPECT_EQ(sizeOf(ledger), 24 * 1024 * 1024);
    std::this_thread::sleep_for(1000ms);
    desktop().screenshot(mgx->frame(), Session::screenshotPath("cancelled"));
    EXPECT_EQ(bus->notifications().size(), 1u) << "a cancelled download tells nothing";

    // One the server cuts short: no file, and the desktop and the bar say why.
    download(cutLinkY, "GET /cut.pdf");
    ASSERT_TRUE(waitUntil([&] { return bus->notifications().size() == 2; }, 20000ms)) << mgx->describe();
    const DesktopBus::Notification failed = bus->notifications().back();
    EXPECT_EQ(failed.summary, "Échec du téléchargement");
    EXPECT_EQ(failed.body.rfind("coupe.pdf\nÉchec : ", 0), 0u) << failed.body;
    EXPECT_GT(failed.body.size(), std::string("coupe.pdf\nÉchec : ").size()) << "it says why";
    EXPECT_TRUE(failed.actions.empty());
    EXPECT_TRUE(waitUntil([&] { return namesIn(downloads).size() == 1; }, 10000ms));
    EXPECT_EQ(namesIn(downloads), std::vector<std::string>{"grand-livre.pdf"});
    std::this_thread::sleep_for(500ms);
    desktop().screenshot(mgx->frame(), Session::screenshotPath("failed"));

    // The list: every download of the run, newest first.
    const std::optional<Geometry> frame = desktop().geometry(mgx->frame());
    ASSERT_TRUE(frame);
    desktop().clickIn(mgx->frame(), frame->width - 110, frame->height - 18);
    std::this_thread::sleep_for(1000ms);
    desktop().screenshotRoot(Session::screenshotPath("list"));
    desktop().key("Escape");
    std::this_thread::sleep_for(500ms);

    // Nothing runs now: the window closes without a question.
    desktop().close(mgx->frame());
    ASSERT_TRUE(mgx->waitExit(20000ms)) << mgx->describe();
    const std::optional<int> status = mgx->waitStatus();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << mgx->describe();
}

TEST_F(Downloads, ClosingTheWindowOverARunningDownloadCancelsItWhenTheUserSaysSo)
{
    download(slowLinkY, "GET /slow.pdf");
    ASSERT_TRUE(waitUntil([&] { return !namesIn(downloads).empty(); }, 10000ms)) << mgx->describe();
    ASSERT_TRUE(noWindowBut(mgx->frame(), 10000ms)) << mgx->describe();
    desktop().close(mgx->frame());
    const std::optional<WindowId> question = mgx->waitForWindowOtherThan({mgx->frame()}, 10000ms);
    ASSERT_TRUE(question) << mgx->describe();
    std::this_thread::sleep_for(500ms);
    // From "Continuer le téléchargement", the default, to "Fermer".
    desktop().focus(*question);
    desktop().key("Tab");
    desktop().key("Return");
    ASSERT_TRUE(mgx->waitExit(20000ms)) << mgx->describe();
    EXPECT_TRUE(waitUntil([&] { return namesIn(downloads).empty(); }, 5000ms))
        << "left behind: " << (namesIn(downloads).empty() ? "" : namesIn(downloads).front());
    const std::optional<int> status = mgx->waitStatus();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << mgx->describe();
}

} // namespace
} // namespace mgx::e2e
