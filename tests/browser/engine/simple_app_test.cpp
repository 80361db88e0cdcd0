// The engine application object refuses to go on off the engine's UI thread.

#include "simple_app.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

TEST(SimpleAppDeathTest, ContextInitializedOffTheUiThreadIsFatal)
{
    // No engine in this process: no thread is its UI thread.
    EXPECT_DEATH(SimpleApp().OnContextInitialized(), "Check failed: CefCurrentlyOn\\(TID_UI\\)\\. ");
}

} // namespace
} // namespace mgx
