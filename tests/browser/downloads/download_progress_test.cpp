// How far a download is, in words, and the time left from its speed.

#include "download_progress.h"

#include <gtest/gtest.h>

namespace mgx::test {
namespace {

constexpr std::uint64_t KB = 1024, MB = 1024 * 1024;

TEST(DownloadProgress, SizesAndTheLine)
{
    const ProgressWords fr;
    struct Case {
        std::uint64_t received, total;
        std::optional<int> left;
        const char* text;
    } cases[] = {
        {0, 0, std::nullopt, "0 octets"},
        {900, 0, std::nullopt, "900 octets"},
        {1023, 0, std::nullopt, "1023 octets"},
        {1536, 0, std::nullopt, "1,5 Ko"},
        {10 * KB, 0, std::nullopt, "10 Ko"},
        {3 * MB + MB / 5 + 1, 24 * MB, 4, "3,2 Mo sur 24 Mo, 4 s restantes"},
        // Cut, not rounded: 9.99 Mo have not reached 10.
        {10 * MB - 1, 24 * MB, std::nullopt, "9,9 Mo sur 24 Mo"},
        {24 * MB, 24 * MB, 0, "24 Mo sur 24 Mo, 0 s restantes"},
        {2 * MB, 24 * MB, 61, "2 Mo sur 24 Mo, 2 min restantes"},
        {2 * MB, 5 * 1024 * MB, 3601, "2 Mo sur 5 Go, 2 h restantes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressText(c.received, c.total, c.left, fr), wxString::FromUTF8(c.text)) << c.text;
}

TEST(DownloadProgress, TheWordsAreTheTranslations)
{
    ProgressWords en;
    en.decimalSeparator = ".";
    en.bytes = "%s bytes";
    en.megabytes = "%s MB";
    en.ofTotal = "%s of %s";
    en.withTimeLeft = "%s, %s";
    en.secondsLeft = "%s s left";
    EXPECT_EQ(progressText(3 * MB + MB / 5 + 1, 24 * MB, 4, en), "3.2 MB of 24 MB, 4 s left");
    // A translation with its pieces the other way round.
    en.ofTotal = "%s / %s";
    en.withTimeLeft = "%s (%s)";
    EXPECT_EQ(progressText(MB, 2 * MB, 1, en), "1 MB / 2 MB (1 s left)");
}

TEST(TimeLeftEstimate, FromTheSpeedOfTheLastSeconds)
{
    TimeLeftEstimate estimate;
    EXPECT_FALSE(estimate.secondsLeft(24 * MB));
    estimate.add(100.0, 0);
    // What waited during the save dialog comes in a burst: not a speed.
    estimate.add(100.2, 2 * MB);
    estimate.add(100.7, 3 * MB);
    // Less than a second measured: no guess yet.
    EXPECT_FALSE(estimate.secondsLeft(24 * MB));
    estimate.add(101.7, 4 * MB); // 1 MB/s from the burst's end on
    EXPECT_EQ(estimate.secondsLeft(24 * MB), 20);
    estimate.add(102.0, 4 * MB + 4 * MB / 5); // faster now: 1.8 MB over 1.3 s
    EXPECT_EQ(estimate.secondsLeft(24 * MB), 14);
    EXPECT_FALSE(estimate.secondsLeft(0)) << "no total, no time left";

    // It goes at 2 MB/s: after some seconds the old speed is forgotten.
    for (int s = 1; s <= 6; ++s)
        estimate.add(102.0 + s, 4 * MB + 4 * MB / 5 + s * 2 * MB);
    EXPECT_EQ(estimate.secondsLeft(24 * MB), 4);

    // Nothing comes any more: no time can be told.
    TimeLeftEstimate stalled;
    stalled.add(0, MB);
    stalled.add(3, MB);
    EXPECT_FALSE(stalled.secondsLeft(24 * MB));
}

TEST(TimeLeftEstimate, AClockOrCountGoingBackStartsAgain)
{
    TimeLeftEstimate estimate;
    estimate.add(10, 5 * MB);
    estimate.add(12, 9 * MB);
    estimate.add(13, 1 * MB); // restarted from the beginning
    EXPECT_FALSE(estimate.secondsLeft(24 * MB));
    estimate.add(14, 3 * MB);
    EXPECT_EQ(estimate.secondsLeft(24 * MB), 11); // (24 - 3) / 2, rounded up
}

} // namespace
} // namespace mgx::test
