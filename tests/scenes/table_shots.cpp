// Pictures of the table for the documentation: the covered table, the bowl set aside with the four
// seeds showing, and a result. Run: table_shots OUTPUT_DIR
//
// The press, drag and release of the bowl come from an input script, as a player's finger would.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "flow/drop_down.h"
#include "flow/modules.h"
#include "storage/save_load_data.h"
#include "support/table_rig.h"

namespace tv::testing {
namespace {

bool Shoot(TableRig& t, const std::string& path, float at) {
  const bool wrote = t.Shoot(path, at);
  std::printf("%s %s\n", wrote ? "wrote" : "FAILED", path.c_str());
  return wrote;
}

// A stake of $10 notes on EVEN, in English, with the drop-down open: three taps on the hand step
// the note value 1 -> 2 -> 5 -> 10, then a finger held on the left half lays the notes.
bool ShootBets(const std::string& path) {
  TableRig t;
  Modules::SetLanguage(0);
  SaveLoadData::SaveData("moneyTotal", "480", true);
  const char* script =
      "at 1.0 pointer down 162 362\nat 1.05 pointer up 162 362\n"
      "at 1.9 pointer down 162 362\nat 1.95 pointer up 162 362\n"
      "at 2.8 pointer down 162 362\nat 2.85 pointer up 162 362\n"
      "at 3.8 pointer down 255 260\nat 5.0 pointer up 255 260\n";
  if (!t.Load(script, true)) return false;
  t.Seconds(5.1f);
  t.game()->OnButtonClick("DropButton");
  const bool ok = Shoot(t, path, 7.0f);
  DropDown::isOpen = false;
  Modules::SetLanguage(1);
  return ok;
}

// Notes of $10 staked on EVEN, a shake, the bowl lifted aside and the result panel up: EVEN won,
// so the stake stays on the mat and the wallet has been paid.
bool ShootBetsAndResult(const std::string& path, uint64_t seed) {
  TableRig t;
  t.randomSeed = seed;
  SaveLoadData::SaveData("moneyTotal", "480", true);
  const char* script =
      "at 1.0 pointer down 162 362\nat 1.05 pointer up 162 362\n"
      "at 1.9 pointer down 162 362\nat 1.95 pointer up 162 362\n"
      "at 2.8 pointer down 162 362\nat 2.85 pointer up 162 362\n"
      "at 3.8 pointer down 255 260\nat 4.6 pointer up 255 260\n"
      "at 5.0 shake 2\n"
      "at 7.0 pointer down 400 250\nat 7.1 pointer move 500 262\nat 7.2 pointer move 600 275\n"
      "at 7.3 pointer move 655 285\nat 7.5 pointer up 655 285\n";
  if (!t.Load(script, true)) return false;
  t.Seconds(7.6f);
  if (t.game()->result() != "EVEN") return false;
  return Shoot(t, path, 8.1f);
}

// The out-of-money box over the dimmed table.
bool ShootBox(const std::string& path) {
  TableRig t;
  if (!t.Load("", true)) return false;
  t.Seconds(1.0f);
  t.game()->ShowMessageBox();
  return Shoot(t, path, 2.0f);
}

}  // namespace
}  // namespace tv::testing

int main(int argc, char** argv) {
  using namespace tv;
  using namespace tv::testing;
  const std::string dir = argc > 1 ? argv[1] : ".";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  bool ok = true;
  {
    TableRig t;
    t.randomSeed = 1;  // a deal that lands three seeds turned over: ODD
    // Press the bowl at 2.0 s, drag it to the right of the plate and let go at 2.5 s.
    if (!t.Load("at 2.0 pointer down 400 250\nat 2.1 pointer move 500 262\nat 2.2 pointer move 600 275\n"
                "at 2.3 pointer move 655 285\nat 2.5 pointer up 655 285\n", true)) {
      std::fprintf(stderr, "table_shots: %s\n", t.error().c_str());
      return 1;
    }
    if (!t.renderer()->hasPixels()) {
      std::fprintf(stderr, "table_shots: no GL\n");
      return 1;
    }
    ok = Shoot(t, dir + "/table-covered.png", 1.6f) && ok;
    ok = Shoot(t, dir + "/table-result.png", 2.85f) && ok;
    ok = Shoot(t, dir + "/table-open.png", 5.0f) && ok;
  }
  ok = ShootBets(dir + "/table-bets.png") && ok;
  ok = ShootBox(dir + "/table-box.png") && ok;
  bool paid = false;
  for (uint64_t seed = 1; seed < 20 && !paid; ++seed) paid = ShootBetsAndResult(dir + "/table-bets-result.png", seed);
  ok = paid && ok;
  return ok ? 0 : 1;
}
