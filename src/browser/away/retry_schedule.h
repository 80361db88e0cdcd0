#pragma once
// How long a tab waits before it tries an unreachable server again: twice as
// long after each failed attempt, from 2 seconds up to 30.

namespace mgx {

// The seconds to wait after the given number of failed attempts in a row (1
// for the first failure).
int retryDelaySeconds(int failures);

} // namespace mgx
