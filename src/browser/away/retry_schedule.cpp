/*
 * Doubles a delay for each further failure up to a cap: 4 failures give 16, 5 give 30.
 */
#include "retry_schedule.h"

namespace mgx {

namespace {

const int firstDelay = 2;
const int longestDelay = 30;

} // namespace

int retryDelaySeconds(int failures)
{
    int delay = firstDelay;
    // Stopping at the cap keeps a large count from overflowing.
    for (int i = 1; i < failures && delay < longestDelay; ++i)
        delay *= 2;
    return delay < longestDelay ? delay : longestDelay;
}

} // namespace mgx
