/*
 * Holds the one Desktop that a program's tests share, on a display of its own or one the
 * environment names. SetUp fills the pointers below and TearDown empties them; the static
 * functions let tests reach this state without the Session object. If SetUp fails, desktop()
 * throws.
 */
#include "session.h"

#include "process_sweep.h"
#include "window_manager.h"
#include "x_server.h"

#include <test_support.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace mgx::e2e {

namespace {

// The first three stay null on a display chosen by MGX_E2E_DISPLAY.
std::unique_ptr<XServer> xServer;
std::unique_ptr<test::TempDir> windowManagerFiles;
std::unique_ptr<WindowManager> windowManager;
std::unique_ptr<Desktop> theDesktop;

} // namespace

void Session::SetUp()
{
    // Done before anything starts, so that orphans become descendants TearDown can find.
    becomeSubreaper();
    // MGX_E2E_DISPLAY names a display to use instead, for watching a run.
    const char* chosen = std::getenv("MGX_E2E_DISPLAY");
    if (chosen && *chosen) {
        theDesktop = std::make_unique<Desktop>(chosen);
    } else {
        try {
            xServer = std::make_unique<XServer>();
            windowManagerFiles = std::make_unique<test::TempDir>();
            windowManager = std::make_unique<WindowManager>(xServer->display(), windowManagerFiles->path().utf8_string());
        } catch (const std::exception& e) {
            // FAIL() also returns, so theDesktop stays null.
            FAIL() << e.what();
        }
        theDesktop = std::make_unique<Desktop>(xServer->display());
    }
    ::mkdir((test::binaryDir().utf8_string() + "/e2e-screens").c_str(), 0755);
}

void Session::TearDown()
{
    // Whatever a failed test left running, then the window manager, the X
    // server last.
    std::vector<pid_t> left;
    // The X server and window manager are spared here; their own objects go below.
    for (pid_t pid : descendantsOfThisProcess())
        if ((!xServer || pid != xServer->pid()) && (!windowManager || pid != windowManager->pid()))
            left.push_back(pid);
    endProcesses(left);
    theDesktop.reset();
    windowManager.reset();
    windowManagerFiles.reset();
    xServer.reset();
}

const Desktop& Session::desktop()
{
    if (!theDesktop)
        throw std::runtime_error("no X server for the test");
    return *theDesktop;
}

std::string Session::screenshotPath(const std::string& label)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "session";
    // Parameterised names contain slashes, which would read as folders: "A/B.C/0" becomes
    // "A_B.C_0".
    for (char& c : name)
        if (c == '/')
            c = '_';
    return test::binaryDir().utf8_string() + "/e2e-screens/" + name + "-" + label + ".png";
}

} // namespace mgx::e2e
