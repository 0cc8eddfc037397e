// The gift a day's rule: what each opening gives, by the day of the last gift and its streak.
#include "table/daily_gift.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tv {
namespace {

TEST(DailyGift, TwentyFiveOnAFirstDayFiveMoreEachDayInARowAtMostFiftyAndAgainAfterAMissedDay) {
  const int64_t today = *DailyGift::ParseDay("2027-03-10");
  struct Case {
    std::optional<int64_t> last;
    int lastStreak;
    std::optional<int> amount;  // none: no gift due
    int streak;
  } cases[] = {
      {std::nullopt, 0, 25, 1},  // never given
      {today - 1, 1, 30, 2},     // yesterday was a first day
      {today - 1, 2, 35, 3},
      {today - 1, 5, 50, 6},
      {today - 1, 6, 50, 6},     // at its most the streak stops counting
      {today - 1, 999, 50, 6},   // an absurd stored streak
      {today - 1, -4, 30, 2},    // ... or a negative one: yesterday had a gift, so it was a first day at least
      {today - 2, 4, 25, 1},     // a day missed
      {today - 400, 6, 25, 1},
      {today, 3, std::nullopt, 0},      // given today already
      {today + 3, 3, std::nullopt, 0},  // the clock went back: nothing until that day is past
  };
  for (const Case& c : cases) {
    const auto g = DailyGift::Due(today, c.last, c.lastStreak);
    SCOPED_TRACE(c.last ? std::to_string(*c.last - today) : "never");
    ASSERT_EQ(g.has_value(), c.amount.has_value());
    if (!g) continue;
    EXPECT_EQ(g->amount, *c.amount);
    EXPECT_EQ(g->streak, c.streak);
  }
}

TEST(DailyGift, DaysReadOnlyAsRealDatesAndWriteBackTheSame) {
  for (const char* day : {"1970-01-01", "2024-02-29", "2027-01-05", "2099-12-31"}) {
    const auto d = DailyGift::ParseDay(day);
    ASSERT_TRUE(d) << day;
    EXPECT_EQ(DailyGift::DayText(*d), day);
  }
  EXPECT_EQ(*DailyGift::ParseDay("2027-01-01") - *DailyGift::ParseDay("2026-12-31"), 1);
  for (const char* bad : {"", "2027-1-5", "2027-02-30", "2023-02-29", "2027-13-01", "2027-01-05x", "20270105",
                          "1969-12-31", "abcd-ef-gh", "2027/01/05"})
    EXPECT_FALSE(DailyGift::ParseDay(bad)) << bad;
}

TEST(DailyGift, TodayIsTheGivenDateElseTheClocksOnlyWhenItMayReadIt) {
  ::setenv("TARVONA_TODAY", "2027-06-01", 1);
  DailyGift::readClock = false;
  EXPECT_EQ(DailyGift::Today(), DailyGift::ParseDay("2027-06-01"));
  ::setenv("TARVONA_TODAY", "June the first", 1);  // not a date: left aside
  EXPECT_FALSE(DailyGift::Today());
  DailyGift::readClock = true;
  EXPECT_TRUE(DailyGift::Today());
  ::unsetenv("TARVONA_TODAY");
}

}  // namespace
}  // namespace tv
