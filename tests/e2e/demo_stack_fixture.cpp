/*
 * Shares one server installation, with its stack running, among the tests of a suite, and gives
 * each test a shell with its own profile. Progress is read from the access log: a mark taken
 * before an action limits the search to what follows it.
 */
#include "demo_stack_fixture.h"

#include "ribbon_button.h"
#include "session.h"

namespace mgx::e2e {

std::unique_ptr<DemoInstall> DemoStackSuite::install;
std::string DemoStackSuite::setupError;

void DemoStackSuite::SetUpTestSuite()
{
    try {
        install = std::make_unique<DemoInstall>(DemoInstall::Kind::Server);
        install->startStack();
    } catch (const std::exception& e) {
        setupError = e.what();
        // startStack() can throw after install is set; clearing it makes SetUp() fail each test
        // with the stored text.
        install.reset();
    }
}

void DemoStackSuite::TearDownTestSuite()
{
    install.reset();
}

void DemoStackSuite::SetUp()
{
    ASSERT_TRUE(install) << setupError;
}

void ShellOnDemoStack::SetUp()
{
    // A fatal assertion only leaves the function it is in, so without this wrapper the next line
    // would dereference a null install.
    ASSERT_NO_FATAL_FAILURE(DemoStackSuite::SetUp());
    log = std::make_unique<AccessLog>(install->accessLog());
    profile = std::make_unique<UserProfile>(
        install->scratch(std::string("user-") + testing::UnitTest::GetInstance()->current_test_info()->name()));
}

void ShellOnDemoStack::TearDown()
{
    mgx.reset();
}

void ShellOnDemoStack::startShell(const Environment& environment)
{
    // The old shell ends before the mark is taken and before its successor opens the same profile.
    mgx.reset();
    const size_t mark = log->mark();
    mgx = std::make_unique<MgxRun>(*install, *profile, std::vector<std::string>{}, std::vector<std::string>{},
                                   environment);
    ASSERT_TRUE(mgx->waitForFrame()) << mgx->describe();
    const auto startPage = log->waitFor("REQ GET /", mark);
    ASSERT_TRUE(startPage) << log->since(mark) << mgx->describe();
    // Searching from the request's own position keeps an earlier banner call from counting.
    ASSERT_TRUE(log->waitFor("CALL hideBanner", *startPage)) << log->since(mark);
}

bool ShellOnDemoStack::startPageLoads(size_t mark) const
{
    const auto request = log->waitFor("REQ GET /", mark);
    return request && log->waitFor("CALL hideBanner", *request);
}

void ShellOnDemoStack::click(layout::Point at) const
{
    ASSERT_TRUE(Session::desktop().clickIn(mgx->frame(), at.x, at.y));
}

void ShellOnDemoStack::clickRibbonButton(layout::Point at) const
{
    ASSERT_TRUE(e2e::clickRibbonButton(Session::desktop(), mgx->frame(), at))
        << "the ribbon button at " << at.x << "," << at.y << " was never drawn hovered\n" << mgx->describe();
}

std::optional<ScreenImage> ShellOnDemoStack::screenshot(const std::string& label) const
{
    const std::string path = Session::screenshotPath(label);
    if (!Session::desktop().screenshot(mgx->frame(), path))
        return std::nullopt;
    return ScreenImage::load(path);
}

} // namespace mgx::e2e
