// Tabs waiting for a server that is away: when they try again, together.

#include "reconnection_plan.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

using namespace std::chrono_literals;
using Attempts = std::vector<ReconnectionPlan::Attempt>;

const wxString a1 = "http://127.0.0.1:8800/";
const wxString a2 = "http://127.0.0.1:8800/customers";
const wxString b1 = "http://other:800/";

TEST(ReconnectionPlan, TabsOfOneServerTryAgainTogetherWithAGrowingWait)
{
    ReconnectionPlan plan;
    const auto t0 = ReconnectionPlan::Clock::now();
    EXPECT_EQ(plan.failed(1, a1, t0), 2);
    // A second tab failing a moment later waits for the same attempt.
    EXPECT_EQ(plan.failed(2, a2, t0 + 500ms), 2);
    EXPECT_EQ(plan.failed(3, b1, t0 + 1s), 2);
    EXPECT_EQ(plan.nextDue(), t0 + 2s);
    EXPECT_TRUE(plan.due(t0 + 1900ms).empty());
    EXPECT_EQ(plan.due(t0 + 2s), (Attempts{{1, a1}, {2, a2}}));
    // Under way: nothing due for that server until a failure says when.
    EXPECT_EQ(plan.nextDue(), t0 + 3s);
    EXPECT_EQ(plan.due(t0 + 3s), (Attempts{{3, b1}}));
    EXPECT_FALSE(plan.nextDue());

    // Each failed attempt doubles the wait, once for all its tabs, up to 30 s.
    auto now = t0 + 2s;
    for (int expected : {4, 8, 16, 30, 30}) {
        now += 100ms;
        EXPECT_EQ(plan.failed(1, a1, now), expected);
        EXPECT_EQ(plan.failed(2, a2, now + 50ms), expected);
        now += std::chrono::seconds(expected);
        EXPECT_EQ(plan.due(now).size(), 2u) << expected;
    }
}

TEST(ReconnectionPlan, APageOfTheServerBringsEveryTabWaitingForItBack)
{
    ReconnectionPlan plan;
    const auto t0 = ReconnectionPlan::Clock::now();
    plan.failed(1, a1, t0);
    plan.failed(2, a2, t0);
    plan.failed(3, b1, t0);
    ASSERT_EQ(plan.due(t0 + 2s).size(), 3u);
    plan.failed(1, a1, t0 + 3s); // 4 s now

    // Tab 2 (its button, or F5) reached the server: tab 1 loads at once.
    EXPECT_EQ(plan.loaded(2, a2), (Attempts{{1, a1}}));
    EXPECT_FALSE(plan.waiting(2));
    // Should it fail again, the wait starts afresh.
    EXPECT_EQ(plan.failed(1, a1, t0 + 4s), 2);
    // The other server's tab still waits for its own.
    EXPECT_TRUE(plan.waiting(3));
    EXPECT_TRUE(plan.loaded(4, "http://elsewhere/").empty());
    EXPECT_TRUE(plan.waiting(3));
}

TEST(ReconnectionPlan, NetworkBackTriesEveryTabAndClosedTabsAreForgotten)
{
    ReconnectionPlan plan;
    const auto t0 = ReconnectionPlan::Clock::now();
    plan.failed(1, a1, t0);
    plan.failed(3, b1, t0);
    plan.failed(5, b1, t0);
    plan.forget(5);
    EXPECT_EQ(plan.all(), (Attempts{{1, a1}, {3, b1}}));
    EXPECT_FALSE(plan.nextDue());
    // Failing again counts as a failed attempt: a longer wait.
    EXPECT_EQ(plan.failed(3, b1, t0 + 1s), 4);

    // A server whose tabs have all gone is never due.
    plan.forget(3);
    EXPECT_TRUE(plan.due(t0 + 1h).empty());
    EXPECT_FALSE(plan.nextDue());
}

} // namespace
} // namespace mgx
