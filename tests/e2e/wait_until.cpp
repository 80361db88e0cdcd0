/*
 * Polls on the calling thread against a monotonic deadline, which system clock changes cannot
 * move.
 */
#include "wait_until.h"

#include <thread>

namespace mgx::e2e {

bool waitUntil(const std::function<bool()>& condition, Millis limit, Millis step)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        // With limit 250ms, step 100ms and a quick condition, the last ask comes at about 300ms.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
}

} // namespace mgx::e2e
