/*
 * Works out whether a gift is due and how large it is, using whole day numbers so that the next
 * day is plus one across months and years. Today supplies the current day, ParseDay and DayText
 * convert between day numbers and text, and Due compares two days and sizes the gift through
 * AmountFor.
 */
#include "table/daily_gift.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/core/log.h"

namespace tv {

namespace {
using namespace std::chrono;

int64_t DaysOf(year_month_day d) { return sys_days(d).time_since_epoch().count(); }
}  // namespace

int DailyGift::AmountFor(int streak) {
  // 64 bits keep a huge streak from overflowing before the cap. Streak 3 gives 25 + 5 * 2 = 35;
  // from 6 on it stays 50.
  const int64_t a = int64_t{kFirstDay} + int64_t{kStep} * (std::max(streak, 1) - 1);
  return static_cast<int>(std::min<int64_t>(a, kMost));
}

std::optional<DailyGift> DailyGift::Due(int64_t today, std::optional<int64_t> lastDay, int lastStreak) {
  if (lastDay && *lastDay >= today) return std::nullopt;
  DailyGift g;
  // The day after the last gift carries the streak on; any later day starts it again. The streak
  // stops counting once the gift is at its most, so no stored number grows without end.
  const int most = (kMost - kFirstDay) / kStep + 1;
  // Here most is 6: a last streak of 3 becomes 4, worth $40, while 6 is clamped to 5 and comes out
  // as 6 again.
  g.streak = lastDay && *lastDay == today - 1 ? std::clamp(lastStreak, 1, most - 1) + 1 : 1;
  g.amount = AmountFor(g.streak);
  return g;
}

std::optional<int64_t> DailyGift::ParseDay(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  const year_month_day date{year(y), month(m), day(d)};
  // Turns away text that fits the pattern but not the calendar, such as 2023-02-29.
  if (!date.ok() || y < 1970) return std::nullopt;
  return DaysOf(date);
}

std::string DailyGift::DayText(int64_t days) {
  const year_month_day date{sys_days(std::chrono::days(days))};
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return out;
}

bool DailyGift::readClock = true;

std::optional<int64_t> DailyGift::Today() {
  if (const char* given = std::getenv("TARVONA_TODAY"); given && *given) {
    if (auto day = ParseDay(given)) return *day;
    Log::Warning(std::string("TARVONA_TODAY is not a date written YYYY-MM-DD: ") + given + "; the clock's date is used");
  }
  // Tested after the setting, so a named date still counts with the clock off.
  if (!readClock) return std::nullopt;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DaysOf(year_month_day{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                               day(static_cast<unsigned>(local.tm_mday))});
}

}  // namespace tv
