// Pictures of the table for the documentation: the covered table, the bowl set aside with the four
// seeds showing, and a result. Run: table_shots OUTPUT_DIR
//
// The press and release on the bowl come from the input script; between them a stage hand carries
// the bowl to its place beside the plate, as the player's drag does.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "table_fixture.h"

namespace tv::testing {
namespace {

bool Shoot(TableFixture& t, const std::string& path, float at) {
  t.renderer->RequestScreenshot(path, at);
  while (!t.renderer->screenshotWritten() && t.engine.time().time < at + 1) t.engine.RunFrame(1.0f / 60);
  std::printf("%s %s\n", t.renderer->screenshotWritten() ? "wrote" : "FAILED", path.c_str());
  return t.renderer->screenshotWritten();
}

}  // namespace
}  // namespace tv::testing

int main(int argc, char** argv) {
  using namespace tv;
  using namespace tv::testing;
  const std::string dir = argc > 1 ? argv[1] : ".";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  TableFixture t;
  // Press the bowl at 2.0 s, let go at 2.4 s (where the bowl's screen point is, see below).
  if (!t.Load("at 2.0 pointer down 400 250\nat 2.4 pointer up 400 250\n", true)) {
    std::fprintf(stderr, "table_shots: %s\n", t.error.c_str());
    return 1;
  }
  if (!t.renderer->hasPixels()) {
    std::fprintf(stderr, "table_shots: no GL\n");
    return 1;
  }
  t.Carry(Vec3(12.5f, 2, -1.5f));
  bool ok = Shoot(t, dir + "/table-covered.png", 1.6f);
  ok = Shoot(t, dir + "/table-result.png", 2.75f) && ok;
  ok = Shoot(t, dir + "/table-open.png", 5.0f) && ok;
  return ok ? 0 : 1;
}
