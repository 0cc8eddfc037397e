#include "app/shake_audit_internal.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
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
  bool ok = true;
  for (long i = 0; i < shakes && ok; ++i) {
    if (StopSignalled()) {  // Ctrl-C or a polite kill: stop, and still clear the data folder
      error = "interrupted after " + std::to_string(i) + " shakes";
      ok = false;
      break;
    }
    pushed->Shake(given.fairCommand && given.fairCommand->strength > 0 ? given.fairCommand->strength : 1);
    hand.Frames(12);
    hand.Frames(90);   // the seeds settle under the bowl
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
    hand.Frames(1);  // a frame more than a test's put-back waits: the audit's shakes start where they always did
    if (progress && (i + 1) % 500 == 0) *progress << "audit: " << (i + 1) << " shakes\n" << std::flush;
  }
  rt.reset();
  std::filesystem::remove_all(dir);
  return ok;
}

}  // namespace tv
