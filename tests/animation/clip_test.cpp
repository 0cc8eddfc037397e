/*
 * Samples animation curves, clips, the Animation component and preset clips, and checks them by
 * reading values and transforms back. Curve and clip tests pass a time straight to Evaluate or
 * SampleAnimation. Player tests add an Animation component, call Awaken and then step the engine
 * by fixed frames, so clip time follows from frame count and speed. Slide makes x ten times the
 * clip time, which lets those tests read a position as a clock. Property setters and the log sink
 * are set through static calls outside any Scene, so the tests that install them also take them
 * out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/animation_properties.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/clip_presets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {
namespace {

// Frame counts below become seconds when divided by 60: 75 frames are 1.25 s.
constexpr float kFrame = 1.0f / 60.0f;

TEST(AnimationCurve, EasesBetweenSortedKeys) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Keys run from 0 at time 0 to 10 at time 1. Smooth at 0.25 gives 0.0625 * (3 - 0.5) = 0.15625
  // of the way, hence 1.5625; EaseIn at 0.5 gives 0.25 and EaseOut 0.75. Step holds the first
  // key's value until the next key, and times outside the keys clamp to the end values.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 2.5f}, {Ease::Smooth, 0.5f, 5.0f},  {Ease::Smooth, 0.25f, 1.5625f},
      {Ease::EaseIn, 0.5f, 2.5f},  {Ease::EaseOut, 0.5f, 7.5f}, {Ease::Step, 0.99f, 0.0f},
      {Ease::Linear, -1, 0},       {Ease::Linear, 5, 10},
  };
  for (const Case& c : cases) {
    // Keys given out of order, and one with a NaN time that must be dropped.
    AnimationCurve curve({{1, 10}, {std::nanf(""), 99}, {0, 0, c.ease}});
    // The ease sits on the key at time 0, which is given last, so it must stay with its key
    // through the sorting and shape the stretch that starts there.
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " t " << c.t;
  }
  // A curve without keys has nothing to interpolate and answers 0.
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

// Animation is installed before the first object is made. The engine creates the objects and
// nothing here deletes them, so the raw pointers are for use only while the Scene lives.
struct Scene {
  Engine engine;
  GameObject* root;
  Scene() {
    InstallAnimation(engine);
    root = engine.CreateObject("Bowl");
  }
  // The parent is dereferenced, so it must not be null; a path such as "Lid/Knob" comes from
  // nesting these calls.
  GameObject* Child(const std::string& name, GameObject* parent) {
    return engine.CreateObject(name, &parent->transform());
  }
};

TEST(AnimationClip, TracksMoveTheObjectsTheirPathsName) {
  Scene s;
  GameObject* lid = s.Child("Lid", s.root);
  GameObject* knob = s.Child("Knob", lid);
  GameObject* glow = s.Child("Glow", s.root);
  s.root->transform().SetLocalEulerAngles(Vec3(10, 20, 0));

  AnimationClip clip("mixed");
  clip.AddVec3("Lid/Knob", "localPosition", {{0, Vec3(0)}, {1, Vec3(2, 4, 6)}});
  // An empty path names the object handed to SampleAnimation itself. Only z has a track, so x and
  // y must survive the write.
  clip.Add("", "localEulerAngles.z", AnimationCurve::Line(1, 0, 30));
  // Step keeps the value at 1 until the key at 0.5 sets 0: the object is active at 0.1 and
  // inactive from 0.5 on.
  clip.Add("Glow", "active", AnimationCurve({{0, 1, Ease::Step}, {0.5f, 0}}));
  // No object has this path; sampling must pass over the track and still apply the others.
  clip.Add("Missing/Path", "localScale.x", AnimationCurve::Line(1, 0, 5));
  // No length was given, so it comes from the tracks: 1 s from the longest, although Glow's last
  // key is at 0.5.
  EXPECT_FLOAT_EQ(clip.length, 1);

  clip.SampleAnimation(s.root, 0.5f);
  EXPECT_NEAR(knob->transform().localPosition().y, 2, 1e-5f);
  EXPECT_EQ(lid->transform().localPosition(), Vec3(0)) << "only the named descendant moves";
  const Vec3 e = s.root->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3f) << "axes without a track keep their value";
  EXPECT_NEAR(e.y, 20, 1e-3f);
  EXPECT_NEAR(e.z, 15, 1e-3f);
  EXPECT_FALSE(glow->activeSelf());
  // Going back in time must switch the object on again, so an inactive object still has to be
  // found by its path.
  clip.SampleAnimation(s.root, 0.1f);
  EXPECT_TRUE(glow->activeSelf());
}

TEST(AnimationClip, RegisteredPropertiesReceiveValuesAndUnknownOnesAreSkipped) {
  std::vector<std::pair<std::string, float>> got;
  // The setter writes to a local vector by reference, so it must be unregistered before the test
  // returns.
  AnimationProperties::Register("Test.color.a", [&](GameObject* o, float v) { got.emplace_back(o->name(), v); });
  int warnings = 0;
  Log::SetSink([&](LogLevel l, std::string_view) { warnings += l == LogLevel::Warning; });
  Scene s;
  s.Child("Panel", s.root);
  AnimationClip clip("fade");
  clip.Add("Panel", "Test.color.a", AnimationCurve::Line(1, 1, 0));
  clip.Add("", "Nobody.registered", AnimationCurve::Line(1, 1, 0));
  clip.SampleAnimation(s.root, 0.25f);
  clip.SampleAnimation(s.root, 0.75f);
  // Sink and setter are removed before the first ASSERT, because a failing ASSERT returns at once
  // and would leave both pointing at dead locals.
  Log::SetSink(nullptr);
  AnimationProperties::Unregister("Test.color.a");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, "Panel");
  EXPECT_NEAR(got[0].second, 0.75f, 1e-5f);
  EXPECT_NEAR(got[1].second, 0.25f, 1e-5f);
  EXPECT_EQ(warnings, 1) << "one warning per unknown property, not one per frame";
}

TEST(AnimationClip, ABindingKeptFrameToFrameFollowsTheTreeAndTheRegisteredProperties) {
  // A player samples its clip every frame through one binding: whatever changed in between, the
  // sample must move what the paths name now, as a fresh lookup would.
  struct Change {
    const char* what;
    // Runs between the two samples and points lid at whatever object the path "Lid" names
    // afterwards. Leaving lid alone tells the loop below that the setter is to be replaced
    // instead.
    std::function<void(Scene&, GameObject*& lid)> apply;
  };
  const Change changes[] = {
      {"the lid is renamed away and another takes its name",
       [](Scene& s, GameObject*& lid) {
         lid->SetName("OldLid");
         lid = s.Child("Lid", s.root);
       }},
      {"the lid moves under another parent and a new one appears",
       [](Scene& s, GameObject*& lid) {
         GameObject* shelf = s.Child("Shelf", s.root);
         lid->transform().SetParent(&shelf->transform());
         lid = s.Child("Lid", s.root);
       }},
      {"the lid is destroyed and made anew",
       [](Scene& s, GameObject*& lid) {
         s.engine.Destroy(lid);
         s.engine.RunFrame(kFrame);  // gone at the end of the frame
         lid = s.Child("Lid", s.root);
       }},
      {"the lid's setter is replaced", [](Scene&, GameObject*&) {}},
  };
  for (const Change& c : changes) {
    std::vector<std::string> got;
    AnimationProperties::Register("Test.glow", [&](GameObject* o, float) { got.push_back("first:" + o->name()); });
    Scene s;
    GameObject* lid = s.Child("Lid", s.root);
    AnimationClip clip("lift");
    clip.Add("Lid", "localPosition.y", AnimationCurve::Line(1, 0, 4));
    clip.Add("Lid", "Test.glow", AnimationCurve::Line(1, 0, 1));
    ClipBinding binding;
    // Both samples share this binding, so whatever it keeps from here must not send the second
    // sample to an outdated object or setter. The track climbs 4 in 1 s: y is 1 at 0.25 and 3 at
    // 0.75.
    clip.SampleAnimation(s.root, 0.25f, &binding);
    ASSERT_NEAR(lid->transform().localPosition().y, 1, 1e-5f) << c.what;
    GameObject* before = lid;
    c.apply(s, lid);
    // Only the last case leaves lid unchanged. Registering the same name again replaces the
    // setter, so the second entry must read "second:Lid".
    if (lid == before) AnimationProperties::Register("Test.glow", [&](GameObject* o, float) { got.push_back("second:" + o->name()); });
    clip.SampleAnimation(s.root, 0.75f, &binding);
    EXPECT_NEAR(lid->transform().localPosition().y, 3, 1e-5f) << c.what;
    // A destroyed lid must not be followed through its old pointer, so that case skips the check
    // that the old object stayed at 1.
    if (lid != before && std::string(c.what).find("destroyed") == std::string::npos) {
      EXPECT_NEAR(before->transform().localPosition().y, 1, 1e-5f) << c.what << ": the old lid moved";
    }
    // One setter call per sample: an extra entry would mean the old target was written as well.
    ASSERT_EQ(got.size(), 2u) << c.what;
    EXPECT_EQ(got[1], (lid == before ? "second:" : "first:") + lid->name()) << c.what;
    AnimationProperties::Unregister("Test.glow");
  }
}

// x goes 0 -> 10 over 1 s.
std::shared_ptr<AnimationClip> Slide(const std::string& name, WrapMode mode = WrapMode::Default) {
  // Length 0 leaves the length to the track added next, which makes it 1 s.
  auto clip = std::make_shared<AnimationClip>(name, 0, mode);
  clip->Add("", "localPosition.x", AnimationCurve::Line(1, 0, 10));
  return clip;
}

TEST(AnimationPlayer, WrapModesDecideWhatHappensPastTheEnd) {
  struct Case {
    WrapMode mode;
    float speed;
    int frames;
    float x;
    bool playing;
  };
  const Case cases[] = {
      {WrapMode::Once, 1, 90, 10, false},        // holds the end pose, stops
      {WrapMode::Loop, 1, 75, 2.5f, true},       // 1.25 s: a quarter into the second pass
      {WrapMode::PingPong, 1, 75, 7.5f, true},   // 1.25 s: on the way back
      {WrapMode::ClampForever, 1, 180, 10, true},
      {WrapMode::Loop, 2, 45, 5, true},          // 0.75 s at double speed: 1.5 s of clip
      {WrapMode::Default, 1, 90, 10, false},     // a clip's default is Once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Scene s;
    auto* player = s.root->AddComponent<Animation>();
    player->AddClip(Slide("slide"));
    // Set before Awaken, so that the clip starts at the Play below, with mode and speed already in
    // place.
    player->playAutomatically = false;
    s.engine.Awaken();
    player->GetState("slide")->wrapMode = c.mode;
    player->GetState("slide")->speed = c.speed;
    ASSERT_TRUE(player->Play("slide"));
    for (int i = 0; i < c.frames; ++i) s.engine.RunFrame(kFrame);
    EXPECT_NEAR(s.root->transform().localPosition().x, c.x, 1e-3f);
    // Once and ClampForever both hold x at 10; only the playing flag tells them apart.
    EXPECT_EQ(player->IsPlaying("slide"), c.playing);
  }
}

TEST(AnimationPlayer, PlaySwitchesClipsAndRestartsOnlyStoppedOnes) {
  Scene s;
  auto* hand = s.root->AddComponent<Animation>();
  // The clip field holds the default that starts by itself; clips given to AddClip wait to be
  // played by name.
  hand->clip = Slide("HandIdle", WrapMode::Loop);
  hand->AddClip(Slide("HandChangeBet"));
  auto wave = Slide("HandVay", WrapMode::Loop);
  hand->AddClip(wave);
  s.engine.Awaken();
  s.engine.RunFrame(kFrame);
  EXPECT_TRUE(hand->IsPlaying("HandIdle")) << "the default clip plays by itself";

  EXPECT_TRUE(hand->Play("HandVay"));
  EXPECT_FALSE(hand->IsPlaying("HandIdle"));
  for (int i = 0; i < 30; ++i) s.engine.RunFrame(kFrame);
  EXPECT_TRUE(hand->Play("HandVay"));
  // The 30 frames since the first Play make 0.5 s; a rewind would show 0.
  EXPECT_NEAR(hand->GetState("HandVay")->time, 0.5f, 1e-4f) << "playing again does not rewind";

  EXPECT_TRUE(hand->Play("HandChangeBet"));
  // 70 frames outlast the 1 s clip, so it has stopped by itself, yet it remains the current clip.
  for (int i = 0; i < 70; ++i) s.engine.RunFrame(kFrame);
  EXPECT_FALSE(hand->isPlaying());
  EXPECT_EQ(hand->currentClip(), "HandChangeBet");
  EXPECT_TRUE(hand->Play("HandChangeBet"));
  // One frame from the start puts x at about 0.17, while a clip left at its end would still show
  // 10.
  s.engine.RunFrame(kFrame);
  EXPECT_LT(s.root->transform().localPosition().x, 1) << "a finished clip starts over";

  // An unknown name is refused without stopping the clip that is playing.
  EXPECT_FALSE(hand->Play("NoSuchClip"));
  EXPECT_TRUE(hand->IsPlaying("HandChangeBet"));
}

TEST(ClipPresets, PopOpensPastFullSizeAndShakeReturnsToRest) {
  Scene s;
  auto pop = MakePopOpenClip("MessageOpen", 0.3f, 0.1f);
  float peak = 0;
  for (float t = 0; t <= 0.3f; t += 0.01f) {
    pop->SampleAnimation(s.root, t);
    peak = std::max(peak, s.root->transform().localScale().x);
  }
  EXPECT_GT(peak, 1.05f);
  // Sampled at exactly 0.3, since the loop's summed float steps may miss the end.
  pop->SampleAnimation(s.root, 0.3f);
  EXPECT_FLOAT_EQ(s.root->transform().localScale().x, 1);
  pop->SampleAnimation(s.root, 0);
  EXPECT_FLOAT_EQ(s.root->transform().localScale().x, 0);

  const Vec3 rest(0, 1, 0);
  auto shake = MakeShakeClip("PlateBowlShock", 1.0f, 4, Vec3(0.2f, 0, 0), Vec3(0, 0, 8), rest);
  float moved = 0;
  for (float t = 0; t < 1.0f; t += 0.02f) {
    shake->SampleAnimation(s.root, t);
    moved = std::max(moved, std::abs(s.root->transform().localPosition().x));
  }
  EXPECT_GT(moved, 0.1f);
  shake->SampleAnimation(s.root, 1.0f);
  // Measured from the rest position (0, 1, 0), not from the origin: the shake has to swing around
  // the position it was given.
  EXPECT_NEAR(glm::length(s.root->transform().localPosition() - rest), 0, 1e-5f);
  const Vec3 e = s.root->transform().localEulerAngles();
  // An angle just below zero reads back near 360, so the distance is taken both ways round:
  // 359.9995 counts as 0.0005.
  EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 1e-3f);
}

// With the idle rest on (a window's loop turns it on; headless runs never do), a decoration clip
// eases to a stop once nobody has touched the game for a while and goes on from where it stopped
// at the next touch; a clip that is not a decoration plays on at its speed.
TEST(AnimationPlayer, IdleDecorationsComeToRestAndMoveAgainAtATouch) {
  for (const bool rest : {false, true}) {
    SCOPED_TRACE(rest ? "idle rest on" : "idle rest off");
    Scene s;
    auto bob = Slide("HandIdle", WrapMode::PingPong);
    bob->restsWhenIdle = true;
    s.root->AddComponent<Animation>()->clip = bob;
    GameObject* other = s.engine.CreateObject("Wave");
    other->AddComponent<Animation>()->clip = Slide("HandVay", WrapMode::PingPong);
    // Decorations begin to ease 2 s after the last touch and take 1 s over it, so at 2.5 s the
    // motion is at half and from 3 s at zero.
    if (rest) s.engine.SetIdleRest(2.0f, 1.0f);
    s.engine.Awaken();
    auto x = [&] { return s.root->transform().localPosition().x; };
    // Adding 0.5 before the cast rounds to the nearest frame, so that 2.5 s is 150 frames and
    // never 149.
    auto seconds = [&](float t) {
      for (int i = 0; i < static_cast<int>(t * 60 + 0.5f); ++i) s.engine.RunFrame(kFrame);
    };
    seconds(2.5f);  // half way through the ease
    EXPECT_NEAR(s.engine.time().idleMotion, rest ? 0.5f : 1.0f, 0.02f);
    seconds(1.0f);
    EXPECT_EQ(s.engine.time().idleMotion, rest ? 0.0f : 1.0f);
    const float stopped = x(), wave = other->transform().localPosition().x;
    seconds(0.5f);
    // Without the rest the clip goes from 3.5 s to 4 s here, x from about 5 to about 0, so
    // PingPong cannot bring it back to the same place by chance.
    EXPECT_EQ(x() == stopped, rest) << "a decoration at rest stays where it stopped";
    EXPECT_NE(other->transform().localPosition().x, wave) << "the other clip plays on";
    const float before = x();
    s.engine.NoteInput();
    s.engine.RunFrame(kFrame);
    EXPECT_EQ(s.engine.time().idleMotion, 1.0f);
    // One frame moves x by at most 10/60. Had the clip's time run on during the rest, x would jump
    // further.
    EXPECT_NEAR(x(), before, 10 * kFrame + 1e-3f) << "it goes on from where it was";
    EXPECT_NE(x(), before);
  }
}

// A second after the last touch a decoration slows to a few steps a second, and fewer from the
// third: between its steps it stays put (nothing to draw), and each step lands where it would be
// had it moved every frame.
TEST(AnimationPlayer, SlowedDecorationsStepAFewTimesASecondAndKeepTheirTime) {
  // The second scene never gets an idle rest and moves every frame; it is the reference for where
  // each step should land.
  Scene slowed, every;
  for (Scene* s : {&slowed, &every}) {
    auto bob = Slide("HandIdle", WrapMode::Loop);
    bob->restsWhenIdle = true;
    s->root->AddComponent<Animation>()->clip = bob;
    s->engine.Awaken();
  }
  slowed.engine.SetIdleRest(100.0f);  // slowed, but far from resting
  auto x = [](Scene& s) { return s.root->transform().localPosition().x; };
  int moves = 0, stepsMatched = 0;
  float last = x(slowed);
  for (int i = 0; i < 234; ++i) {  // 3.9 s: short of the clip's wrap at 4 s
    slowed.engine.RunFrame(kFrame);
    every.engine.RunFrame(kFrame);
    const bool step = slowed.engine.time().idleStep;
    if (i < 55) {
      EXPECT_TRUE(step) << "the first second after a touch moves every frame, frame " << i;
    }
    // The first 60 frames only keep last up to date; steps are counted from one second after the
    // start.
    if (i < 60) {
      last = x(slowed);
      continue;
    }
    EXPECT_EQ(x(slowed) != last, step) << "it moves only in its steps, frame " << i;
    moves += x(slowed) != last;
    if (step) {
      EXPECT_NEAR(x(slowed), x(every), 1e-4f) << "a step catches up the time since the last, frame " << i;
      // Right after a step a whole interval lies ahead, one over the rate that holds at this idle
      // time.
      EXPECT_NEAR(slowed.engine.SecondsToNextIdleStep(),
                  1 / Engine::IdleStepsPerSecond(slowed.engine.secondsSinceInput()), 1e-3);
      ++stepsMatched;
    }
    last = x(slowed);
  }
  // 1 to 3 s after the touch at the slow rate, then 3 to 3.9 s at the slower one.
  EXPECT_NEAR(moves, 2 * Engine::kIdleSlowSteps + (3.9f - Engine::kIdleSlowerAfter) * Engine::kIdleSlowerSteps, 1)
      << "steps from a second after the touch on";
  // Each counted move was also checked against the reference scene.
  EXPECT_EQ(stepsMatched, moves);
  slowed.engine.NoteInput();
  slowed.engine.RunFrame(kFrame);
  EXPECT_TRUE(slowed.engine.time().idleStep) << "a touch moves it every frame again";
  // With motion on every frame again there is no slow step to wait for, which shows as a huge
  // number.
  EXPECT_GT(slowed.engine.SecondsToNextIdleStep(), 1e29);
}

}  // namespace
}  // namespace tv
