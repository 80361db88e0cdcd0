#pragma once
// Fixtures of the tests that share one server installation of the demo whose
// stack runs for the whole suite, and of those that run one shell per test
// on it, as a user of its own.

#include "access_log.h"
#include "demo_install.h"
#include "demo_layout.h"
#include "mgx_run.h"
#include "screen_image.h"
#include "user_profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace mgx::e2e {

class DemoStackSuite : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static std::unique_ptr<DemoInstall> install;
    static std::string setupError;
};

class ShellOnDemoStack : public DemoStackSuite {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the shell and waits until its first tab shows the start page.
    void startShell(const Environment& environment = {});
    // A load of the start page: its request, then the banner call the shell
    // makes on each loaded page.
    bool startPageLoads(size_t mark) const;
    void click(layout::Point at) const;
    // A button of the ribbon's page just chosen (see ribbon_button.h).
    void clickRibbonButton(layout::Point at) const;
    // The main window, saved under the test's name and this label.
    std::optional<ScreenImage> screenshot(const std::string& label) const;

    std::unique_ptr<AccessLog> log;
    std::unique_ptr<UserProfile> profile;
    std::unique_ptr<MgxRun> mgx;
};

} // namespace mgx::e2e
