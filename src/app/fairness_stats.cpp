/*
 * Judges whether a series of four-seed turns looks like fair, independent coin flips. Analyse
 * tallies the face bits of each turn in one pass, then runs tests on counts, parity, single seeds,
 * repeats, patterns and order, each ending in a p-value. Those values come from the chi-square and
 * normal tail functions, built on incomplete gamma sums and erfc. The report passes only when each
 * of its tests does, and Text and Json merely present it.
 */
#include "app/fairness_stats.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace tv {

namespace {

// The regularised lower incomplete gamma function P(a, x) by its series (x < a + 1) and the
// upper one Q(a, x) by its continued fraction (Lentz), as in every numerical library.
double GammaPSeries(double a, double x) {
  // Each term is the previous one times x / (a + n). For a = 1 and x = 1 the terms 1, 1/2, 1/6 and
  // so on add up to 1.71828, and the factor exp(-1) below makes that 0.632.
  double sum = 1 / a, term = sum;
  for (int n = 1; n < 1000; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
  }
  // The factor is put together from logarithms, so that neither the power nor the gamma function
  // overflows on its own.
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

double GammaQFraction(double a, double x) {
  const double tiny = 1e-300;
  // `tiny` stands in for a zero denominator, here and in the loop, so the divisions stay defined.
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-15) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// The arguments are all doubles, so `fmt` may hold only floating-point conversions; whole numbers
// are written with %.0f. Arguments the format does not use are ignored.
std::string Format(const char* fmt, double a, double b = 0, double c = 0, double d = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

AuditTest ChiSquareTest(const std::string& name, const int64_t* observed, const double* share, int cells,
                        int64_t n) {
  double x2 = 0;
  for (int i = 0; i < cells; ++i) {
    const double e = share[i] * static_cast<double>(n);
    // With 160 turns the expected counts are 10, 40, 60, 40, 10. Observing 14, 40, 56, 40, 10 adds
    // 16/10 and 16/60, a chi-square of 1.87, and with 4 degrees of freedom p is about 0.76. Cells
    // that expect nothing are left out to avoid dividing by zero.
    if (e > 0) x2 += (static_cast<double>(observed[i]) - e) * (static_cast<double>(observed[i]) - e) / e;
  }
  AuditTest t;
  t.name = name;
  t.p = n > 0 ? ChiSquareSurvival(x2, cells - 1) : 1;
  t.detail = Format("chi-square %.2f (%.0f df)", x2, cells - 1);
  return t;
}

// A share of n trials against 1/2.
AuditTest HalfTest(const std::string& name, const std::string& what, int64_t hits, int64_t n) {
  AuditTest t;
  t.name = name;
  const double share = n > 0 ? static_cast<double>(hits) / static_cast<double>(n) : 0.5;
  // The divisor is the standard deviation of the share under fairness. For 5100 hits in 10000 it
  // is 0.005, so z = 2 and p is about 0.046. Without trials z is 0 and p is 1.
  const double z = n > 0 ? (share - 0.5) / std::sqrt(0.25 / static_cast<double>(n)) : 0;
  t.p = NormalTwoSided(z);
  t.detail = what + Format(" %.4f  z = %+.2f", share, z);
  return t;
}

}  // namespace

double ChiSquareSurvival(double x, int dof) {
  if (x <= 0) return 1;
  const double a = dof / 2.0, h = x / 2;
  // Each expansion converges quickly only on its own side of a + 1. The series yields the lower
  // part and is subtracted from 1; the fraction yields the upper tail directly, which keeps very
  // small p-values accurate.
  return h < a + 1 ? 1 - GammaPSeries(a, h) : GammaQFraction(a, h);
}

double NormalTwoSided(double z) { return std::erfc(std::fabs(z) / std::sqrt(2.0)); }

bool AuditReport::passed() const {
  for (const AuditTest& t : tests)
    if (!t.pass()) return false;
  // A report without tests has shown nothing and so does not pass.
  return !tests.empty();
}

AuditReport Analyse(const std::vector<uint8_t>& faces) {
  AuditReport r;
  const int64_t n = static_cast<int64_t>(faces.size());
  r.turns = n;
  std::vector<int> counts;
  counts.reserve(faces.size());
  for (size_t i = 0; i < faces.size(); ++i) {
    const int f = faces[i] & 15;
    const int c = std::popcount(static_cast<unsigned>(f));
    counts.push_back(c);
    ++r.counts[c];
    ++r.patterns[f];
    for (int s = 0; s < 4; ++s) {
      if (f >> s & 1) ++r.turnedOver[s];
      // The XOR has a 0 bit where a seed shows the same face as in the turn before. After 5, a 6
      // gives 3: seeds 1 and 2 changed, 3 and 4 were kept. The first turn has no predecessor, so
      // there are n - 1 comparisons.
      if (i > 0 && ((f ^ faces[i - 1]) >> s & 1) == 0) ++r.kept[s];
    }
  }

  // Of the 16 equally likely patterns, 1, 4, 6, 4 and 1 have zero to four seeds turned over.
  static const double kCountShare[5] = {1 / 16.0, 4 / 16.0, 6 / 16.0, 4 / 16.0, 1 / 16.0};
  AuditTest counted = ChiSquareTest("counts", r.counts, kCountShare, 5, n);
  r.tests.push_back(counted);

  // P(EVEN) with its 99% interval (normal approximation; n is large in every audit).
  const int64_t even = r.counts[0] + r.counts[2] + r.counts[4];
  r.pEven = n > 0 ? static_cast<double>(even) / static_cast<double>(n) : 0;
  const double half = n > 0 ? 2.5758293035489 * std::sqrt(r.pEven * (1 - r.pEven) / static_cast<double>(n)) : 0;
  r.pEvenLow = r.pEven - half;
  r.pEvenHigh = r.pEven + half;
  AuditTest pe = HalfTest("P(EVEN)", "share", even, n);
  // Only the wording is replaced; the p-value still comes from the test against 1/2. The interval
  // uses the observed share for its spread instead.
  pe.detail = Format("%.5f, 99%% interval [%.5f, %.5f]", r.pEven, r.pEvenLow, r.pEvenHigh);
  r.tests.push_back(pe);

  for (int s = 0; s < 4; ++s) {
    r.tests.push_back(HalfTest("seed " + std::to_string(s + 1), "turned over", r.turnedOver[s], n));
    // Four seeds give four chances of a false alarm, so each is held to a quarter of the level,
    // 0.0025 instead of 0.01, keeping the group near the usual one.
    r.tests.back().alpha = kAuditAlpha / 4;
  }
  for (int s = 0; s < 4; ++s) {
    r.tests.push_back(HalfTest("keeps " + std::to_string(s + 1), "keeps its face", r.kept[s], n > 0 ? n - 1 : 0));
    r.tests.back().alpha = kAuditAlpha / 4;
  }

  double share16[16];
  for (double& v : share16) v = 1 / 16.0;
  // Finds dependence that the counts hide: if a lone turned-over seed were always the first, the
  // counts could still look perfect.
  r.tests.push_back(ChiSquareTest("patterns", r.patterns, share16, 16, n));

  // Lag-1 serial correlation of consecutive counts.
  double mean = 0;
  for (int c : counts) mean += c;
  mean = n > 0 ? mean / static_cast<double>(n) : 0;
  double num = 0, den = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    const double d = counts[i] - mean;
    den += d * d;
    if (i + 1 < counts.size()) num += d * (counts[i + 1] - mean);
  }
  // If all counts are equal there is no spread to divide by, and the correlation is set to 0.
  r.lag1 = den > 0 ? num / den : 0;
  AuditTest lag;
  lag.name = "lag-1";
  // For independent turns the correlation scatters with a deviation of about 1/sqrt(n), so 0.02
  // over 10000 turns gives z = 2.
  const double zl = r.lag1 * std::sqrt(static_cast<double>(n));
  lag.p = NormalTwoSided(zl);
  lag.detail = Format("correlation of consecutive counts %+.4f  z = %+.2f", r.lag1, zl);
  r.tests.push_back(lag);

  // Runs of EVEN and ODD.
  int64_t n1 = 0, runs = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    const bool e = counts[i] % 2 == 0;
    n1 += e ? 1 : 0;
    // A run begins at the first turn and wherever the parity changes: counts 2, 4, 1, 2 make three
    // runs.
    if (i == 0 || e != (counts[i - 1] % 2 == 0)) ++runs;
  }
  r.runs = runs;
  const double a = static_cast<double>(n1), b = static_cast<double>(n - n1), N = static_cast<double>(n);
  AuditTest rt;
  rt.name = "runs";
  if (a > 0 && b > 0 && N > 1) {
    // Mean and variance of the number of runs for a random order of these results. With 50 EVEN
    // and 50 ODD, 51 runs are expected with a variance of 24.7, so 40 runs give z = -2.21. Too few
    // runs mean streaks, too many mean alternation.
    const double mu = 2 * a * b / N + 1;
    const double var = 2 * a * b * (2 * a * b - N) / (N * N * (N - 1));
    const double z = var > 0 ? (static_cast<double>(runs) - mu) / std::sqrt(var) : 0;
    rt.p = NormalTwoSided(z);
    rt.detail = Format("%.0f runs of EVEN and ODD, %.1f expected  z = %+.2f", static_cast<double>(runs), mu, z);
  } else {
    rt.p = n > 1 ? 0 : 1;  // one side only: no fair table does that over many turns
    rt.detail = "only one result seen";
  }
  r.tests.push_back(rt);
  return r;
}

std::string AuditReport::Text() const {
  std::string s;
  s += "counts     ";
  for (int c = 0; c < 5; ++c)
    s += Format("  %.0f: %.0f", c, static_cast<double>(counts[c]));
  s += "\n";
  for (const AuditTest& t : tests) {
    char line[320];
    // The stricter limit is printed only beside tests that have one; the blank alternative is
    // equally wide, so the verdicts line up.
    std::snprintf(line, sizeof line, "%-10s  %-58s p = %.4f%s  %s\n", t.name.c_str(), t.detail.c_str(), t.p,
                  t.alpha < kAuditAlpha ? " (>= 0.0025)" : "            ", t.pass() ? "pass" : "FAIL");
    s += line;
  }
  s += passed() ? "every test passes at alpha = 0.01\n" : "FAILED at alpha = 0.01\n";
  return s;
}

nlohmann::json AuditReport::Json() const {
  nlohmann::json j;
  j["turns"] = turns;
  j["alpha"] = kAuditAlpha;
  j["counts"] = std::vector<int64_t>(counts, counts + 5);
  j["patterns"] = std::vector<int64_t>(patterns, patterns + 16);
  std::vector<double> rate, keep;
  for (int s = 0; s < 4; ++s) {
    rate.push_back(turns > 0 ? static_cast<double>(turnedOver[s]) / static_cast<double>(turns) : 0);
    // Divided by the number of pairs, one less than the turns, to match how `kept` was counted.
    keep.push_back(turns > 1 ? static_cast<double>(kept[s]) / static_cast<double>(turns - 1) : 0);
  }
  j["turnedOverRate"] = rate;
  j["keepRate"] = keep;
  j["pEven"] = {{"share", pEven}, {"low99", pEvenLow}, {"high99", pEvenHigh}};
  j["lag1"] = lag1;
  j["runs"] = runs;
  for (const AuditTest& t : tests) j["tests"].push_back({{"name", t.name}, {"detail", t.detail}, {"p", t.p}, {"alpha", t.alpha}, {"pass", t.pass()}});
  j["passed"] = passed();
  return j;
}

}  // namespace tv
