#pragma once
// Side bets: four small spots along the mat's near edge, on how many seeds lie turned over (white
// up). Each pays fair odds, as EVEN and ODD do: a count of four, or of none, comes 1 turn in 16
// and pays 15 to 1; three, or one, comes 4 in 16 and pays 3 to 1. A winning stake is paid and
// rides on its spot like a winning EVEN or ODD stake; a losing one is swept.
#include <array>
#include <cstdint>

#include "storage/stored_keys.h"

namespace tv::side_bets {

inline constexpr int kSpots = 4;
/// The stored setting: 1 turns the spots on; 0 (the default) and anything else leaves the table
/// as it is without them.
inline constexpr const char* kSettingKey = stored::kSideBets.name;
/// The spots, left to right along the near edge, by their names in the state dump.
inline constexpr std::array<const char*, kSpots> kNames{"FourWhite", "FourRed", "ThreeWhite", "ThreeRed"};
/// The count of turned-over seeds each spot wins on.
inline constexpr std::array<int, kSpots> kCounts{4, 0, 3, 1};
/// What each pays to one.
inline constexpr std::array<int, kSpots> kOdds{15, 15, 3, 3};

inline constexpr bool Wins(int spot, int count) { return kCounts[static_cast<size_t>(spot)] == count; }

/// What a stake on `spot` makes at `count`: stake x odds when it wins (the stake itself rides), the
/// stake lost otherwise.
inline constexpr int64_t Net(int spot, int64_t stake, int count) {
  return Wins(spot, count) ? stake * kOdds[static_cast<size_t>(spot)] : -stake;
}

/// The whole turn's net of the four spots.
inline int64_t Net(const std::array<int64_t, kSpots>& stakes, int count) {
  int64_t n = 0;
  for (int i = 0; i < kSpots; ++i) n += Net(i, stakes[static_cast<size_t>(i)], count);
  return n;
}

}  // namespace tv::side_bets
