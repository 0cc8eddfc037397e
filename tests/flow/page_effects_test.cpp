/*
 * Checks two page transitions: a fade whose alpha moves with physics steps, and an animator-driven
 * overlay that loads a scene or quits after a delay. The fade tests start the effect through
 * Modules or directly, run frames of one physics step each and read the component's public fields.
 * The overlay tests build a small state machine on one object, call its page methods and count
 * frames of 1/60 s until the result shows. Each case has a fresh engine, so running effects, the
 * active scene and the quit flag do not carry over.
 */
#include <gtest/gtest.h>

#include "flow/change_effect.h"
#include "flow/change_page_effect.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "flow/modules.h"
#include "support/process_globals_scope.h"

namespace tv {
namespace {

constexpr float kStep = 0.02f;

// Runs physics steps one frame each (frames of exactly one step).
void Steps(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.RunFrame(kStep);
}

struct FadeFixture : ::testing::Test {
  Engine engine;
  // Declared after engine so that it is destroyed first, while the engine it points to still
  // exists.
  tv::testing::ProcessGlobalsScope globals{&engine, nullptr};
  GameObject* obj = nullptr;
  void SetUp() override {
    obj = engine.CreateObject("fade");
    engine.RunFrame(0);
  }
  // Looks the component up on each call, because the Modules calls add it during the test; null
  // until then.
  ChangePageEffect* fade() { return obj->GetComponent<ChangePageEffect>(); }
};

TEST_F(FadeFixture, SharedCoverTakesTwentyTwoStepsThroughTenthsThenClamps) {
  Modules::EffectClosePage(&obj->transform());
  ASSERT_NE(fade(), nullptr);
  EXPECT_FALSE(Modules::EffectPageIsDone(&obj->transform()));
  EXPECT_FLOAT_EQ(fade()->runColor, 0);  // a cover draws alpha 0 first
  std::vector<float> alphas;
  int steps = 0;
  // The cap of 100 turns a fade that never finishes into a failed count below instead of a hang.
  while (!fade()->IsDone() && steps < 100) {
    const float before = fade()->runColor;
    Steps(engine, 1);
    ++steps;
    // Steps on which the alpha holds still count towards the 22 but add no entry here.
    if (fade()->runColor != before) alphas.push_back(fade()->runColor);
  }
  EXPECT_EQ(steps, 22);
  // Has to stop the test on failure, as the lines below index the first entries and call back().
  ASSERT_GE(alphas.size(), 3u);
  EXPECT_NEAR(alphas[0], 0.1f, 1e-6f);
  EXPECT_NEAR(alphas[1], 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(alphas.back(), 1.0f);  // clamped on the last colour step
  EXPECT_TRUE(Modules::EffectPageIsDone(&obj->transform()));
  EXPECT_FLOAT_EQ(fade()->textureColor->GetPixel(0, 0).a, 1.0f);
}

TEST_F(FadeFixture, RevealStartsOpaqueAndEndsClampedAtZero) {
  Modules::EffectOpenPage(&obj->transform());
  EXPECT_FLOAT_EQ(fade()->runColor, 1);
  Steps(engine, 22);
  EXPECT_TRUE(fade()->IsDone());
  EXPECT_FLOAT_EQ(fade()->runColor, 0);
}

TEST_F(FadeFixture, SpeedZeroStepsEveryPhysicsStepAndASecondStartChangesNothing) {
  auto* f = obj->AddComponent<ChangePageEffect>();
  engine.Awaken();
  f->StartEffect(Rect{0, 0, 400, 240}, true, Color(1, 0, 0, 0.5f), 0, 5, 3);
  const Rect where = f->location;
  // Every argument differs from the first call, so a restart would show in the fields checked
  // below.
  f->StartEffect(Rect{10, 10, 20, 20}, false, Color(0, 1, 0, 1), 7, 1, 0);  // ignored while running
  EXPECT_EQ(f->location, where);
  EXPECT_EQ(f->colorChange, Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(f->runOpen);
  Steps(engine, 1);  // starts before its first frame, then one step
  Steps(engine, 1);
  EXPECT_NEAR(f->runColor, 0.2f, 1e-6f);  // 0.1 per step, every step
}

TEST_F(FadeFixture, EmptyObjectIsDone) { EXPECT_TRUE(Modules::EffectPageIsDone(&obj->transform())); }

// The overlay with a small state machine: "OpenPage" rests in "ChangePageBlurOpenIdle".
struct Overlay {
  ChangeEffect* effect = nullptr;
  Image* image = nullptr;
};

// Runs one frame after waking the components, so tests act on a started overlay. The returned
// pointers refer to components of an object in the given engine and must not be used after it is
// gone.
Overlay MakeOverlay(Engine& engine) {
  InstallAnimation(engine);
  engine.RegisterScene("Next", [](Engine& e) { e.CreateObject("next"); });
  GameObject* o = engine.CreateObject("overlay");
  Overlay out;
  out.image = o->AddComponent<Image>();
  auto* animator = o->AddComponent<Animator>();
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState(AnimatorState{"ChangePageCloseIdle"});
  ctrl->AddState(AnimatorState{"ChangePageBlurOpenIdle"});
  // The trigger names here must match the parameters added below.
  ctrl->AddAnyStateTransition("OpenPage", "ChangePageBlurOpenIdle");
  ctrl->AddAnyStateTransition("ClosePage", "ChangePageCloseIdle");
  ctrl->AddParameter("OpenPage", AnimatorParameter::Type::Trigger);
  ctrl->AddParameter("ClosePage", AnimatorParameter::Type::Trigger);
  animator->controller = ctrl;
  out.effect = o->AddComponent<ChangeEffect>();
  out.effect->EffectAni = animator;
  engine.Awaken();
  engine.RunFrame(1.0f / 60);
  return out;
}

struct OverlayFixture : ::testing::Test {
  Engine engine;
  ChangeEffect* overlay = nullptr;
  Image* image = nullptr;
  void SetUp() override {
    Overlay o = MakeOverlay(engine);
    overlay = o.effect;
    image = o.image;
  }
};

TEST(Overlay, ChangePageLoadsAQuarterSecondLaterWithOrWithoutTheFade) {
  for (bool fade : {true, false}) {
    // A new engine per turn: after the first turn the active scene is already Next, which would
    // fail the early check.
    Engine engine;
    ChangeEffect* overlay = MakeOverlay(engine).effect;
    overlay->ChangePage("Next", false, fade);
    for (int i = 0; i < 14; ++i) engine.RunFrame(1.0f / 60);  // 0.233 s
    EXPECT_NE(engine.activeScene(), "Next") << fade;
    // Frame 15 lands on 0.25 s, where rounding could fall either way; frame 16, at 0.267 s, is
    // clearly past it.
    engine.RunFrame(1.0f / 60);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(engine.activeScene(), "Next") << fade;
  }
}

TEST_F(OverlayFixture, EmptyNameQuits) {
  overlay->ChangePage("", false, true);
  EXPECT_FALSE(engine.quitRequested());
  for (int i = 0; i < 16; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(OverlayFixture, IsDoneFollowsTheImageThenTheRestingState) {
  overlay->OpenPage();
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(overlay->IsDone());  // resting in the open state
  overlay->ClosePage(false);
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(overlay->IsDone());
  // No frame runs before the check, so IsDone has to see the disabled image at once.
  image->SetEnabled(false);
  EXPECT_TRUE(overlay->IsDone());  // disabled image: done whatever the state
}

}  // namespace
}  // namespace tv
