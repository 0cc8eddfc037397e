#include "app/shake_audit_internal.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <ostream>

#include "app/game_app.h"
#include "app/headless_env.h"
#include "app/table_hand.h"
#include "assets/meshes.h"
#include "flow/scene_names.h"
#include "platform/core/engine.h"
#include "table/game_main.h"
#include "table/seed_faces.h"

namespace tv {

namespace {
// Under the covered bowl a seed lies on the plate's floor (or on another seed), inside the bowl's
// inner shell.
bool InsideTheShell(Vec3 p) {
  using S = TableShapes;
  const float r = std::sqrt(p.x * p.x + p.z * p.z);
  return std::isfinite(r) && r <= S::kShellRadius && p.y >= S::kPlateFloorY - 0.25f && p.y <= S::kPlateRimY + 1;
}

std::string Fixed(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}
}  // namespace

bool AuditShakes(const AppOptions& given, long shakes, std::vector<uint8_t>& faces, std::string& error,
                 std::ostream* progress) {
  PrepareHeadlessEnvironment(true);
  // A data folder of its own: the audit's turns never enter the player's history.
  const auto dir = std::filesystem::temp_directory_path() / ("tarvona-audit-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Straight to the table with friends, and no advertising card ever over it.
  ::setenv("TARVONA_ADS", "none", 1);
  AppOptions o;
  o.headless = true;
  o.scene = scene_name::kGameMain;
  o.mode = "friends";
  o.dataDir = dir.string();
  o.seed = given.seed;
  o.seedGiven = given.seedGiven;
  auto in = std::make_unique<PushedInput>();
  PushedInput* pushed = in.get();
  auto rt = CreateRuntime(o, std::move(in), error);
  if (!rt) return false;
  TableHand hand(*rt->engine, *pushed);
  auto game = [&] { return GameMain::instance.get(); };
  hand.Frames(2);
  // A player's cadence: frames of 1/45 to 1/75 s, the seeds left to settle for 1.2 to 2.4 s before
  // the lift, a pause of up to 0.6 s after putting the bowl back. Drawn from a generator of the
  // audit's own (from --seed when given), apart from the game's random numbers.
  std::mt19937_64 rng(given.seedGiven ? given.seed ^ 0x5eedc0de : std::random_device{}());
  std::uniform_real_distribution<float> frame(1.0f / 75, 1.0f / 45), settle(1.2f, 2.4f), pause(0, 0.6f);
  hand.SetCadence([&] { return frame(rng); });
  const float fixedStrength = given.fairCommand ? given.fairCommand->strength : 0;
  bool ok = true;
  for (long i = 0; i < shakes && ok; ++i) {
    if (StopSignalled()) {  // Ctrl-C or a polite kill: stop, and still clear the data folder
      error = "interrupted after " + std::to_string(i) + " shakes";
      ok = false;
      break;
    }
    // The strength the shake detector hands the table: the one asked for, or the mix a player's
    // swings make, from a gentle tilt to the strongest flick.
    const float strength = fixedStrength > 0 ? fixedStrength : kMixedStrengths[rng() % std::size(kMixedStrengths)];
    game()->ShockUP(strength);
    hand.Seconds(settle(rng));  // the seeds settle under the bowl
    hand.OpenBowl();
    int waited = 0;
    while (!game()->resultShown() && waited++ < 360) hand.Frames(1);
    if (!game()->resultShown()) {
      error = "shake " + std::to_string(i + 1) + " showed no result";
      ok = false;
      break;
    }
    int f = 0;
    GameObject* seeds[] = {game()->m1Object, game()->m2Object, game()->m3Object, game()->m4Object};
    // A shake that throws a seed out of the bowl is a broken table, not a random one: say so rather
    // than count its faces.
    for (int s = 0; s < 4 && ok; ++s) {
      const Vec3 p = seeds[s]->transform().position();
      if (!InsideTheShell(p)) {
        error = "shake " + std::to_string(i + 1) + ": seed " + std::to_string(s + 1) + " lies outside the bowl at (" +
                Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ")";
        ok = false;
      }
    }
    if (!ok) break;
    for (int s = 0; s < 4; ++s)
      if (IsTurnedOver(seeds[s]->transform().eulerAngles())) f |= 1 << s;
    faces.push_back(static_cast<uint8_t>(f));
    hand.CloseBowl();
    hand.Seconds(pause(rng));
    if (progress && (i + 1) % 500 == 0) *progress << "audit: " << (i + 1) << " shakes\n" << std::flush;
  }
  rt.reset();
  std::filesystem::remove_all(dir);
  return ok;
}

}  // namespace tv
