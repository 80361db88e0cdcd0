// Whether WebKit's sandbox can run: the real bwrap, and stand-ins for a
// system where it is missing or refused its namespaces.

#include "sandbox_check.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace mgx {
namespace {

TEST(SandboxCheck, TriesBubblewrapAsWebKitWouldRunIt)
{
    test::TempDir dir;
    // What bwrap says where the kernel or its policy refuses user namespaces.
    const std::string refusal =
        "bwrap: No permissions to creating new namespace, likely because the kernel does not allow "
        "non-privileged user namespaces.";
    test::writeFile(dir / "refusing", "#!/bin/sh\necho '" + refusal + "' >&2\nexit 1\n");
    test::writeFile(dir / "silent", "#!/bin/sh\nexit 3\n");
    test::writeFile(dir / "not-executable", "#!/bin/sh\nexit 0\n");
    ::chmod((dir / "refusing").utf8_str(), 0755);
    ::chmod((dir / "silent").utf8_str(), 0755);

    const struct {
        const char* name;
        std::string bwrap;
        const char* disableVariable; // WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS; null: unset
        bool available;
        std::string reasonHas;
    } cases[] = {
        {"the system's bwrap", webkitBwrapPath, nullptr, true, ""},
        {"WebKit's switch at 0 changes nothing", webkitBwrapPath, "0", true, ""},
        {"WebKit's switch set", webkitBwrapPath, "1", false, "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS is set"},
        {"no bwrap", test::sourceDir().utf8_string() + "/no/such/bwrap", nullptr, false, "is missing"},
        {"bwrap not executable", (dir / "not-executable").utf8_string(), nullptr, false, "is missing"},
        {"namespaces refused", (dir / "refusing").utf8_string(), nullptr, false,
         "bubblewrap cannot make the sandbox here: " + refusal},
        {"failing without a word", (dir / "silent").utf8_string(), nullptr, false,
         "bubblewrap cannot make the sandbox here"},
    };
    for (const auto& c : cases) {
        if (c.disableVariable)
            wxSetEnv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", c.disableVariable);
        else
            wxUnsetEnv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS");
        const SandboxCheck check = checkSandbox(c.bwrap);
        EXPECT_EQ(check.available, c.available) << c.name << ": " << check.reason;
        if (c.available)
            EXPECT_EQ(check.reason, "") << c.name;
        else
            EXPECT_NE(check.reason.find(c.reasonHas), std::string::npos) << c.name << ": " << check.reason;
        // One line for the log.
        EXPECT_EQ(check.reason.find('\n'), std::string::npos) << c.name;
    }
    wxUnsetEnv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS");
}

// Start-up sets variables while bwrap is tried on its thread: every new one
// moves the environment's array, which a spawn handed that array read freed.
TEST(SandboxCheck, TriedAheadWhileTheEnvironmentChanges)
{
    ASSERT_TRUE(checkSandbox().available) << "this machine runs bwrap";
    checkSandboxAhead();
    for (int i = 0; i < 3000; ++i)
        setenv(("MGX_SANDBOX_TEST_" + std::to_string(i)).c_str(), "x", 1);
    const SandboxCheck check = sandboxCheckResult();
    EXPECT_TRUE(check.available) << check.reason;
    for (int i = 0; i < 3000; ++i)
        unsetenv(("MGX_SANDBOX_TEST_" + std::to_string(i)).c_str());
}

} // namespace
} // namespace mgx
