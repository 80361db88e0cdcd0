// The back-off between attempts to reach a server that is away.

#include "retry_schedule.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

TEST(RetrySchedule, DoublesFromTwoSecondsUpToThirty)
{
    const struct {
        int failures;
        int seconds;
    } cases[] = {
        {0, 2}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 30}, {6, 30}, {1000, 30}, {-5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(retryDelaySeconds(c.failures), c.seconds) << c.failures << " failures";
}

} // namespace
} // namespace mgx
