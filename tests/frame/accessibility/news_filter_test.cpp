/*
 * Feeds NewsFilter made-up time points instead of waiting, and checks which repeats of the same
 * words are let through and that forget() lifts the hold at once.
 */
#include "news_filter.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

using namespace std::chrono_literals;

TEST(NewsFilter, SaysEachNewsOnceAndTheSameAgainOnlyLater)
{
    NewsFilter filter(3000ms);
    const NewsFilter::Clock::time_point t0{};
    struct Step {
        const char* words;
        std::chrono::milliseconds at;
        bool said;
    } steps[] = {
        {"3 résultats", 1000ms, true},
        {"3 résultats", 1500ms, false}, // the same count reported again
        {"", 1600ms, false},            // nothing to say
        {"2 résultats", 2000ms, true},
        {"3 résultats", 2500ms, true},  // other words between: news again
        {"3 résultats", 5600ms, true},  // long after: said again
    };
    // The last step comes 5600 - 2500 = 3100 ms after the same words were last said, just past the
    // 3000 ms given to the filter.
    for (const Step& step : steps)
        EXPECT_EQ(filter.shouldSay(step.words, t0 + step.at), step.said) << step.words << " at " << step.at.count();
}

TEST(NewsFilter, ForgetLetsTheSameWordsBeSaidAtOnce)
{
    NewsFilter filter;
    const NewsFilter::Clock::time_point t0{};
    EXPECT_TRUE(filter.shouldSay("1 commande", t0));
    filter.forget();
    EXPECT_TRUE(filter.shouldSay("1 commande", t0 + 10ms));
}

} // namespace
} // namespace mgx
