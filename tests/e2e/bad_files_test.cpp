// Bad files around the real program: a missing or broken app.xml, a settings
// file full of garbage, a translation file that is not UTF-8, "menu.xml"
// downloads that cannot be taken, an "instances" folder that cannot be
// written, no "img" folder. The server is one of the test's own.
#include "demo_install.h"
#include "fake_web_server.h"
#include "file_access.h"
#include "mgx_run.h"
#include "screen_image.h"
#include "session.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// The ribbon of smallInterfaceDescription(): one page under its row of page tabs.
constexpr Rect ribbonButtons{4, 30, 200, 75};
constexpr int languageX = 143, languageY = 55; // "Langue", LANG
constexpr Rect tabContent{8, 135, 1008, 455};


std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The toolkit's caption of an error, in the demo's language (French).
bool isErrorBox(WindowId window)
{
    const std::string title = desktop().title(window);
    return title.size() > 7 && title.compare(title.size() - 7, 7, " Erreur") == 0;
}

FakeWebServer::Response page(const std::string& html)
{
    FakeWebServer::Response r;
    r.body = html;
    return r;
}

// A client installation that the test may damage; its server is a fake one
// that serves smallInterfaceDescription() and a start page.
class BadFiles : public testing::Test {
protected:
    void SetUp() override
    {
        try {
            install = std::make_unique<DemoInstall>(DemoInstall::Kind::Client);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        profile = std::make_unique<UserProfile>(install->scratch("user"));
        FakeWebServer::Response description;
        description.contentType = "text/xml; charset=UTF-8";
        description.body = smallInterfaceDescription();
        server.route("/default/fr/client-c.xml", description);
        server.route("/", page("<html><head><title>Essai</title></head><body><h1>Page</h1></body></html>"));
        profile->writeSettings(*install, "server=" + server.address() + "\n");
    }

    void TearDown() override
    {
        mgx.reset();
        install.reset();
    }

    // Starts the shell and waits until its window shows the start page.
    void startShell()
    {
        mgx = std::make_unique<MgxRun>(*install, *profile);
        ASSERT_TRUE(mgx->waitForFrame(60000ms)) << mgx->describe();
        ASSERT_TRUE(server.waitForRequest("GET /")) << mgx->describe();
    }

    std::optional<ScreenImage> screenshot(const std::string& label) const
    {
        const std::string path = Session::screenshotPath(label);
        if (!desktop().screenshot(mgx->frame(), path))
            return std::nullopt;
        return ScreenImage::load(path);
    }

    // No other window than the frame comes up (no message, no assertion of
    // the toolkit) in the next seconds.
    void expectOnlyTheFrame()
    {
        const std::optional<WindowId> other = mgx->waitForWindowOtherThan({mgx->frame()}, 3000ms);
        if (other)
            desktop().screenshotRoot(Session::screenshotPath("unexpected-window"));
        EXPECT_FALSE(other) << "unexpected window \"" << desktop().title(*other) << "\"\n" << mgx->describe();
    }

    // Ctrl+N still opens a tab on the start page: the shell answers.
    void expectResponsive()
    {
        const std::vector<std::string> earlier = server.requests();
        const size_t before = static_cast<size_t>(std::count(earlier.begin(), earlier.end(), "GET /"));
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        ASSERT_TRUE(desktop().key("ctrl+n"));
        EXPECT_TRUE(waitUntil(
            [&] {
                const std::vector<std::string> requests = server.requests();
                return static_cast<size_t>(std::count(requests.begin(), requests.end(), "GET /")) > before;
            },
            20000ms))
            << "no new tab\n" << mgx->describe();
    }

    std::unique_ptr<DemoInstall> install;
    std::unique_ptr<UserProfile> profile;
    FakeWebServer server;
    std::unique_ptr<MgxRun> mgx;
};

TEST_F(BadFiles, AppXmlMissingOrBrokenEndsTheStartWithOneLineOnStandardError)
{
    std::string deep = "<app name=\"x\">";
    for (int i = 0; i < 400000; ++i)
        deep += "<a>";
    for (int i = 0; i < 400000; ++i)
        deep += "</a>";
    deep += "</app>";
    const struct {
        const char* name;
        std::optional<std::string> content; // none: no file
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"not well-formed", "<app name=\"MGX Demo\" company=\"VANTRIC\""},
        {"another root", "<App name=\"MGX Demo\"/>"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"nested 400 000 levels deep", deep},
    };
    const std::string descriptor = install->path("app.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(descriptor.c_str());
        if (c.content)
            writeAll(descriptor, *c.content);
        mgx = std::make_unique<MgxRun>(*install, *profile);
        bool windowSeen = false;
        const bool ended = waitUntil(
            [&] {
                windowSeen = windowSeen || !mgx->visibleWindows().empty();
                return !mgx->running();
            },
            30000ms, 100ms);
        ASSERT_TRUE(ended) << mgx->describe();
        EXPECT_FALSE(windowSeen);
        ASSERT_TRUE(mgx->waitStatus());
        EXPECT_TRUE(WIFEXITED(*mgx->waitStatus()) && WEXITSTATUS(*mgx->waitStatus()) != 0) << mgx->describe();
        const std::vector<std::string> output = lines(readAll(mgx->outputFile()));
        EXPECT_EQ(output, std::vector<std::string>{"mgx: " + descriptor +
                                                   " is missing or is not an application descriptor"});
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST_F(BadFiles, SettingsFullOfGarbageStillGiveTheServerAndNoMessage)
{
    // Random bytes around the one good line, and lines the toolkit's parser
    // is known to trip over.
    std::mt19937 random(20240611);
    std::string garbage;
    for (int i = 0; i < 32768; ++i)
        garbage += static_cast<char>(random() & 0xff);
    const std::string traps = "=value\n[group\n[a]\n[a]\nx=1\n[/]\n\\=\n \xef\xbb\xbf=y\n\r\n[\xff]\n\0=\n";
    const std::string good = "\nserver=" + server.address() + "\n";
    profile->writeSettings(*install, garbage + traps + good + traps + garbage);

    ASSERT_NO_FATAL_FAILURE(startShell());
    EXPECT_TRUE(server.waitForRequest("GET /default/fr/client-c.xml"));
    expectOnlyTheFrame();
    EXPECT_NE(profile->settingsText(*install).find(good), std::string::npos) << "the good line is gone";
}

TEST_F(BadFiles, ATranslationFileWithInvalidUtf8LosesOnlyItsBadLines)
{
    const std::string file = install->path("langs/fr_FR/program.lang");
    const std::string text = readAll(file);
    ASSERT_NE(text.find("Changing language = "), std::string::npos);
    writeAll(file, "Broken = \xff\xfe\xc0\xaf\n\xed\xa0\x80 = surrogate\n" + text + "\x80\n");

    ASSERT_NO_FATAL_FAILURE(startShell());
    expectOnlyTheFrame();
    // The language dialog's caption still comes from that file.
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), languageX, languageY));
    const std::optional<WindowId> dialog = mgx->waitForWindowOtherThan({mgx->frame()});
    ASSERT_TRUE(dialog) << mgx->describe();
    EXPECT_EQ(desktop().title(*dialog), "Changement de langue");
    desktop().focus(*dialog);
    desktop().key("Escape");
}

TEST_F(BadFiles, NoImgFolderGivesARibbonWithoutPictures)
{
    ASSERT_EQ(runCommand({"rm", "-rf", install->path("img")}).exitCode, 0);
    ASSERT_NO_FATAL_FAILURE(startShell());
    expectOnlyTheFrame();
    const std::optional<ScreenImage> image = screenshot("no-img");
    ASSERT_TRUE(image);
    // The labels are there.
    EXPECT_TRUE(image->inkBounds(ribbonButtons, {245, 246, 247}, 60));
    ASSERT_NO_FATAL_FAILURE(expectResponsive());
}

// A folder nothing can be written to, for as long as it lives: read-only by
// its mode and, as root (whom the mode does not stop), immutable.
class UnwritableFolder {
public:
    explicit UnwritableFolder(std::string path) : path_(std::move(path))
    {
        ::mkdir(path_.c_str(), 0755);
        ::chmod(path_.c_str(), 0555);
        if (::geteuid() == 0)
            immutable_ = runCommand({"chattr", "+i", path_}).ok();
        const std::string probe = path_ + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        unwritable_ = fd < 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    ~UnwritableFolder()
    {
        if (immutable_)
            runCommand({"chattr", "-i", path_});
        ::chmod(path_.c_str(), 0755);
    }
    bool unwritable() const { return unwritable_; }

private:
    std::string path_;
    bool immutable_ = false;
    bool unwritable_ = false;
};

// A start page that makes the browser download "menu.xml" from the server.
struct MenuCase {
    enum Instances { Folder, File, Unwritable };
    const char* name;
    std::string body;
    Instances instances = Folder; // what "instances" is: a folder, a file, a folder that cannot be written
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class MenuDownload : public BadFiles, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuDownload, IsRefusedWithAMessageAndTheShellGoesOn)
{
    const MenuCase& c = GetParam();
    FakeWebServer::Response menu;
    menu.contentType = "text/xml";
    menu.headers = {"Content-Disposition: attachment; filename=\"menu.xml\""};
    menu.body = c.body;
    server.route("/dl/menu.xml", menu);
    server.route("/", page("<html><head><title>Essai</title></head><body><h1>Page</h1><script>"
                           "addEventListener('load', () => setTimeout(() => { location.href = '/dl/menu.xml'; }, 300));"
                           "</script></body></html>"));
    if (c.instances == MenuCase::File)
        writeAll(install->path("instances"), "not a folder");
    std::optional<UnwritableFolder> unwritable;
    if (c.instances == MenuCase::Unwritable) {
        unwritable.emplace(install->path("instances"));
        if (!unwritable->unwritable())
            GTEST_SKIP() << "no way here to make a folder that cannot be written";
    }

    ASSERT_NO_FATAL_FAILURE(startShell());
    const std::optional<ScreenImage> before = screenshot(std::string(c.name) + "-before");
    ASSERT_TRUE(before);
    ASSERT_TRUE(server.waitForRequest("GET /dl/menu.xml")) << mgx->describe();

    const std::optional<WindowId> box = mgx->waitForWindowOtherThan({mgx->frame()}, 60000ms);
    desktop().screenshotRoot(Session::screenshotPath(std::string(c.name) + "-message"));
    ASSERT_TRUE(box) << mgx->describe();
    EXPECT_TRUE(isErrorBox(*box)) << desktop().title(*box);
    desktop().focus(*box);
    desktop().key("Return");
    ASSERT_TRUE(waitUntil([&] { return mgx->visibleWindows().size() == 1; }, 10000ms)) << mgx->describe();

    // The ribbon is the one before; nothing is left under instances.
    const std::optional<ScreenImage> after = screenshot(std::string(c.name) + "-after");
    ASSERT_TRUE(after);
    EXPECT_LT(before->differenceIn(*after, ribbonButtons), 0.01);
    EXPECT_FALSE(fileExists(install->path("instances/menu.xml")));
    ASSERT_NO_FATAL_FAILURE(expectResponsive());
}

std::string nestedMenu(int levels)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface><main><ui>";
    for (int i = 0; i < levels; ++i)
        xml += "<page>";
    for (int i = 0; i < levels; ++i)
        xml += "</page>";
    return xml + "</ui></main></interface>\n";
}

std::string largeMenu(size_t bytes)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface><main><ui>\n";
    const std::string line = "<!-- " + std::string(1000, 'x') + " -->\n";
    while (xml.size() < bytes)
        xml += line;
    return xml + "</ui></main></interface>\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuDownload, testing::Values(
    MenuCase{"NotXml", "ceci n'est pas du XML"},
    MenuCase{"FiftyMegabytes", largeMenu(50u * 1024 * 1024)},
    MenuCase{"TenThousandLevels", nestedMenu(10000)},
    MenuCase{"InstancesIsAFile", smallInterfaceDescription(), MenuCase::File},
    MenuCase{"InstancesCannotBeWritten", smallInterfaceDescription(), MenuCase::Unwritable}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mgx::e2e
