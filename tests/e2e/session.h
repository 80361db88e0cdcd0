#pragma once
// What every end-to-end test program shares: the test process adopts the
// orphans of what it starts, a private X server with a window manager
// (openbox) runs for the whole program, and screenshots go to
// <build>/e2e-screens for a person to look at.
// Each test source registers it: testing::AddGlobalTestEnvironment(new Session).
// MGX_E2E_DISPLAY=:<n> runs the tests on that display instead, to watch them.

#include "desktop.h"

#include <gtest/gtest.h>

#include <string>

namespace mgx::e2e {

class Session : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    static const Desktop& desktop();
    // <build>/e2e-screens/<suite>.<test>-<label>.png
    static std::string screenshotPath(const std::string& label);
};

} // namespace mgx::e2e
