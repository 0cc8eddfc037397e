// The scene decorations on the game's own runtime (an empty scene, headless): outlines of 3D texts,
// the rotator's random bursts, the random placer, the screen-fitting pieces, the collision effects
// and the self-removing effect, and the timed scene changer.
#include <gtest/gtest.h>


#include <functional>


#include "assets/orvik_logo.h"
#include "flow/change_page_effect.h"
#include "flow/change_scene.h"
#include "flow/change_speed_ani.h"
#include "flow/collider_effects.h"
#include "flow/random_point.h"
#include "flow/rotate_object.h"
#include "flow/text_outline.h"
#include "flow/timed_effects.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/random.h"
#include "platform/text/text_mesh.h"
#include "flow/modules.h"
#include "support/start_rig.h"

namespace tv::testing {
namespace {

/// The runtime at the empty scene "ListApp", with a main camera looking down -z.
struct Empty : Game {
  Empty() : Game("not-required", "", "ListApp") {
    GameObject* cam = engine().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition(Vec3(0, 0, 10));
    // The camera is awake before a test adds its own objects. Tests call Awaken again once their
    // components are set up.
    engine().Awaken();
  }
};


TEST(TextOutline, EightCopiesInTheCompassDirectionsWithTheSquaredAlpha) {
  Empty g;
  g.engine().screen().width = 1280;
  g.engine().screen().height = 720;
  GameObject* o = g.engine().CreateObject("Label");
  auto* text = o->AddComponent<TextMesh>();
  text->text = "EVEN";
  text->color = Color(1, 1, 1, 0.5f);
  o->AddComponent<MeshRenderer>(std::make_shared<Material>(ShaderKind::UnlitTransparent, Color(1, 1, 1, 1)));
  auto* outline = o->AddComponent<TextOutline>();
  outline->pixelSize = 1.5f;
  outline->resolutionDependant = true;
  g.engine().Awaken();
  g.Frames(2);

  // One child for each direction. The checks below rely on the children keeping the order of the
  // `expected` table.
  ASSERT_EQ(o->transform().childCount(), 8);
  // The text's alpha times itself: 0.5 * 0.5 = 0.25. A fully opaque text keeps 1, which the fade
  // at the end of this test relies on.
  EXPECT_FLOAT_EQ(outline->outlineColor.a, 0.25f);
  Camera* cam = Camera::main();
  const Vec3 p = cam->WorldToScreenPoint(o->transform().position());
  // Clockwise from straight up, in screen directions. A diagonal copy moves the full width on both
  // axes, so at 3 pixels copy 1 sits at (+3, +3), about 4.24 pixels from the text.
  const Vec2 expected[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  for (int i = 0; i < 8; ++i) {
    GameObject* child = o->transform().GetChild(i)->gameObject();
    EXPECT_EQ(child->name(), "outline");
    const auto* t = child->GetComponent<TextMesh>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "EVEN");
    EXPECT_FLOAT_EQ(t->color.a, 0.25f);
    const auto* r = child->GetComponent<MeshRenderer>();
    EXPECT_FALSE(r->castShadows);
    EXPECT_FALSE(r->receiveShadows);
    // 1280 x 720 is above 1024 on one side: the width doubles to 3 pixels.
    const Vec3 s = cam->WorldToScreenPoint(child->transform().position());
    EXPECT_NEAR(s.x - p.x, expected[i].x * 3, 1e-3) << i;
    EXPECT_NEAR(s.y - p.y, expected[i].y * 3, 1e-3) << i;
    EXPECT_NEAR(s.z - p.z, 0.1f * 3, 1e-3) << "behind the text";
  }
  // The outline follows the text's changes: a new text and a fade.
  text->text = "ODD";
  text->color.a = 1;
  // A single frame has to carry both the new text and the new alpha to the copies. Child 5 stands
  // in for the other seven.
  g.Frames(1);
  EXPECT_EQ(o->transform().GetChild(5)->gameObject()->GetComponent<TextMesh>()->text, "ODD");
  EXPECT_FLOAT_EQ(o->transform().GetChild(5)->gameObject()->GetComponent<TextMesh>()->color.a, 1);
}

TEST(TextOutline, TheCopiesFollowWhateverMovesTheTextOnTheScreen) {
  // Laid out once, the copies stay put while nothing moves; each of these must lay them out again.
  struct Move {
    const char* what;
    // Each case gets the text's object, the main camera's object and one of the copies, and uses
    // just the one it moves.
    std::function<void(GameObject& text, GameObject& camera, GameObject& copy)> apply;
  };
  const Move moves[] = {
      {"the text slides", [](GameObject& t, GameObject&, GameObject&) { t.transform().SetPosition(Vec3(1.5f, -0.5f, 0)); }},
      {"the text turns in place",
       [](GameObject& t, GameObject&, GameObject&) { t.transform().SetEulerAngles(Vec3(0, 0, 35)); }},
      {"the camera moves", [](GameObject&, GameObject& c, GameObject&) { c.transform().SetPosition(Vec3(0.7f, 0.3f, -9)); }},
      {"a copy is pushed aside",
       [](GameObject&, GameObject&, GameObject& copy) { copy.transform().SetLocalPosition(Vec3(4, 4, 0)); }},
  };
  for (const Move& m : moves) {
    Empty g;
    g.engine().screen().width = 800;
    g.engine().screen().height = 480;
    GameObject* o = g.engine().CreateObject("Label");
    o->AddComponent<TextMesh>()->text = "ODD";
    o->AddComponent<MeshRenderer>(std::make_shared<Material>(ShaderKind::UnlitTransparent, Color(1, 1, 1, 1)));
    auto* outline = o->AddComponent<TextOutline>();
    outline->pixelSize = 2;
    Camera::main()->transform().SetPosition(Vec3(0, 0, -10));  // looking at the text
    g.engine().Awaken();
    // The copies must exist and be laid out before the move, so that the one frame after it tests
    // a second layout and not the first.
    g.Frames(3);
    ASSERT_EQ(o->transform().childCount(), 8);
    // Child 3 is the lower right copy, (1, -1). All eight are measured afterwards, so the pushed
    // copy has to return to its place and the others have to keep theirs.
    m.apply(*o, *Camera::main()->gameObject(), *o->transform().GetChild(3)->gameObject());
    g.Frames(1);
    Camera* cam = Camera::main();
    // Projected again after the move, because the text or the camera may have shifted and the
    // offsets are relative to where the text is now.
    const Vec3 p = cam->WorldToScreenPoint(o->transform().position());
    // The directions belong to the screen and not to the text: after the 35 degree turn, copy 0 is
    // still expected straight above the text's position.
    const Vec2 expected[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (int i = 0; i < 8; ++i) {
      const Vec3 s = cam->WorldToScreenPoint(o->transform().GetChild(i)->position());
      EXPECT_NEAR(s.x - p.x, expected[i].x * 2, 1e-3) << m.what << ", copy " << i;
      EXPECT_NEAR(s.y - p.y, expected[i].y * 2, 1e-3) << m.what << ", copy " << i;
    }
  }
}

TEST(TextOutline, TheWidthDoublesOnlyAboveTheThreshold) {
  // Width takes the screen size as arguments and otherwise reads the component's own settings, so
  // a bare component without an object or engine is enough here.
  TextOutline o;
  o.pixelSize = 2;
  EXPECT_FLOAT_EQ(o.Width(1280, 720), 2) << "not resolution dependant";
  o.resolutionDependant = true;
  EXPECT_FLOAT_EQ(o.Width(1280, 720), 4);
  EXPECT_FLOAT_EQ(o.Width(1024, 600), 2) << "1024 is not above 1024";
  EXPECT_FLOAT_EQ(o.Width(600, 1025), 4) << "either side counts";
}

// --- RotateObject ---

struct Draw {
  int y, z, countDura;
};
/// What a re-draw takes from the random source right after Random::Seed(seed).
Draw FirstDraw(uint64_t seed) {
  // The order and the ranges of these draws must match those in RotateObject's re-draw. With a
  // different order the same seed would give other numbers, and the tests that predict a burst
  // would compare against the wrong values.
  Random::Seed(seed);
  Draw d;
  d.y = Random::Range(0, 50);
  d.z = Random::Range(0, 50);
  d.countDura = Random::Range(0, 5);
  return d;
}
/// A seed whose first re-draw passes `pick`.
template <class F>
uint64_t SeedWhere(F pick) {
  // Trying a seed leaves the random source seeded and partly used, so callers seed it again with
  // the answer before they step the component. If no seed fits, the test is marked as failed but
  // still runs on with seed 1.
  for (uint64_t s = 1; s < 5000; ++s)
    if (pick(FirstDraw(s))) return s;
  ADD_FAILURE() << "no seed found";
  return 1;
}

TEST(RotateObject, WithoutBurstsItTurnsAtItsRateAboutTheChosenAxes) {
  Empty g;
  GameObject* o = g.engine().CreateObject("Prop");
  auto* r = o->AddComponent<RotateObject>();
  r->rotation = Vec3(0, 90, 0);
  g.engine().Awaken();
  // Step is called directly to choose the exact time: 90 degrees a second for 0.5 s is 45 degrees,
  // which takes +Z to about (0.707, 0, 0.707).
  r->Step(0.5f);
  const Vec3 forward = o->transform().rotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, std::sin(glm::radians(45.0f)), 1e-4);
  EXPECT_NEAR(forward.z, std::cos(glm::radians(45.0f)), 1e-4);
  EXPECT_EQ(r->timeRandom, 0) << "the burst timers stay untouched";
}

TEST(RotateObject, TheFirstFrameReDrawsAndABurstOfZeroLengthStopsAtOnce) {
  Empty g;
  GameObject* o = g.engine().CreateObject("Prop");
  auto* r = o->AddComponent<RotateObject>();
  r->rotation = Vec3(7, 0, 0);
  r->randomOther = true;
  g.engine().Awaken();

  // Both drawn rates must differ from zero. Otherwise the zeros checked below could come from the
  // draw itself and would not show that the burst was stopped.
  const uint64_t zeroBurst = SeedWhere([](Draw d) { return d.countDura == 0 && d.y != 0 && d.z != 0; });
  Random::Seed(zeroBurst);
  r->Step(0.01f);
  EXPECT_EQ(r->rotation.x, 7) << "x is kept";
  EXPECT_EQ(r->rotation.y, 0);
  EXPECT_EQ(r->rotation.z, 0);
  EXPECT_EQ(r->timeRandom, 0);
  EXPECT_EQ(r->timeCountDura, 0);
  // The time until the next re-draw is not part of Draw, so its range is checked and not an exact
  // value.
  EXPECT_GE(r->timeRandomDura, 0);
  EXPECT_LE(r->timeRandomDura, 10);
}

TEST(RotateObject, ABurstWithOneRateAtZeroRunsUntilTheNextReDraw) {
  Empty g;
  GameObject* o = g.engine().CreateObject("Prop");
  auto* r = o->AddComponent<RotateObject>();
  r->randomOther = true;
  g.engine().Awaken();
  // Exactly one of the two rates is zero. The short burst leaves room for steps after its end and
  // before the next re-draw.
  const uint64_t oneZero = SeedWhere([](Draw d) { return (d.y == 0) != (d.z == 0) && d.countDura <= 2; });
  const Draw d = FirstDraw(oneZero);
  // FirstDraw has used up the numbers it looked at. Seeding again lets the component draw the same
  // ones.
  Random::Seed(oneZero);
  r->Step(0.01f);
  ASSERT_EQ(r->rotation.y, static_cast<float>(d.y));
  ASSERT_EQ(r->rotation.z, static_cast<float>(d.z));
  const float until = r->timeRandomDura;
  // Without a gap of at least half a second between the burst's end and the re-draw, the loop
  // might never step past the burst and would prove nothing.
  ASSERT_GT(until, r->timeCountDura + 0.5f);
  // Past the burst's length the rates stay, up to the frame before the re-draw.
  for (float t = 0.1f; t + 0.1f < until; t += 0.1f) {
    r->Step(0.1f);
    ASSERT_EQ(r->rotation.y, static_cast<float>(d.y)) << t;
    ASSERT_EQ(r->rotation.z, static_cast<float>(d.z)) << t;
  }
  // The loop ends about 0.2 s short of the re-draw; with `until` at 5 it stops near 4.8, and this
  // step covers the rest. The timer must then be back near zero, where without a re-draw it would
  // stand close to `until`.
  r->Step(0.2f);
  EXPECT_LT(r->timeRandom, 0.2f) << "re-drawn";
}

TEST(RotateObject, ABurstWithBothRatesStopsAfterItsLength) {
  Empty g;
  GameObject* o = g.engine().CreateObject("Prop");
  auto* r = o->AddComponent<RotateObject>();
  r->randomOther = true;
  g.engine().Awaken();
  // With a length of 2 s, the steps of 0.01 and 1.9 stay inside the burst and the further 0.2
  // passes its end. Both rates are nonzero, so reading zero afterwards means the burst was
  // stopped.
  const uint64_t seed = SeedWhere([](Draw d) { return d.y != 0 && d.z != 0 && d.countDura == 2; });
  Random::Seed(seed);
  r->Step(0.01f);
  EXPECT_NE(r->rotation.y, 0);
  r->Step(1.9f);
  EXPECT_NE(r->rotation.y, 0) << "still inside the burst";
  r->Step(0.2f);
  EXPECT_EQ(r->rotation.y, 0);
  EXPECT_EQ(r->rotation.z, 0);
}

// --- Placing and fitting ---

TEST(RandomPoint, EqualCornersAlwaysLandOnThatPointAndABoxHoldsEveryDraw) {
  Empty g;
  for (int i = 0; i < 20; ++i) {
    GameObject* o = g.engine().CreateObject("Seed");
    auto* p = o->AddComponent<RandomPoint>();
    // With equal corners each axis has a range of zero width, so the result can be compared
    // exactly whatever is drawn.
    p->pointA = p->pointB = Vec3(1.5f, -2, 3);
    GameObject* q = g.engine().CreateObject("Seed2");
    auto* b = q->AddComponent<RandomPoint>();
    // The three axes have different ranges, so a draw that used one axis's bounds for another
    // could fall outside the box.
    b->pointA = Vec3(-1, 0, 2);
    b->pointB = Vec3(1, 0.5f, 2.25f);
    g.engine().Awaken();
    g.Frames(1);
    EXPECT_EQ(o->transform().localPosition(), Vec3(1.5f, -2, 3));
    const Vec3 v = q->transform().localPosition();
    EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 0 && v.y <= 0.5f && v.z >= 2 && v.z <= 2.25f);
  }
}

TEST(ResizeAllUI, TheXScaleFollowsTheScreensShapeFrom800By480) {
  struct Case {
    int w, h;
    float x;
  };
  // The expected x fits 2 * (2 - (h / w) / (480 / 800)), not a plain ratio of the two shapes. For
  // 1920 x 1080, 0.5625 / 0.6 = 0.9375, so 2 * 1.0625 = 2.125; for 1024 x 768, 0.75 / 0.6 = 1.25,
  // so 2 * 0.75 = 1.5. An 800 x 480 shape of any size leaves x alone.
  for (const Case c : {Case{800, 480, 2}, Case{1600, 960, 2}, Case{1920, 1080, 2.125f}, Case{1024, 768, 1.5f}}) {
    Empty g;
    g.engine().screen().width = c.w;
    g.engine().screen().height = c.h;
    GameObject* o = g.engine().CreateObject("Panel");
    o->transform().SetLocalScale(Vec3(2, 3, 4));
    o->AddComponent<ResizeAllUI>();
    g.engine().Awaken();
    g.Frames(1);
    EXPECT_NEAR(o->transform().localScale().x, c.x, 1e-5) << c.w << "x" << c.h;
    EXPECT_EQ(o->transform().localScale().y, 3);
    EXPECT_EQ(o->transform().localScale().z, 4);
  }
}

TEST(ResetAspect, TheCameraKeepsTheDesignAspectOnAnyScreen) {
  Empty g;
  g.engine().screen().width = 1024;
  g.engine().screen().height = 768;
  GameObject* o = g.engine().CreateObject("Cam");
  auto* cam = o->AddComponent<Camera>();
  o->AddComponent<ResetAspect>();
  g.engine().Awaken();
  // The screen's own shape is 4:3, about 1.33, while 800 x 480 is 5:3. The value must hold right
  // after Awaken, before a frame has run.
  EXPECT_NEAR(cam->aspect(), 5.0f / 3.0f, 1e-5);
}

TEST(ChangeSpeedAni, TheClipPlaysAtTheSetSpeed) {
  Empty g;
  GameObject* o = g.engine().CreateObject("Prop");
  auto clip = std::make_shared<AnimationClip>("Spin", 2.0f);
  auto* anim = o->AddComponent<Animation>();
  anim->AddClip(clip);
  auto* s = o->AddComponent<ChangeSpeedAni>();
  s->ani = anim;
  s->aniClip = clip;
  s->speedAni = 0.5f;
  g.engine().Awaken();
  g.Frames(1);
  // The speed sits on the Animation's state, which is looked up by the clip's name.
  EXPECT_FLOAT_EQ(anim->GetState("Spin")->speed, 0.5f);
}

// --- Collisions and effects ---

Collision With(GameObject* other) {
  Collision c;
  c.gameObject = other;
  return c;
}
// An object whose destruction has been requested can still be in the engine's list, so it is left
// out of the count.
int Count(Engine& e, const std::string& name) {
  int n = 0;
  for (const auto& o : e.objects())
    if (o->name() == name && !o->destroyRequested()) ++n;
  return n;
}

TEST(PlayParticleCollider, OnlyTheFirstEntryForATagIsUsedAtTheBodyPlusTheOffset) {
  Empty g;
  GameObject* first = g.engine().CreateObject("Sparks");
  GameObject* second = g.engine().CreateObject("Smoke");
  first->SetActive(false);
  second->SetActive(false);
  GameObject* plate = g.engine().CreateObject("Plate");
  auto* p = plate->AddComponent<PlayParticleCollider>();
  // Both entries carry the same tag, so a search that went on after the first match would also
  // copy the smoke.
  p->listEffect = {InputEffectCollider("Seed", first), InputEffectCollider("Seed", second)};
  p->pointOffset = Vec3(0, 0.5f, 0);
  GameObject* seed = g.engine().CreateObject("MelonSeed");
  seed->SetTag("Seed");
  seed->transform().SetPosition(Vec3(1, 2, 3));
  GameObject* other = g.engine().CreateObject("Bowl");
  other->SetTag("Bowl");
  g.engine().Awaken();
  p->OnCollisionEnter(With(seed));
  p->OnCollisionEnter(With(seed));
  p->OnCollisionEnter(With(other));
  // The waiting template plus one copy for each of the two seed hits; the bowl's tag is not listed
  // and adds none. The single Smoke is its own template.
  EXPECT_EQ(Count(g.engine(), "Sparks"), 3);
  EXPECT_EQ(Count(g.engine(), "Smoke"), 1);
  for (const auto& o : g.engine().objects())
    if (o->name() == "Sparks" && o.get() != first) {
      // The seed's position plus the offset: (1, 2, 3) + (0, 0.5, 0).
      EXPECT_EQ(o->transform().position(), Vec3(1, 2.5f, 3));
      EXPECT_TRUE(o->activeSelf()) << "a copy of the waiting template comes to life";
    }
}

TEST(PlayAudioCollider, OneOfTheClipsForAListedTagAndNothingOtherwise) {
  Empty g;
  GameObject* plate = g.engine().CreateObject("Plate");
  auto* a = plate->AddComponent<PlayAudioCollider>();
  a->listTag = {"Seed"};
  GameObject* seed = g.engine().CreateObject("MelonSeed");
  seed->SetTag("Seed");
  GameObject* bowl = g.engine().CreateObject("Bowl");
  bowl->SetTag("Bowl");
  g.engine().Awaken();
  a->OnCollisionEnter(With(seed));
  EXPECT_TRUE(g.sounds().empty()) << "no clips, no sound";
  a->listAudio = {GetOrvikLogo().rise, GetOrvikLogo().chime};
  // Set away from 1 so that the recorded volume shows it was applied. The value is static and
  // outlives the scene, so the test puts it back at the end.
  Modules::volumeA = 0.6f;
  for (int i = 0; i < 20; ++i) a->OnCollisionEnter(With(seed));
  a->OnCollisionEnter(With(bowl));
  const auto sounds = g.sounds();
  // Twenty seed hits give one sound each, and the bowl's hit gives none.
  ASSERT_EQ(sounds.size(), 20u);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.6f);
  EXPECT_EQ(sounds[0].position, Camera::main()->transform().position()) << "at the camera";
  const auto rises = std::count_if(sounds.begin(), sounds.end(), [](const PlayRecord& r) { return r.clip == "OrvikRise"; });
  // Both clips must turn up. If each is equally likely, twenty equal picks in a row happen about
  // twice in a million runs.
  EXPECT_GT(rises, 0);
  EXPECT_LT(rises, 20) << "chosen at random";
  Modules::volumeA = 1;
}

TEST(DestroyParticle, AnEffectGoesAfterItsParticlesAndAnObjectWithoutStays) {
  Empty g;
  GameObject* burst = g.engine().CreateObject("Burst");
  burst->AddComponent<ParticleSystem>()->duration = 0.5f;
  // The burst should go after 0.5 s of particles plus 0.25 s more, at 0.75 s. The frame counts
  // below look just before and just after that moment.
  burst->AddComponent<DestroyParticle>()->timeMore = 0.25f;
  GameObject* plain = g.engine().CreateObject("Plain");
  plain->AddComponent<DestroyParticle>()->sound = GetOrvikLogo().chime;
  g.engine().Awaken();
  g.Frames(1);
  EXPECT_EQ(g.sounds().size(), 1u) << "the sound plays at start";
  g.Frames(40);  // 0.68 s
  EXPECT_EQ(Count(g.engine(), "Burst"), 1);
  g.Frames(6);  // 0.78 s
  EXPECT_EQ(Count(g.engine(), "Burst"), 0);
  // Five more seconds, far past any time the burst needed, and the object without particles must
  // still be there.
  g.Frames(300);
  EXPECT_EQ(Count(g.engine(), "Plain"), 1);
}

TEST(PlayAudioTime, TheSoundComesAfterItsDelayAndOnlyThen) {
  Empty g;
  GameObject* o = g.engine().CreateObject("Bell");
  auto* p = o->AddComponent<PlayAudioTime>();
  p->sound = GetOrvikLogo().chime;
  p->timeBegin = 0.5f;
  g.engine().Awaken();
  // At 60 frames a second, 28 frames are 0.47 s and 32 are 0.53 s, on either side of the 0.5 s
  // delay. The 120 frames that follow show that the sound does not repeat.
  g.Frames(28);
  EXPECT_TRUE(g.sounds().empty());
  g.Frames(4);
  EXPECT_EQ(g.sounds().size(), 1u);
  g.Frames(120);
  EXPECT_EQ(g.sounds().size(), 1u);
}

// --- ChangeScene ---

TEST(ChangeScene, TheClipsLengthPlusTimeMoreThenTheCoverThenTheNextScene) {
  Empty g;
  Modules::nameNextScene = "Trademark";
  GameObject* o = g.engine().CreateObject("Intro");
  auto clip = std::make_shared<AnimationClip>("Intro", 1.0f);
  auto* anim = o->AddComponent<Animation>();
  anim->clip = clip;
  anim->AddClip(clip);
  auto* c = o->AddComponent<ChangeScene>();
  c->aniRun = clip;
  // The change is due at 1.0 + 0.5 = 1.5 s, between the two frame counts checked below.
  c->timeMore = 0.5f;
  g.engine().Awaken();
  g.Frames(85);  // 1.42 s
  EXPECT_FALSE(c->activeClick);
  g.Frames(6);  // 1.52 s
  EXPECT_TRUE(c->activeClick);
  // `time` holds the clip's length alone, without timeMore.
  EXPECT_FLOAT_EQ(c->time, 1.0f);
  // ClampForever holds the last pose, so the intro stays on its final frame during the extra half
  // second and does not jump back.
  EXPECT_EQ(anim->GetState("Intro")->wrapMode, WrapMode::ClampForever);
  EXPECT_TRUE(g.RunUntilScene("Trademark", 60));
}

TEST(ChangeScene, WithoutAClipOnlyATapLeavesAndOnlyOnce) {
  Empty g;
  Modules::nameNextScene = "Trademark";
  auto* c = g.engine().CreateObject("Intro")->AddComponent<ChangeScene>();
  g.engine().Awaken();
  // Ten seconds without a clip or a tap must leave the scene as it is.
  g.Frames(600);
  EXPECT_EQ(g.scene(), "ListApp");
  g.Tap(Vec2(100, 100));
  EXPECT_TRUE(c->activeClick);
  // The second tap comes after activeClick is already set, and the change begun by the first must
  // still arrive at the same scene.
  g.Tap(Vec2(100, 100));
  EXPECT_TRUE(g.RunUntilScene("Trademark", 60));
}

}  // namespace
}  // namespace tv::testing
