// How well the physical shake with friends mixes the seeds: the real table, headless, played as
// a player does (shake, lift the bowl aside, read the seeds, put the bowl back) for N turns.
// Prints how often each seed kept its face, the share of EVEN, the counts 0..4 and the lag-1
// correlation of consecutive counts, and the simulated seconds per wall second.
//
//   tarvona_bench_shakes [turns=2000] [strength=2] [seed=1]
//   tarvona_bench_shakes --rough GAMES | SEED SEED...   the scenario test's rough ride over game seeds
//   tarvona_bench_shakes --flight   300 shakes: how often a seed keeps its face against the spin it took
//   tarvona_bench_shakes --audit N [strength=1] [seed=1]   the shakes audit's timing, with where the bias lies
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/meshes.h"
#include "platform/physics/rigidbody.h"
#include "table/seed_faces.h"
#include "table_rig.h"

namespace {

using tv::GameObject;
using tv::testing::TableRig;

bool TurnedOver(GameObject* seed) { return tv::IsTurnedOver(seed->transform().eulerAngles()); }

}  // namespace

#include <random>
// The rough ride of the scenario test, over many game seeds: the strongest push every third
// round, swings of any strength between, now and then shaken again before the seeds settle.
// Counts the looks at a settled table that found a seed off the plate floor.
static int Rough(const std::vector<int>& gameSeeds) {
  const int games = static_cast<int>(gameSeeds.size());
  long looks = 0, bad = 0, outside = 0, under = 0, above = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int game : gameSeeds) {
    TableRig t(false, game, tv::testing::FreshDataDir("bench-shakes-rough"));
    tv::GameMain* g = t.game();
    GameObject* seeds[4] = {g->m1Object, g->m2Object, g->m3Object, g->m4Object};
    std::mt19937 rng(static_cast<unsigned>(game));
    std::uniform_real_distribution<float> strength(0.25f, 10);
    for (int round = 0; round < 250; ++round) {
      if (round % 3 == 0)
        g->ShockUP(10);
      else
        t.input().Shake(strength(rng));
      t.Seconds(round % 5 == 0 ? 0.15f : 1.6f);
      if (round % 5 == 0) continue;
      for (GameObject* s : seeds) {
        const tv::Vec3 p = s->transform().position();
        ++looks;
        const bool out = std::hypot(p.x, p.z) > tv::TableShapes::kShellRadius;
        const bool low = p.y < tv::TableShapes::kPlateFloorY - 0.05f, high = p.y > tv::TableShapes::kPlateFloorY + 1.0f;
        outside += out;
        under += low;
        above += high;
        bad += out || low || high;
        if (out || low || high)
          std::printf("  game %d round %d %s y %.3f r %.3f v %.3f asleep %d\n", game, round, s->name().c_str(), p.y,
                      std::hypot(p.x, p.z), glm::length(s->GetComponent<tv::Rigidbody>()->velocity()),
                      s->GetComponent<tv::Rigidbody>()->IsSleeping());
      }
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("rough ride: %d games, %ld looks at a settled table, %ld seeds off the plate floor "
              "(%ld outside the bowl, %ld under the floor, %ld in the air); %.2f s wall\n",
              games, looks, bad, outside, under, above, wall);
  return bad == 0 ? 0 : 1;
}

// How fast each seed spun in the first half second of a shake, against whether it kept its face.
static int Flight() {
  TableRig t(false, 1, tv::testing::FreshDataDir("bench-shakes-flight"));
  tv::GameMain* g = t.game();
  GameObject* seeds[4] = {g->m1Object, g->m2Object, g->m3Object, g->m4Object};
  int bins[6][2] = {};
  for (int turn = 0; turn < 300; ++turn) {
    bool before[4];
    float maxW[4] = {0, 0, 0, 0}, r0[4];
    for (int i = 0; i < 4; ++i) {
      before[i] = TurnedOver(seeds[i]);
      const tv::Vec3 p = seeds[i]->transform().position();
      r0[i] = std::hypot(p.x, p.z);
    }
    t.input().Shake(2);
    for (int f = 0; f < 30; ++f) {
      t.Frames(1);
      for (int i = 0; i < 4; ++i)
        maxW[i] = std::max(maxW[i], glm::length(seeds[i]->GetComponent<tv::Rigidbody>()->angularVelocity()));
    }
    t.Seconds(1.5f);
    for (int i = 0; i < 4; ++i) {
      const int bin = std::min(5, static_cast<int>(maxW[i] / 10));
      bins[bin][TurnedOver(seeds[i]) == before[i]]++;
      if (turn < 10) std::printf("turn %d seed %d start r %.2f max w %.1f kept %d\n", turn, i, r0[i], maxW[i], TurnedOver(seeds[i]) == before[i]);
    }
  }
  for (int b = 0; b < 6; ++b)
    std::printf("max w %2d..%2d: %4d seeds, kept %.3f\n", b * 10, b * 10 + 10, bins[b][0] + bins[b][1],
                bins[b][0] + bins[b][1] ? double(bins[b][1]) / (bins[b][0] + bins[b][1]) : 0.0);
  return 0;
}

// The lag-1 serial correlation of consecutive counts.
static double Lag1(const std::vector<int>& counts) {
  double mean = 0;
  for (int c : counts) mean += c;
  mean /= static_cast<double>(counts.size());
  double num = 0, den = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    den += (counts[i] - mean) * (counts[i] - mean);
    if (i + 1 < counts.size()) num += (counts[i] - mean) * (counts[i + 1] - mean);
  }
  return den > 0 ? num / den : 0;
}

// The shakes audit's own timing (a swing of `strength`, 102 frames, lift, read, put back, a frame)
// for N turns: how often each seed kept its face, the lag-1 correlation of consecutive counts, the
// seeds found outside the bowl before the lift, and, by where a seed lay before the shake (its
// distance from the plate's centre), how often it kept its face, its fastest spin and its highest
// point during the shake.
static int AuditTiming(int turns, float strength, uint64_t seed) {
  TableRig t(false, seed, tv::testing::FreshDataDir("bench-shakes-audit"));
  tv::GameMain* g = t.game();
  GameObject* seeds[4] = {g->m1Object, g->m2Object, g->m3Object, g->m4Object};
  std::vector<int> counts;
  long kept[4] = {0, 0, 0, 0}, outside = 0;
  long ring[6][2] = {};
  double spin[6] = {}, height[6] = {};
  bool before[4];
  for (int i = 0; i < 4; ++i) before[i] = TurnedOver(seeds[i]);
  t.Frames(2);
  const auto start = std::chrono::steady_clock::now();
  for (int turn = 0; turn < turns; ++turn) {
    int from[4];
    for (int i = 0; i < 4; ++i) {
      const tv::Vec3 p = seeds[i]->transform().position();
      from[i] = std::min(5, static_cast<int>(std::hypot(p.x, p.z)));
    }
    t.input().Shake(strength);
    float maxW[4] = {0, 0, 0, 0}, maxY[4] = {0, 0, 0, 0};
    for (int f = 0; f < 102; ++f) {
      t.Frames(1);
      for (int i = 0; i < 4; ++i) {
        maxW[i] = std::max(maxW[i], glm::length(seeds[i]->GetComponent<tv::Rigidbody>()->angularVelocity()));
        maxY[i] = std::max(maxY[i], seeds[i]->transform().position().y);
      }
    }
    for (int i = 0; i < 4; ++i) {
      const tv::Vec3 p = seeds[i]->transform().position();
      if (std::hypot(p.x, p.z) > tv::TableShapes::kShellRadius || p.y < tv::TableShapes::kPlateFloorY - 0.25f ||
          p.y > tv::TableShapes::kPlateRimY + 1) {
        if (outside < 5)
          std::printf("  turn %d: %s outside the bowl at (%.2f, %.2f, %.2f)\n", turn, seeds[i]->name().c_str(), p.x,
                      p.y, p.z);
        ++outside;
      }
    }
    t.OpenBowl();
    t.WaitForResult(6);
    int count = 0;
    for (int i = 0; i < 4; ++i) {
      const bool now = TurnedOver(seeds[i]);
      kept[i] += now == before[i];
      ring[from[i]][now == before[i]]++;
      spin[from[i]] += maxW[i];
      height[from[i]] += maxY[i];
      before[i] = now;
      count += now;
    }
    counts.push_back(count);
    t.CloseBowl();
    t.Frames(1);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("turns %d strength %.2f seed %llu: kept its face %.4f %.4f %.4f %.4f (all %.4f), lag-1 %+.4f, "
              "%ld seeds outside the bowl; %.1f s wall\n",
              turns, strength, static_cast<unsigned long long>(seed), kept[0] / double(turns), kept[1] / double(turns),
              kept[2] / double(turns), kept[3] / double(turns), (kept[0] + kept[1] + kept[2] + kept[3]) / (4.0 * turns),
              Lag1(counts), outside, wall);
  for (int b = 0; b < 6; ++b)
    if (const long n = ring[b][0] + ring[b][1])
      std::printf("  lying %d..%d from the centre: %5ld seeds, kept %.3f, fastest spin %.1f rad/s, highest y %.2f\n", b,
                  b + 1, n, double(ring[b][1]) / n, spin[b] / n, height[b] / n);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--flight") return Flight();
  if (argc > 2 && std::string(argv[1]) == "--audit")
    return AuditTiming(std::atoi(argv[2]), argc > 3 ? static_cast<float>(std::atof(argv[3])) : 1.0f,
                       argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1);
  if (argc > 2 && std::string(argv[1]) == "--rough") {
    // One number: that many games, seeds 1..N; more: those game seeds.
    std::vector<int> gameSeeds;
    if (argc == 3)
      for (int i = 1; i <= std::atoi(argv[2]); ++i) gameSeeds.push_back(i);
    else
      for (int i = 2; i < argc; ++i) gameSeeds.push_back(std::atoi(argv[i]));
    return Rough(gameSeeds);
  }
  const int turns = argc > 1 ? std::atoi(argv[1]) : 2000;
  const float strength = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 2.0f;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  TableRig t(false, seed, tv::testing::FreshDataDir("bench-shakes"));
  tv::GameMain* g = t.game();
  GameObject* seeds[4] = {g->m1Object, g->m2Object, g->m3Object, g->m4Object};

  std::vector<int> counts;
  long kept[4] = {0, 0, 0, 0};
  long offPlate = 0;
  const auto start = std::chrono::steady_clock::now();
  const double simStart = t.engine().time().time;
  bool before[4];
  for (int i = 0; i < 4; ++i) before[i] = TurnedOver(seeds[i]);
  long asleepAfterSettle = 0;
  for (int turn = 0; turn < turns; ++turn) {
    t.ShakeAndSettle(strength);
    for (GameObject* s : seeds)
      if (auto* rb = s->GetComponent<tv::Rigidbody>(); rb && rb->IsSleeping()) ++asleepAfterSettle;
    t.OpenBowl();
    t.WaitForResult(4);
    int count = 0;
    for (int i = 0; i < 4; ++i) {
      const bool now = TurnedOver(seeds[i]);
      kept[i] += now == before[i];
      before[i] = now;
      count += now;
      const tv::Vec3 p = seeds[i]->transform().position();
      if (std::hypot(p.x, p.z) > tv::TableShapes::kShellRadius || p.y < tv::TableShapes::kPlateFloorY - 0.05f)
        ++offPlate;
    }
    counts.push_back(count);
    t.CloseBowl();
    t.Frames(3);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double sim = t.engine().time().time - simStart;

  long hist[5] = {0, 0, 0, 0, 0};
  for (int c : counts) ++hist[c];
  const double lag1 = Lag1(counts);
  std::printf("turns %d strength %.2f seed %llu\n", turns, strength, static_cast<unsigned long long>(seed));
  long keptAll = 0;
  for (int i = 0; i < 4; ++i) {
    std::printf("seed %d kept its face %.4f\n", i + 1, static_cast<double>(kept[i]) / turns);
    keptAll += kept[i];
  }
  std::printf("all seeds kept their face %.4f\n", static_cast<double>(keptAll) / (4.0 * turns));
  std::printf("counts 0..4: %ld %ld %ld %ld %ld  EVEN %.4f\n", hist[0], hist[1], hist[2], hist[3], hist[4],
              static_cast<double>(hist[0] + hist[2] + hist[4]) / turns);
  std::printf("lag-1 correlation of counts %.4f\n", lag1);
  std::printf("seeds found off the plate floor %ld\n", offPlate);
  std::printf("seeds asleep when the shake had settled %.4f\n", static_cast<double>(asleepAfterSettle) / (4.0 * turns));
  std::printf("simulated %.1f s in %.1f s wall: %.0fx real time\n", sim, wall, sim / wall);
  return 0;
}
