// The session of the working-day tests: one X server with its window
// manager for the tests of the server away, printing and spelling.
#include "session.h"

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

} // namespace
} // namespace mgx::e2e
