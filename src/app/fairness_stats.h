#pragma once
// The statistics of a fairness audit: a sequence of turns, each the pattern of turned-over seeds
// (bit i for seed i + 1), tested against a fair table, where every seed shows either face with
// chance 1/2, independently of the other seeds and of every other turn.
//
// Each test is two-sided at alpha = 0.01 and passes when its p-value is at least alpha. The four
// seeds' lines of a test (seed N, keeps N) are one test at alpha = 0.01 together: each seed's line
// is held to alpha / 4 (Bonferroni), so that four seeds do not give a fair table four chances to
// fail. Even so, a fair table fails one of the seven tests in some 5% of runs: a single failure
// calls for a second run with a new seed, a table that fails again and again is not fair.
//   counts      the number of turned-over seeds 0..4 against 1:4:6:4:1 (chi-square, 4 df)
//   P(EVEN)     the share of EVEN results, whose 99% interval must hold 1/2
//   seed N      each seed's turned-over rate against 1/2 (z test)
//   keeps N     how often each seed shows the same face as in the turn before, against 1/2
//   patterns    the 16 face patterns, each 1/16 (chi-square, 15 df)
//   lag-1       the serial correlation of consecutive counts, r * sqrt(n) against N(0, 1)
//   runs        the Wald-Wolfowitz runs test on the sequence of EVEN and ODD results
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tv {

inline constexpr double kAuditAlpha = 0.01;

/// P(X >= x) for X chi-square distributed with `dof` degrees of freedom.
double ChiSquareSurvival(double x, int dof);
/// P(|Z| >= |z|) for Z standard normal.
double NormalTwoSided(double z);

struct AuditTest {
  std::string name;
  std::string detail;  ///< the figures, as the text report shows them
  double p = 1;
  double alpha = kAuditAlpha;  ///< the level this line is held to
  bool pass() const { return p >= alpha; }
};

struct AuditReport {
  int64_t turns = 0;
  int64_t counts[5] = {};
  int64_t patterns[16] = {};
  int64_t turnedOver[4] = {};
  int64_t kept[4] = {};  ///< turns (after the first) in which seed i showed the face it showed before
  double pEven = 0, pEvenLow = 0, pEvenHigh = 0;
  double lag1 = 0;
  int64_t runs = 0;
  std::vector<AuditTest> tests;
  bool passed() const;
  std::string Text() const;
  nlohmann::json Json() const;
};

/// Tests a sequence of face patterns (each 0..15), in the order the turns were played.
AuditReport Analyse(const std::vector<uint8_t>& faces);

}  // namespace tv
