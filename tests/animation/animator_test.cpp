/*
 * Runs animators on one small object and checks which state they are in, which pose they leave and
 * which triggers still wait. The tests build a controller of named states and transitions, put it
 * on a box in a fresh engine, then set triggers and step time by whole frames or by one direct
 * Advance. A trigger stays set until a transition takes it or it is reset, and a timed state moves
 * to its next one when its length has run. A controller holds no running state, so several
 * animators can share one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {
namespace {

// With a fixed step the tests count time in frames: 15 frames are 0.25 s and 30 are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<AnimationClip> ScaleClip(const std::string& name, float from, float to, float seconds) {
  auto clip = std::make_shared<AnimationClip>(name);
  // The empty path means the object that carries the animator. With seconds at 0 both keys fall on
  // time 0, which makes a still pose instead of a movement.
  clip->AddVec3("", "localScale", {{0, Vec3(from)}, {seconds, Vec3(to)}});
  return clip;
}

// A pop-up box as the menus use it: hidden, opening for 0.5 s, shown, closing for 0.5 s, hidden.
std::shared_ptr<AnimatorController> BoxController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Box";
  // The first state added is the one an animator starts in, so the box begins hidden at scale 0.
  c->AddState({.name = "MessageBoxWait", .clip = ScaleClip("hidden", 0, 0, 0)});
  c->AddState({.name = "MessageBoxOpen", .clip = ScaleClip("open", 0, 1, 0.5f), .next = "MessageBoxShow"});
  // With neither clip nor next state, the box rests here and keeps the scale of 1 that the opening
  // left, until MessageClose arrives.
  c->AddState({.name = "MessageBoxShow"});
  c->AddState({.name = "MessageBoxClose", .clip = ScaleClip("close", 1, 0, 0.5f), .next = "MessageBoxWait"});
  c->AddTransition("MessageBoxWait", "MessageOpen", "MessageBoxOpen");
  c->AddTransition("MessageBoxShow", "MessageClose", "MessageBoxClose");
  return c;
}

struct Rig {
  Engine engine;
  GameObject* box = nullptr;
  Animator* animator = nullptr;
  explicit Rig(std::shared_ptr<const AnimatorController> controller) {
    InstallAnimation(engine);
    box = engine.CreateObject("Box");
    animator = box->AddComponent<Animator>(std::move(controller));
    // Waking comes after the animator has been added, so the default state's pose is already on
    // the box before a frame has run.
    engine.Awaken();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  float scale() const { return box->transform().localScale().x; }
};

TEST(Animator, TriggerOpensBoxWhichRestsWhenItsTimedStateEnds) {
  Rig rig(BoxController());
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxWait");
  EXPECT_FLOAT_EQ(rig.scale(), 0) << "the default state's pose applies as soon as the box wakes";

  rig.animator->SetTrigger("MessageOpen");
  rig.Frames(15);  // 0.25 s into the 0.5 s opening
  EXPECT_TRUE(rig.animator->IsInState("MessageBoxOpen"));
  EXPECT_NEAR(rig.scale(), 0.5f, 1e-4f) << "the scale really moves half-way";
  EXPECT_NEAR(rig.animator->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_FALSE(rig.animator->IsTriggerSet("MessageOpen")) << "the transition consumed its trigger";

  // 15 + 16 = 31 frames are about 0.517 s, one frame past the 0.5 s opening, so rounding in the
  // summed steps cannot leave the box just short of its end.
  rig.Frames(16);
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxShow");
  EXPECT_FLOAT_EQ(rig.scale(), 1);
}

TEST(Animator, LongFramePassingAStateEndStillWritesItsLastPose) {
  Rig rig(BoxController());
  rig.animator->Play("MessageBoxShow");
  // MessageBoxShow has no clip to set a pose, so the test sets the scale to 1 itself. Without this
  // the hidden pose's 0 would still be there and the last check would prove nothing.
  rig.box->transform().SetLocalScale(Vec3(1));
  rig.animator->SetTrigger("MessageClose");
  // The 3 s cover the 0.5 s close and the move to its next state in a single call, with no frame
  // in between to write the end pose.
  rig.animator->Advance(3.0f);  // one frame far longer than the closing clip
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxWait");
  EXPECT_FLOAT_EQ(rig.scale(), 0);
}

TEST(Animator, TriggerWaitsUntilAStateCanConsumeIt) {
  Rig rig(BoxController());
  // Closing a box that is still hidden: nothing can consume it yet.
  rig.animator->SetTrigger("MessageClose");
  // 0.5 s passes with the trigger set. The only transition that takes MessageClose leaves
  // MessageBoxShow, so in MessageBoxWait it has no effect and is not used up.
  rig.Frames(30);
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxWait");
  EXPECT_TRUE(rig.animator->IsTriggerSet("MessageClose"));

  // Once opened, the box reaches "MessageBoxShow" and the waiting close fires there at once.
  rig.animator->SetTrigger("MessageOpen");
  // The 31 frames finish the 0.5 s opening. MessageBoxShow is entered and left again within the
  // same frame, which is why it is not seen here.
  rig.Frames(31);
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxClose");
  EXPECT_FALSE(rig.animator->IsTriggerSet("MessageClose"));
  rig.Frames(31);
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxWait");
  EXPECT_FLOAT_EQ(rig.scale(), 0);

  // A trigger that nothing has taken can be withdrawn, so it does not fire later in a state that
  // would accept it.
  rig.animator->SetTrigger("MessageClose");
  rig.animator->ResetTrigger("MessageClose");
  EXPECT_FALSE(rig.animator->IsTriggerSet("MessageClose"));
}

// The page overlay: "ClosePage" closes from whatever state the overlay is in.
TEST(Animator, AnyStateTransitionFiresFromEveryStateButNotIntoItself) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState({.name = "ChangePageBlurOpenIdle"});
  // These states have no clips, so length alone sets how long they last: after 1 s the state moves
  // on to its next one.
  c->AddState({.name = "ChangePageOpen", .next = "ChangePageBlurOpenIdle", .length = 1});
  c->AddState({.name = "ChangePageClose", .next = "ChangePageClosedIdle", .length = 1});
  c->AddState({.name = "ChangePageClosedIdle"});
  c->AddState({.name = "Blur", .length = 5});
  c->AddAnyStateTransition("ClosePage", "ChangePageClose");
  c->AddAnyStateTransition("OpenPage", "ChangePageOpen");
  c->AddTransition("ChangePageBlurOpenIdle", "BlurOpen", "Blur");

  // ChangePageClose is left out of the list because a transition into the running state does not
  // fire; it gets its own check below.
  for (const char* from : {"ChangePageBlurOpenIdle", "ChangePageOpen", "ChangePageClosedIdle", "Blur"}) {
    SCOPED_TRACE(from);
    Rig rig(c);
    rig.animator->Play(from);
    rig.animator->SetTrigger("ClosePage");
    rig.Frames(1);
    EXPECT_EQ(rig.animator->GetCurrentStateName(), "ChangePageClose");
    // One frame has already run since the trigger, so this makes 61, just past the 1 s length of
    // the close.
    rig.Frames(60);
    EXPECT_EQ(rig.animator->GetCurrentStateName(), "ChangePageClosedIdle");
  }

  Rig rig(c);
  // Starts half-way through the 1 s close. Another 0.1 s gives 0.6, whereas a restart would show
  // about 0.1.
  rig.animator->Play("ChangePageClose", 0.5f);
  rig.animator->SetTrigger("ClosePage");
  rig.animator->Advance(0.1f);
  EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().time, 0.6f, 1e-5f) << "no restart of the running close";
  EXPECT_TRUE(rig.animator->IsTriggerSet("ClosePage"));

  // The unused ClosePage is still set and would fire as soon as the overlay was in another state,
  // so it is cleared before the opening is tested.
  rig.animator->ResetTrigger("ClosePage");
  rig.animator->SetTrigger("OpenPage");
  rig.animator->Advance(1.5f);
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "ChangePageBlurOpenIdle");
}

TEST(Animator, ConditionsOnParametersGateTransitions) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState({.name = "Idle"});
  c->AddState({.name = "Fast"});
  c->AddParameter("speed", AnimatorParameter::Type::Float);
  c->transitions.push_back({.from = "Idle", .to = "Fast", .conditions = {{"speed", AnimatorCondition::Mode::Greater, 2}}});
  Rig rig(c);
  // Greater is strict: a speed of exactly 2 does not pass the limit of 2, while 2.5 does.
  rig.animator->SetFloat("speed", 2);
  rig.Frames(2);
  EXPECT_TRUE(rig.animator->IsInState("Idle"));
  rig.animator->SetFloat("speed", 2.5f);
  rig.Frames(1);
  EXPECT_TRUE(rig.animator->IsInState("Fast"));
}

TEST(Animator, ReactivatedObjectStartsOverInItsDefaultStateUnlessAskedToKeepIt) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    Rig rig(BoxController());
    rig.animator->keepAnimatorStateOnDisable = keep;
    rig.animator->Play("MessageBoxShow");
    // Switching off and on is what starts the animator over. With the keep flag set, it comes back
    // in the state it was in.
    rig.box->SetActive(false);
    rig.box->SetActive(true);
    EXPECT_EQ(rig.animator->GetCurrentStateName(), keep ? "MessageBoxShow" : "MessageBoxWait");
  }
}

TEST(Animator, InactiveObjectDoesNotAdvance) {
  Rig rig(BoxController());
  rig.animator->SetTrigger("MessageOpen");
  rig.box->SetActive(false);
  // 60 frames would be enough to open the box completely, so finding it still waiting shows that
  // no time passed for it.
  rig.Frames(60);
  rig.box->SetActive(true);
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxWait");
  EXPECT_TRUE(rig.animator->IsTriggerSet("MessageOpen")) << "the trigger still waits";
  rig.Frames(1);
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxOpen");
}

TEST(Animator, BadNamesAndBrokenControllersAreLoggedNotFatal) {
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  auto c = std::make_shared<AnimatorController>();
  c->name = "Broken";
  // Both targets are missing: A names a next state that does not exist, and its Go transition
  // leads to another. The animator has to warn about each and stay in A.
  c->AddState({.name = "A", .next = "Nowhere"});
  c->AddTransition("A", "Go", "Missing");
  {
    Rig rig(c);
    rig.animator->SetTrigger("NoSuchTrigger");
    rig.animator->SetTrigger("Go");
    rig.animator->Play("NoSuchState");
    rig.Frames(3);
    EXPECT_EQ(rig.animator->GetCurrentStateName(), "A");
    // An animator with neither object nor controller must still answer: its state name is empty
    // and advancing it does nothing harmful.
    Animator bare;
    EXPECT_EQ(bare.GetCurrentStateName(), "");
    bare.Advance(kFrame);
  }
  // The sink writes into the local list, so it is removed before the test ends. The rig's inner
  // scope has closed by then, so warnings from its teardown are caught too.
  Log::SetSink(nullptr);
  auto mentions = [&](const std::string& s) {
    for (auto& w : warnings)
      if (w.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("Nowhere"));
  EXPECT_TRUE(mentions("Missing"));
  EXPECT_TRUE(mentions("NoSuchTrigger"));
  EXPECT_TRUE(mentions("NoSuchState"));
}

TEST(Animator, CopiedTemplateSharesControllerAndStartsAfresh) {
  Rig rig(BoxController());
  rig.animator->Play("MessageBoxShow");
  // The box is copied while it is in MessageBoxShow, so a copy that took over the running state
  // would not begin in MessageBoxWait.
  GameObject* copy = rig.engine.Instantiate(rig.box);
  Animator* a = copy->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controller, rig.animator->controller);
  EXPECT_EQ(a->GetCurrentStateName(), "MessageBoxWait");
  a->SetTrigger("MessageOpen");
  rig.Frames(1);
  EXPECT_EQ(a->GetCurrentStateName(), "MessageBoxOpen");
  // The original stays where it was although the copy has moved on: they share the controller but
  // not triggers or current state.
  EXPECT_EQ(rig.animator->GetCurrentStateName(), "MessageBoxShow");
}

}  // namespace
}  // namespace tv
