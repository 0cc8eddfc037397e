#pragma once
// The gift a day: at the first table opening of each calendar day against the computer the player
// receives a gift, $25 on a first day, $5 more for each day in a row after it, at most $50; a day
// missed starts again at $25. Days are the player's local calendar dates, counted as days since
// 1970-01-01; TARVONA_TODAY=YYYY-MM-DD stands in for today (tests, and trying the gift by hand).
#include <cstdint>
#include <optional>
#include <string>
#include "storage/stored_keys.h"

namespace tv {

class DailyGift {
 public:
  static constexpr int kFirstDay = 25;
  static constexpr int kStep = 5;
  static constexpr int kMost = 50;
  /// The stored day of the last gift ("YYYY-MM-DD") and how many days in a row it crowned.
  static constexpr const char* kDayKey = stored::kGiftDay.name;
  static constexpr const char* kStreakKey = stored::kGiftStreak.name;

  /// Days in a row (1 = a first day) and the gift they give.
  int streak = 1;
  int amount = kFirstDay;

  /// The gift due at an opening on `today`, given the day of the last gift and its streak; none
  /// when today's has been given already (or the last one lies ahead: the clock went back).
  static std::optional<DailyGift> Due(int64_t today, std::optional<int64_t> lastDay, int lastStreak);
  /// The gift of the streak-th day in a row.
  static int AmountFor(int streak);

  /// "YYYY-MM-DD" as days since 1970-01-01; none unless it is a real date written so.
  static std::optional<int64_t> ParseDay(const std::string& text);
  static std::string DayText(int64_t day);
  /// TARVONA_TODAY's date when it holds one (a malformed one is logged and left aside), else
  /// today's local date while readClock, else none.
  static std::optional<int64_t> Today();
  /// Whether Today may read the clock. A headless run is a pure function of its seed and its
  /// script: it reads none, and gives a gift only on the date TARVONA_TODAY names.
  static bool readClock;
};

}  // namespace tv
