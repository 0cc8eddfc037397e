#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/script_source.h"
#include "shake_reader.h"

namespace tv {
namespace {

// Script times are chosen to fall on whole frames: 0.05 s is frame 3, 0.15 s frame 9 and 0.25 s
// frame 15.
constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<ScriptSource> Source(const char* text) {
  ScriptParseResult r = ParseScript(text);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so need a void
  // function.
  EXPECT_TRUE(r.ok()) << r.error;
  return std::make_unique<ScriptSource>(std::move(r.script));
}

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  // Reached only by a value outside the enum. As the switch has no default, a compiler can warn
  // when TouchPhase gains a value.
  return "?";
}

// One frame's input in a line: pointer edges, then every touch as id:phase@x,y+dx,dy.
std::string Describe(const InputState& s) {
  std::ostringstream o;
  // Each flag takes one fixed place, and ExpectFrames relies on the two edges being the first two
  // characters.
  o << (s.pointerDown ? "D" : "-") << (s.pointerUp ? "U" : "-") << (s.pointerHeld ? "H" : "-");
  // With no press and no edge the position is left out, so an idle frame reads "---" wherever the
  // pointer last was.
  if (s.pointerDown || s.pointerHeld || s.pointerUp) o << " p" << s.pointerPosition.x << "," << s.pointerPosition.y;
  for (const Touch& t : s.touches)
    o << " " << t.fingerId << ":" << PhaseName(t.phase) << "@" << t.position.x << "," << t.position.y << "+"
      << t.deltaPosition.x << "," << t.deltaPosition.y;
  return o.str();
}

// Plays `frames` frames of 1/60 s and returns each frame's description.
std::vector<std::string> Play(const char* script, int frames) {
  Engine engine;
  InstallInput(engine, Source(script));
  std::vector<std::string> out;
  for (int i = 0; i < frames; ++i) {
    engine.RunFrame(kFrame);
    // Turned into text at once, since the next frame changes the state.
    out.push_back(Describe(*engine.Get<InputState>()));
  }
  return out;
}

// Listed frames must match in full; the others need only be free of pointer edges. Keys in want
// must be below got.size(), because the loop runs over got.
void ExpectFrames(const std::vector<std::string>& got, const std::map<int, std::string>& want) {
  for (size_t f = 0; f < got.size(); ++f) {
    auto it = want.find(static_cast<int>(f));
    if (it != want.end())
      EXPECT_EQ(got[f], it->second) << "frame " << f;
    else
      EXPECT_EQ(got[f].substr(0, 2), "--") << "frame " << f << " has an edge the script does not make";
  }
}

TEST(ScriptSource, PointerPressMoveReleaseFrameByFrame) {
  // The tap at 0.3 s has both edges due on frame 18. The release is held back to frame 19, so that
  // a reader polling once a frame sees both. A release can also carry movement: frame 12 ends at
  // 120,180 with a delta of 10,-10.
  const auto frames = Play(
      "at 0.1 pointer down 100 200\n"
      "at 0.15 pointer move 110 190\n"
      "at 0.2 pointer up 120 180\n"
      "at 0.3 pointer down 50 60\n"
      "at 0.3 pointer up 50 60\n",  // a tap inside one frame
      24);
  ExpectFrames(frames, {
      {0, "---"},
      {5, "---"},
      {6, "D-H p100,200 0:Began@100,200+0,0"},
      {7, "--H p100,200 0:Stationary@100,200+0,0"},
      {9, "--H p110,190 0:Moved@110,190+10,-10"},
      {10, "--H p110,190 0:Stationary@110,190+0,0"},
      {12, "-U- p120,180 0:Ended@120,180+10,-10"},
      {13, "---"},
      {18, "D-H p50,60 0:Began@50,60+0,0"},
      {19, "-U- p50,60 0:Ended@50,60+0,0"},
      {20, "---"},
  });
}

TEST(ScriptSource, TwoTouchesKeepTheirOwnPhasesAndOnlyTheFirstIsThePointer) {
  // Touch 1 does not take over as pointer when touch 0 lifts on frame 6, so its own end on frame 9
  // gives no pointer edge. Pressed again on frame 12 with nothing else down, it becomes the
  // pointer.
  const auto frames = Play(
      "at 0 touch 0 down 100 100\n"
      "at 0 touch 1 down 600 100\n"
      "at 0.05 touch 1 move 600 150\n"
      "at 0.1 touch 0 up 100 100\n"
      "at 0.15 touch 1 up 600 150\n"
      "at 0.2 touch 1 down 300 300\n",
      14);
  ExpectFrames(frames, {
      {0, "D-H p100,100 0:Began@100,100+0,0 1:Began@600,100+0,0"},
      {1, "--H p100,100 0:Stationary@100,100+0,0 1:Stationary@600,100+0,0"},
      {3, "--H p100,100 0:Stationary@100,100+0,0 1:Moved@600,150+0,50"},
      {6, "-U- p100,100 0:Ended@100,100+0,0 1:Stationary@600,150+0,0"},
      {7, "--- 1:Stationary@600,150+0,0"},
      {9, "--- 1:Ended@600,150+0,0"},
      {10, "---"},
      {12, "D-H p300,300 1:Began@300,300+0,0"},
  });
}

TEST(ScriptSource, AccelIsHeldUntilTheNextAccelLine) {
  Engine engine;
  InstallInput(engine, Source("at 0.05 accel 0.1 0.2 -0.9\nat 0.1 accel 0 -1 0\n"));
  std::vector<Vec3> seen;
  for (int i = 0; i < 8; ++i) {
    engine.RunFrame(kFrame);
    seen.push_back(engine.Get<InputState>()->acceleration);
  }
  EXPECT_EQ(seen[0], Vec3(0, 0, -1));  // flat on its back until told otherwise
  EXPECT_EQ(seen[2], Vec3(0, 0, -1));
  for (int f = 3; f < 6; ++f) EXPECT_EQ(seen[f], Vec3(0.1f, 0.2f, -0.9f)) << f;
  for (int f = 6; f < 8; ++f) EXPECT_EQ(seen[f], Vec3(0, -1, 0)) << f;
}

struct ShakeCase {
  float strength;
  float fps;
  float within = 1.42f;  ///< the factor the strength read may be off: whole frames limit the rise times
};

// A held, tilted reading whose Y lies exactly half way between tenths, so the swing must round
// its base the way the detector does.
constexpr const char* kTilted = "at 0 accel 0.1 0.25 -0.9\n";

TEST(ScriptSource, ShakeIsOneSwingTheDetectorTakesAtAboutTheAskedStrength) {
  // Slow frames (a software renderer, a phone's browser) leave a swing one or two frames of rise:
  // it must still be taken, at the strength those frames allow.
  const ShakeCase cases[] = {{0.5f, 60}, {1, 60}, {2, 60}, {5, 60}, {1, 30}, {2, 144}, {2, 8, 2.01f}, {1, 6, 1.51f}};
  for (const ShakeCase& c : cases) {
    SCOPED_TRACE("strength " + std::to_string(c.strength) + " at " + std::to_string(c.fps) + " fps");
    std::ostringstream script;
    script << kTilted << "at 0.5 shake " << c.strength << "\n";
    Engine engine;
    InstallInput(engine, Source(script.str().c_str()));
    testing::ShakeReader detector;
    const float dt = 1.0f / c.fps;
    Vec3 last{};
    for (int i = 0; i < static_cast<int>(2.0f * c.fps); ++i) {
      engine.RunFrame(dt);
      last = engine.Get<InputState>()->acceleration;
      detector.Frame(last, dt);
    }
    ASSERT_EQ(detector.shakes.size(), 1u);
    // Whole frames limit the rise times available; at 60 fps the nearest lies within a factor 1.42.
    EXPECT_LE(std::fabs(std::log(detector.shakes[0] / c.strength)), std::log(c.within)) << detector.shakes[0];
    EXPECT_EQ(last, Vec3(0.1f, 0.25f, -0.9f));  // back to the held reading
  }
}

TEST(ScriptSource, ShakesInARowAreEachTaken) {
  Engine engine;
  // Two shakes share a time and the third falls due 0.05 s later, so they must be played one after
  // another and not merged.
  InstallInput(engine, Source("at 0.2 shake 2\nat 0.2 shake 0.5\nat 0.25 shake 8\n"));
  testing::ShakeReader detector;
  for (int i = 0; i < 120; ++i) {
    engine.RunFrame(kFrame);
    detector.Frame(engine.Get<InputState>()->acceleration, kFrame);
  }
  ASSERT_EQ(detector.shakes.size(), 3u);
  // Only the order is compared, since whole frames cannot hit each strength: 8 asks for a rise of
  // 0.0156 s, and one frame is 0.0167 s.
  EXPECT_GT(detector.shakes[0], detector.shakes[1]);  // strong, weak, strongest: in script order
  EXPECT_GT(detector.shakes[2], detector.shakes[0]);
}

// Records pause notifications with the frame they arrived on.
class PauseWatch : public Component {
  TV_COMPONENT(PauseWatch)
 public:
  std::vector<std::pair<long, bool>> calls;
  // Stores the engine's own frame count, which runs in step with the loop index in the test below.
  void OnApplicationPause(bool paused) override { calls.emplace_back(engine().time().frameCount, paused); }
};

TEST(ScriptSource, EventsReachTheEngineOnTheirFrame) {
  Engine engine;
  InstallInput(engine, Source(
      "at 0.05 click MoneyBet\n"
      "at 0.05 click Reset\n"
      "at 0.1 pause\n"
      "at 0.1 back\n"
      "at 0.2 resume\n"
      "at 0.25 screen 1280 720\n"));
  PauseWatch* watch = engine.CreateObject("watch")->AddComponent<PauseWatch>();
  engine.Awaken();
  // One reference serves the whole loop, which relies on each frame updating the same InputState
  // object.
  const InputState& s = *engine.Get<InputState>();
  for (long f = 0; f < 20; ++f) {
    engine.RunFrame(kFrame);
    // Both clicks arrive on frame 3 in script order and are gone on frame 4.
    const std::vector<std::string> clicks = f == 3 ? std::vector<std::string>{"MoneyBet", "Reset"} : std::vector<std::string>{};
    EXPECT_EQ(s.pendingClicks, clicks) << f;
    // Back shares its time with pause, so it must still be seen on the very frame that pauses the
    // engine.
    EXPECT_EQ(s.backReleased, f == 6) << f;
    EXPECT_EQ(engine.paused(), f >= 6 && f < 12) << f;
    EXPECT_EQ(engine.screen().width, f >= 15 ? 1280 : 800) << f;
    EXPECT_EQ(engine.screen().height, f >= 15 ? 720 : 480) << f;
  }
  // One call per change, not one per paused frame. The resume on frame 12 also shows that frames
  // go on being counted during the pause.
  EXPECT_EQ(watch->calls, (std::vector<std::pair<long, bool>>{{6, true}, {12, false}}));
}

}  // namespace
}  // namespace tv
