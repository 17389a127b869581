/*
 * Checks conversion between date times and the fixed month/day/year text, the limits of the
 * calendar behind it, and the system clock. Tick counts are compared with literal numbers as well
 * as round trips, so matching mistakes in formatting and parsing cannot cancel out.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zubo {
namespace {

TEST(CultureText, RoundTripsToWholeSeconds) {
    const DateTime t = DateTime::fromParts(2026, 12, 23, 4, 16, 2);
    EXPECT_EQ(t.ticks, 639'335'961'620'000'000);  // independently computed ticks since 0001-01-01
    EXPECT_EQ(toCultureText(t), "12/23/2026 04:16:02");
    // The fraction is cut off, not rounded; rounding would show 04:16:03.
    EXPECT_EQ(toCultureText(t.plusSeconds(0.999)), "12/23/2026 04:16:02");
    EXPECT_EQ(parseCultureText("12/23/2026 04:16:02"), t);

    const DateTime leap = DateTime::fromParts(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(leap.ticks, 638'448'479'990'000'000);
    EXPECT_EQ(parseCultureText(toCultureText(leap)), leap);
    // 2000 is a leap year because 400 divides it, unlike 1900 in the test below.
    EXPECT_EQ(parseCultureText("02/29/2000 00:00:00"), DateTime::fromParts(2000, 2, 29));
}

TEST(CultureText, RejectsEverythingOutsideTheForm) {
    for (const char* text : {
             "",
             "12/23/2026",            // no time
             "1/2/2026 4:16:02",      // unpadded fields
             "12/23/26 04:16:02",     // two-digit year
             " 12/23/2026 04:16:02",  // stray space
             "12/23/2026 04:16:02 ",
             "12/23/2026 04:16:02.5",
             "12-23-2026 04:16:02",
             "12/23/2026T04:16:02",
             "12/23/+026 04:16:02",
             "2026-12-23 04:16:02",
             "23/12/2026 04:16:02",  // day first: month 23
             "00/10/2026 04:16:02",
             "12/00/2026 04:16:02",
             "12/32/2026 04:16:02",
             "04/31/2026 04:16:02",
             "02/29/2023 04:16:02",  // not a leap year
             "02/29/1900 04:16:02",  // century, not a leap year
             "12/23/0000 04:16:02",  // year 0 does not exist
             "12/23/2026 24:00:00",
             "12/23/2026 23:60:00",
             "12/23/2026 23:59:60",
             "12/23/2026 04:16:02 PM",
         }) {
        // A date that does not exist must give no value, not roll over, as 04/31 would to May 1.
        EXPECT_EQ(parseCultureText(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(CultureText, FarPastAndFutureDoNotOverflow) {
    const auto first = parseCultureText("01/01/0001 00:00:00");
    const auto last = parseCultureText("12/31/9999 23:59:59");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->ticks, 0);
    // A second has 10,000,000 ticks: 315,537,897,599 s x 10^7 gives this number.
    EXPECT_EQ(last->ticks, 3'155'378'975'990'000'000);
    EXPECT_DOUBLE_EQ(last->secondsSince(*first), 315'537'897'599.0);
    EXPECT_LT(last->secondsSince(DateTime::fromParts(2026, 1, 1)), 3.2e11);

    // Beyond the calendar the text sticks to its ends instead of wrapping round.
    EXPECT_EQ(toCultureText(first->plusSeconds(-1e30)), "01/01/0001 00:00:00");
    // 1e30 s is 1e37 ticks, far beyond 64 bits, so the addition has to stop at a limit. Only the
    // text is held to year 9999; the value itself is later, as the next line shows.
    EXPECT_EQ(toCultureText(last->plusSeconds(1e30)), "12/31/9999 23:59:59");
    EXPECT_GT(last->plusSeconds(1e30), *last);
    EXPECT_GT(last->plusSeconds(1e30).secondsSince(first->plusSeconds(-1e30)), 1.8e12);
    EXPECT_EQ(DateTime::fromParts(99999, 1, 1), DateTime::fromParts(9999, 1, 1));
}

TEST(SystemClock, IsLocalWallTime) {
    // Taken before now() is called, so the offset cannot be negative. Dropping the fraction costs
    // up to 1 s; the rest of the 5 s allows for a slow machine.
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    const DateTime expected = DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                  local.tm_hour, local.tm_min, local.tm_sec);
    const double offset = SystemClock().now().secondsSince(expected);
    EXPECT_GE(offset, 0.0);
    EXPECT_LT(offset, 5.0);
}

}  // namespace
}  // namespace zubo
