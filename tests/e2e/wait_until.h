#pragma once
// Bounded waiting for a condition that something outside the test brings about.

#include <chrono>
#include <functional>

namespace mgx::e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Asks the condition again and again, every `step`, until it holds (true) or
// `limit` has passed (false). The condition is asked at least once.
bool waitUntil(const std::function<bool()>& condition, Millis limit, Millis step = 100ms);

} // namespace mgx::e2e
