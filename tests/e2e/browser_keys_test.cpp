// The browser keys of the real program, typed with the keyboard focus inside
// the page, a web process killed under its tabs, and pages shown where the
// system cannot sandbox them, on a demo stack that the suite starts once.
#include "demo_stack_fixture.h"
#include "file_access.h"
#include "process_sweep.h"
#include "session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// The page above the tab row, wherever the find bar puts that row.
constexpr Rect pageArea{8, 135, 1008, 400};

bool near(Rgb a, Rgb b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The engine's web processes that serve the program's pages.
std::set<pid_t> webProcessesOf(pid_t program)
{
    const std::string name = "/WebKitWebProcess";
    std::set<pid_t> found;
    for (const ProcessInfo& p : descendantsOf(program))
        if (p.exe.size() >= name.size() && p.exe.compare(p.exe.size() - name.size(), name.size(), name) == 0)
            found.insert(p.pid);
    return found;
}

class BrowserKeys : public ShellOnDemoStack {
protected:
    // Keys go to the window that has the focus: the page, once clicked.
    void keys(const std::string& combination) const { ASSERT_TRUE(desktop().key(combination)); }

    // Puts the keyboard focus inside the page of the selected tab.
    void focusPage() const
    {
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        click(layout::pageBlank);
    }

    // Waits until the screenshot shows what `shows` looks for.
    bool screenShows(const std::string& label, const std::function<bool(const ScreenImage&)>& shows) const
    {
        return waitUntil(
            [&] {
                const std::optional<ScreenImage> image = screenshot(label);
                return image && shows(*image);
            },
            15000ms, 300ms);
    }

    // An entry beginning with `prefix`, at or after `from`.
    bool entryBeginning(const std::string& prefix, size_t from) const
    {
        const std::vector<std::string> entries = log->entries();
        for (size_t i = from; i < entries.size(); ++i)
            if (entries[i].rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // Clicks until the click leads to a request beginning with `prefix`
    // (the page may not have drawn the link yet).
    bool clickUntilRequest(layout::Point at, const std::string& prefix) const
    {
        const size_t mark = log->mark();
        return waitUntil(
            [&] {
                desktop().clickIn(mgx->frame(), at.x, at.y);
                return waitUntil([&] { return entryBeginning(prefix, mark); }, 2000ms);
            },
            30000ms);
    }

    // Ctrl+N: a new selected tab on the start page.
    void addTab() const
    {
        const size_t mark = log->mark();
        ASSERT_TRUE(desktop().focus(mgx->frame()));
        keys("ctrl+n");
        ASSERT_TRUE(startPageLoads(mark)) << "Ctrl+N opened no tab\n" << log->since(mark);
    }

    // Whether the ribbon's "Clients" reaches the selected tab as a call of
    // the page (an ordinary page), or as a load of its own (a print preview).
    enum class Answer { PageCall, Load, Nothing };
    Answer customersAnswer() const
    {
        const size_t mark = log->mark();
        if (!desktop().clickIn(mgx->frame(), layout::customers.x, layout::customers.y))
            return Answer::Nothing;
        if (!log->waitFor("REQ GET /customers", mark, 15000ms))
            return Answer::Nothing;
        return log->find("CALL getPage /customers", mark) ? Answer::PageCall : Answer::Load;
    }
};

TEST_F(BrowserKeys, ReloadBackForwardAndTabsFromInsideThePage)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(focusPage());
    for (const char* reload : {"F5", "ctrl+r", "ctrl+shift+r", "ctrl+F5"}) {
        const size_t mark = log->mark();
        keys(reload);
        EXPECT_TRUE(startPageLoads(mark)) << reload << " did not reload\n" << log->since(mark);
    }

    // A page of its own in the tab: the invoices, one invoice, then its
    // preview through a plain link.
    ASSERT_TRUE(clickUntilRequest(layout::invoices, "REQ GET /invoices")) << log->since(0);
    ASSERT_TRUE(clickUntilRequest(layout::firstInvoice, "REQ GET /invoice?id=")) << log->since(0);
    ASSERT_TRUE(clickUntilRequest(layout::previewHere, "REQ GET /pdf/invoice?id=")) << log->since(0);
    ASSERT_TRUE(waitUntil([&] { return log->entries().back() == "REQ GET /app.css"; }, 10000ms));

    size_t mark = log->mark();
    keys("alt+Left");
    EXPECT_TRUE(startPageLoads(mark)) << "Alt+Left did not go back\n" << log->since(mark);
    mark = log->mark();
    keys("alt+Right");
    EXPECT_TRUE(waitUntil([&] { return entryBeginning("REQ GET /pdf/invoice?id=", mark); }, 15000ms))
        << "Alt+Right did not go forward\n" << log->since(mark);

    // Three tabs: the preview, then two start pages. Ctrl+Tab from the last
    // goes round to the preview; Ctrl+Shift+Tab from there back to the last.
    ASSERT_NO_FATAL_FAILURE(addTab());
    ASSERT_NO_FATAL_FAILURE(addTab());
    ASSERT_NO_FATAL_FAILURE(focusPage());
    keys("ctrl+Tab");
    EXPECT_EQ(customersAnswer(), Answer::Load) << "Ctrl+Tab did not select the first tab\n" << log->since(mark);
    ASSERT_NO_FATAL_FAILURE(focusPage());
    keys("ctrl+shift+Tab");
    EXPECT_EQ(customersAnswer(), Answer::PageCall) << "Ctrl+Shift+Tab did not select the last tab";
    // The first tab now shows the customers' own page; Ctrl+Page Down goes
    // round to it, Ctrl+Page Up back.
    ASSERT_NO_FATAL_FAILURE(focusPage());
    keys("ctrl+Next");
    mark = log->mark();
    keys("F5");
    EXPECT_TRUE(log->waitFor("REQ GET /customers", mark)) << "Ctrl+Page Down did not select the first tab\n"
                                                          << log->since(mark);
    keys("ctrl+Prior");
    mark = log->mark();
    keys("F5");
    EXPECT_TRUE(startPageLoads(mark)) << log->since(mark);
    EXPECT_FALSE(log->find("REQ GET /customers", mark));

    // A middle click on the first tab closes it; two Ctrl+W close the other
    // two, and the notebook is empty.
    const std::optional<Geometry> frame = desktop().geometry(mgx->frame());
    ASSERT_TRUE(frame);
    const layout::Point firstTab = layout::firstTab(frame->height);
    ASSERT_TRUE(runCommand({"xdotool", "mousemove", std::to_string(frame->x + firstTab.x),
                            std::to_string(frame->y + firstTab.y), "sleep", "0.15", "click", "2"},
                           {{"DISPLAY", desktop().display()}}, 30000ms)
                    .ok());
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    keys("ctrl+w");
    keys("ctrl+w");
    EXPECT_TRUE(screenShows("no-tab", [](const ScreenImage& image) { return image.uniform(layout::tabContent, 4); }))
        << "a tab is still open: " << Session::screenshotPath("no-tab");
}

TEST_F(BrowserKeys, FindBarSearchesAndCountsAsYouType)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(focusPage());
    keys("ctrl+f");
    const auto barShown = [](const ScreenImage& image) {
        return near(image.pixel(4, layout::findField(image.height()).y), layout::findBarBackground);
    };
    std::optional<ScreenImage> opened;
    ASSERT_TRUE(screenShows("opened", [&](const ScreenImage& image) {
        opened = image;
        return barShown(image);
    })) << "Ctrl+F showed no find bar: " << Session::screenshotPath("opened");

    // Typing searches: the bar shows a count, the field stays white, the page
    // highlights the match.
    ASSERT_TRUE(desktop().type("factures"));
    const auto fieldIsRed = [](const ScreenImage& image) {
        const layout::Point field = layout::findField(image.height());
        return near(image.pixel(field.x, field.y), layout::findNothingFound);
    };
    const auto found = [&](const ScreenImage& image, const ScreenImage& earlier) {
        return barShown(image) && !fieldIsRed(image) &&
               image.inkBounds(layout::findCount(image.height()), layout::findBarBackground, 60).has_value() &&
               image.differenceIn(earlier, pageArea) > 0.0;
    };
    std::optional<ScreenImage> first;
    EXPECT_TRUE(screenShows("found", [&](const ScreenImage& image) {
        first = image;
        return found(image, *opened);
    })) << Session::screenshotPath("found");

    // The page may still be catching up with the last letters typed (on a
    // busy machine the first highlight seen can be of "factur"): the first
    // match is the one the page settles on, the same in two screenshots.
    ASSERT_TRUE(first);
    EXPECT_TRUE(screenShows("settled", [&](const ScreenImage& image) {
        const bool settled = found(image, *opened) && image.differenceIn(*first, pageArea) == 0.0;
        first = image;
        return settled;
    })) << Session::screenshotPath("settled");

    // Enter goes to the next match: the highlight moves.
    keys("Return");
    EXPECT_TRUE(screenShows("next", [&](const ScreenImage& image) { return found(image, *first); }))
        << Session::screenshotPath("next");

    // Shift+Enter back to the first match, F3 forward again, Shift+F3 back.
    const auto atFirst = [&](const ScreenImage& image) {
        return barShown(image) && image.differenceIn(*first, pageArea) < 0.0005;
    };
    keys("shift+Return");
    EXPECT_TRUE(screenShows("previous", atFirst)) << Session::screenshotPath("previous");
    keys("F3");
    EXPECT_TRUE(screenShows("f3", [&](const ScreenImage& image) { return found(image, *first); }))
        << Session::screenshotPath("f3");
    keys("shift+F3");
    EXPECT_TRUE(screenShows("shift-f3", atFirst)) << Session::screenshotPath("shift-f3");

    // A text the page does not hold turns the field red.
    ASSERT_TRUE(desktop().type("zz"));
    EXPECT_TRUE(screenShows("nothing", fieldIsRed)) << Session::screenshotPath("nothing");

    // Escape closes the bar.
    keys("Escape");
    EXPECT_TRUE(screenShows("closed", [&](const ScreenImage& image) { return !barShown(image); }))
        << Session::screenshotPath("closed");
}

TEST_F(BrowserKeys, ZoomKeysInsideThePage)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(focusPage());
    const std::optional<ScreenImage> normal = screenshot("normal");
    ASSERT_TRUE(normal);
    const auto same = [&](const ScreenImage& image) { return image.differenceIn(*normal, pageArea) < 0.0005; };
    // Each key changes the page's size; Ctrl+0 gives back the normal one.
    for (const char* zoom : {"ctrl+plus", "ctrl+equal", "ctrl+KP_Add", "ctrl+minus", "ctrl+KP_Subtract"}) {
        keys(zoom);
        EXPECT_TRUE(screenShows(std::string("zoomed-") + zoom, [&](const ScreenImage& image) { return !same(image); }))
            << zoom << " changed nothing";
        keys("ctrl+0");
        EXPECT_TRUE(screenShows(std::string("reset-") + zoom, same)) << "Ctrl+0 after " << zoom;
    }
}

TEST_F(BrowserKeys, KilledWebProcessLeavesAStoppedPageThatReloads)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    // Tabs share web processes a few at a time: open tabs until one starts a
    // process of its own. The tabs before it lose their process below.
    std::set<pid_t> before = webProcessesOf(mgx->pid());
    ASSERT_FALSE(before.empty()) << mgx->describe();
    int tabs = 1;
    std::set<pid_t> now = before;
    while (now == before && tabs < 8) {
        before = now;
        ASSERT_NO_FATAL_FAILURE(addTab());
        ++tabs;
        now = webProcessesOf(mgx->pid());
    }
    ASSERT_NE(now, before) << "no tab got a web process of its own";
    for (pid_t pid : before)
        ::kill(pid, SIGKILL);

    // The last tab, of the other process, still answers.
    EXPECT_EQ(customersAnswer(), Answer::PageCall) << log->since(0);

    // The first tab shows the stopped page; F5 brings the start page back.
    ASSERT_NO_FATAL_FAILURE(focusPage());
    keys("ctrl+Tab");
    const auto stopped = [](const ScreenImage& image) {
        return near(image.pixel(layout::pageBlank.x, layout::pageBlank.y), layout::stoppedPageBackground);
    };
    ASSERT_TRUE(screenShows("stopped", stopped)) << Session::screenshotPath("stopped");
    size_t mark = log->mark();
    ASSERT_NO_FATAL_FAILURE(focusPage());
    keys("F5");
    EXPECT_TRUE(startPageLoads(mark)) << "F5 did not bring the page back\n" << log->since(mark);
    EXPECT_TRUE(screenShows("reloaded", [&](const ScreenImage& image) { return !stopped(image); }));

    // The second tab too, when it lost its process, through the stopped page's button.
    if (tabs < 3)
        return;
    ASSERT_NO_FATAL_FAILURE(focusPage());
    keys("ctrl+Tab");
    ASSERT_TRUE(screenShows("stopped-second", stopped)) << Session::screenshotPath("stopped-second");
    mark = log->mark();
    EXPECT_TRUE(waitUntil(
        [&] {
            click(layout::stoppedReload);
            return log->waitFor("REQ GET /", mark, 2000ms).has_value();
        },
        20000ms))
        << "the button did not reload\n" << log->since(mark);
    EXPECT_TRUE(startPageLoads(mark)) << log->since(mark);
}

// Where bubblewrap cannot make its namespaces (a kernel or policy without user
// namespaces), the engine's sandbox would abort the program at its first page.
TEST_F(BrowserKeys, WithoutAWorkingSandboxPagesStillShowAndTheOutputSaysSoOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "replacing /usr/bin/bwrap for one program needs a mount namespace of its own (root)";
    // A bwrap that refuses, as the real one does there, mounted over the real
    // one for the program alone.
    const std::string fake = install->scratch("refusing-bwrap");
    {
        std::ofstream script(fake);
        script << "#!/bin/sh\necho 'bwrap: No permissions to creating new namespace, likely because the kernel does "
                  "not allow non-privileged user namespaces.' >&2\nexit 1\n";
    }
    ::chmod(fake.c_str(), 0755);
    const size_t mark = log->mark();
    mgx = std::make_unique<MgxRun>(
        *install, *profile, std::vector<std::string>{},
        std::vector<std::string>{"unshare", "--mount", "--propagation", "private", "sh", "-c",
                                 "mount --bind \"$0\" /usr/bin/bwrap && exec \"$@\"", fake});
    ASSERT_TRUE(mgx->waitForFrame()) << mgx->describe();
    const auto startPage = log->waitFor("REQ GET /", mark);
    ASSERT_TRUE(startPage) << log->since(mark) << mgx->describe();
    EXPECT_TRUE(log->waitFor("CALL hideBanner", *startPage)) << log->since(mark);

    const std::string output = readAll(mgx->outputFile());
    const std::string line = "mgx: pages run without a sandbox: bubblewrap cannot make the sandbox here: "
                             "bwrap: No permissions to creating new namespace";
    const size_t said = output.find(line);
    EXPECT_NE(said, std::string::npos) << output;
    EXPECT_EQ(output.find("without a sandbox", said + line.size()), std::string::npos) << "said twice:\n" << output;
    // Its web processes run with the program's process ids: no sandbox.
    const std::set<pid_t> web = webProcessesOf(mgx->pid());
    ASSERT_FALSE(web.empty()) << mgx->describe();
    const auto pidNamespace = [](pid_t pid) {
        char target[128] = {};
        const std::string link = "/proc/" + std::to_string(pid) + "/ns/pid";
        return ::readlink(link.c_str(), target, sizeof target - 1) > 0 ? std::string(target) : std::string();
    };
    for (pid_t pid : web)
        EXPECT_EQ(pidNamespace(pid), pidNamespace(mgx->pid())) << pid;
}

} // namespace
} // namespace mgx::e2e
