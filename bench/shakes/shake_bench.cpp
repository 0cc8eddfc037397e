// How well the physical shake with friends mixes the seeds: the real table, headless, played as
// a player does (shake, lift the bowl aside, read the seeds, put the bowl back) for N turns.
// Prints how often each seed kept its face, the share of EVEN, the counts 0..4 and the lag-1
// correlation of consecutive counts, and the simulated seconds per wall second.
//
//   tarvona_bench_shakes [turns=2000] [strength=2] [seed=1]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/meshes.h"
#include "table/seed_faces.h"
#include "table_rig.h"

namespace {

using tv::GameObject;
using tv::testing::TableRig;

bool TurnedOver(GameObject* seed) { return tv::IsTurnedOver(seed->transform().eulerAngles()); }

}  // namespace

int main(int argc, char** argv) {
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
  for (int turn = 0; turn < turns; ++turn) {
    t.ShakeAndSettle(strength);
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
  double mean = 0;
  for (int c : counts) {
    ++hist[c];
    mean += c;
  }
  mean /= counts.size();
  double num = 0, den = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    den += (counts[i] - mean) * (counts[i] - mean);
    if (i + 1 < counts.size()) num += (counts[i] - mean) * (counts[i + 1] - mean);
  }
  const double lag1 = den > 0 ? num / den : 0;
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
  std::printf("simulated %.1f s in %.1f s wall: %.0fx real time\n", sim, wall, sim / wall);
  return 0;
}
