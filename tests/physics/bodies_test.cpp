/*
 * Builds small scenes of balls, boxes and a floor, steps them in frames of 0.02 s and compares the
 * motion, sleep state, ray hits and contact counts with values worked out by hand. Each test has
 * its own `World`, so no bodies or gravity carry over from one to the next. The usual order is to
 * create objects, set them up, call Awaken and then step. A body enters the physics world on its
 * first step, so whether a setter runs before or after that step is often the very thing under
 * test.
 */
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "physics_table.h"

namespace tv::testing {
namespace {

// `physics` is initialised from `engine`, so `engine` must stay declared before it.
struct World {
  Engine engine;
  PhysicsWorld* physics = InstallPhysics(engine);
  // The expected numbers in this file count on one physics step of 0.02 s per frame; another frame
  // time here would change them all.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
  }
  // The radius is 0.5, so a ball resting on the floor has its centre at y = 0.5.
  GameObject* Ball(const std::string& name, Vec3 at, float mass = 1) {
    auto* o = engine.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>(0.5f);
    o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }
  // The box is 2 high and centred at y = -1, which puts its top at y = 0. It has no rigid body, so
  // it counts as a static collider. The tag is the key under which the contact probes count it.
  GameObject* Floor() {
    auto* o = engine.CreateObject("Floor");
    o->SetTag("Plate");
    o->AddComponent<BoxCollider>(Vec3(20, 2, 20), Vec3(0, -1, 0));
    return o;
  }
};

// --- forces and drag ---

struct ForceCase {
  const char* name;
  float mass;
  ForceMode mode;
  float gravityY;
  bool beforeEntering;  // added in the frame the body was created
  // Change in upward speed over the one step after the push, gravity included.
  float expectedDv;
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Compares speeds before and after a step instead of absolute ones, so the speed that gravity gave
// in the entering step drops out.
TEST_P(ForceModes, VelocityChangesAsTheModeSays) {
  const ForceCase& fc = GetParam();
  World w;
  w.physics->SetGravity(Vec3(0, fc.gravityY, 0));
  auto* rb = w.Ball("b", Vec3(0, 100, 0), fc.mass)->GetComponent<Rigidbody>();
  rb->SetDrag(0);
  w.engine.Awaken();
  // When this step is skipped, the push is given to a body that is not in the world yet, and must
  // be kept until it enters.
  if (!fc.beforeEntering) w.Step();  // enters the world, at rest
  const float v0 = rb->velocity().y;
  if (fc.expectedDv != 0 || fc.gravityY == 0) rb->AddForce(Vec3(0, 700, 0), fc.mode);
  w.Step();
  EXPECT_NEAR(rb->velocity().y - v0, fc.expectedDv, 1e-3f);
  // A continuous force lasts one step only: the next step changes nothing more (gravity aside).
  const float v1 = rb->velocity().y;
  // Also catches an impulse applied twice. Under gravity of -60 the step still adds -60 * 0.02 =
  // -1.2.
  w.Step();
  EXPECT_NEAR(rb->velocity().y - v1, fc.gravityY * 0.02f, 1e-3f);
}

// The push is 700 and the step 0.02 s. Force gives 700 / mass * 0.02, so 14 for mass 1 and 7 for
// mass 2; Acceleration leaves the mass out and gives 14. Impulse gives 700 / 2 = 350 and
// VelocityChange the full 700, neither scaled by the step.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(ForceCase{"force_mass1", 1, ForceMode::Force, 0, false, 14},
                      ForceCase{"force_mass2", 2, ForceMode::Force, 0, false, 7},
                      ForceCase{"force_before_entering", 1, ForceMode::Force, 0, true, 14},
                      ForceCase{"acceleration", 2, ForceMode::Acceleration, 0, false, 14},
                      ForceCase{"impulse", 2, ForceMode::Impulse, 0, false, 350},
                      ForceCase{"impulse_before_entering", 2, ForceMode::Impulse, 0, true, 350},
                      ForceCase{"velocity_change", 2, ForceMode::VelocityChange, 0, false, 700},
                      ForceCase{"force_under_gravity", 1, ForceMode::Force, -60, false, 14 - 1.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// With drag 1 each step divides the speed by 1 + 1 * 0.02 = 1.02, and with angular drag 0.5 the
// spin by 1.01. After ten steps 10 has become about 8.20 and 4 about 3.62. The entering step is
// one of the ten, so drag must work from the first step on.
TEST(Drag, EachStepDividesVelocityByOnePlusDragTimesStep) {
  World w;
  w.physics->SetGravity(Vec3(0));
  auto* rb = w.Ball("b", Vec3(0, 50, 0))->GetComponent<Rigidbody>();
  rb->SetDrag(1);
  rb->SetAngularDrag(0.5f);
  rb->SetVelocity(Vec3(10, 0, 0));
  rb->SetAngularVelocity(Vec3(0, 4, 0));
  w.engine.Awaken();
  w.Step(10);
  EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1.02f, 10), 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().y, 4 / std::pow(1.01f, 10), 1e-4f);
}

TEST(Inertia, AScaledAxisTurnsLessUnderTheSameTorqueWhetherSetBeforeOrAfterEntering) {
  World w;
  w.physics->SetGravity(Vec3(0));
  auto* plain = w.Ball("plain", Vec3(0, 50, 0))->GetComponent<Rigidbody>();
  auto* early = w.Ball("early", Vec3(5, 50, 0))->GetComponent<Rigidbody>();
  auto* late = w.Ball("late", Vec3(10, 50, 0))->GetComponent<Rigidbody>();
  early->SetInertiaScale(Vec3(2, 1, 4));
  w.engine.Awaken();
  w.Step();
  // By now the body is in the world, so this takes the live path, while `early` had its scale
  // stored before entering.
  late->SetInertiaScale(Vec3(2, 1, 4));
  late->SetMass(3);
  late->SetMass(1);  // a new mass keeps the scale
  // The spin an impulse gives, read at once (a step would let the spin about unequal axes precess).
  auto spin = [](Rigidbody* rb, Vec3 impulse) {
    // Clearing the spin first makes the reading the result of this one impulse.
    rb->SetAngularVelocity(Vec3(0));
    rb->AddTorque(impulse, ForceMode::Impulse);
    return rb->angularVelocity();
  };
  for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
    const Vec3 p = spin(plain, axis);
    for (auto* rb : {early, late}) {
      const Vec3 a = spin(rb, axis);
      // The dot product picks the scale of the tested axis: 2 for x, 1 for y, 4 for z. The scaled
      // bodies must therefore turn at a half, the whole and a quarter of the plain ball's spin.
      EXPECT_NEAR(glm::length(a), glm::length(p) / glm::dot(axis, Vec3(2, 1, 4)), 1e-3f) << rb->gameObject()->name();
    }
  }
  // A scale that is not above zero would let the body spin without end: refused.
  late->SetInertiaScale(Vec3(0, 1, 1));
  // One bad component refuses the whole vector: the valid 1 for x is not taken over either, and
  // the scale set earlier stays.
  late->SetInertiaScale(Vec3(1, -2, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(late->inertiaScale(), Vec3(2, 1, 4));
}

TEST(Bounciness, ChangedOnALiveColliderTheNextImpactTakesIt) {
  // A ball dropped on a dead floor stays down; made springy in flight (ball and floor alike), the
  // next drop bounces back up; made dead again, it stays down.
  World w;
  w.physics->SetGravity(Vec3(0, -60, 0));
  Collider* floor = w.Floor()->GetComponent<Collider>();
  GameObject* ball = w.Ball("b", Vec3(0, 3, 0));
  w.engine.Awaken();
  // Drops the ball from the same height at zero speed each time and returns its highest upward
  // speed, or 0 if it never rose. The fall of 2.5 under gravity of 60 takes about 0.29 s, so 40
  // steps (0.8 s) cover the impact and the rebound.
  auto upAfterDrop = [&] {
    ball->transform().SetPosition(Vec3(0, 3, 0));
    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    float bestUp = 0;
    for (int i = 0; i < 40; ++i) {
      w.Step();
      bestUp = std::max(bestUp, ball->GetComponent<Rigidbody>()->velocity().y);
    }
    return bestUp;
  };
  EXPECT_LT(upAfterDrop(), 3.0f);
  // Both colliders change, so the result does not hang on how two different values are combined at
  // a contact.
  for (Collider* c : {floor, ball->GetComponent<Collider>()}) c->SetBounciness(1);
  EXPECT_GT(upAfterDrop(), 8.0f);  // it struck at about 17
  for (Collider* c : {floor, ball->GetComponent<Collider>()}) c->SetBounciness(0);
  EXPECT_LT(upAfterDrop(), 3.0f);
}

TEST(RollingFriction, ABallRollsOnOrStopsAsItsSurfaceSays) {
  // A ball rolling on the floor keeps going when nothing resists rolling: friction alone never
  // stops a pure roll. With rolling friction, set before the ball enters the world or on the live
  // collider mid-roll, it comes to rest.
  struct Case {
    const char* name;
    // At radius 0.5 a speed of 4 along x needs a spin of 4 / 0.5 = 8 about -z. The point touching
    // the floor is then at rest, and sliding friction has nothing to brake.
    Vec3 velocity, spin;  // a roll along x
    float rolling;
    bool setMidRoll;
  };
  const Case cases[] = {
      {"rolling, nothing resists", Vec3(4, 0, 0), Vec3(0, 0, -8), 0, false},
      {"rolling, resisted from the start", Vec3(4, 0, 0), Vec3(0, 0, -8), 0.1f, false},
      {"rolling, resisted once rolling", Vec3(4, 0, 0), Vec3(0, 0, -8), 0.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.physics->SetGravity(Vec3(0, -60, 0));
    w.Floor();
    GameObject* ball = w.Ball("b", Vec3(0, 0.5f, 0));
    auto* collider = ball->GetComponent<Collider>();
    auto* rb = ball->GetComponent<Rigidbody>();
    if (!c.setMidRoll) collider->SetRollingFriction(c.rolling);
    w.engine.Awaken();
    // The ball enters the world and touches the floor before it gets its speed and spin.
    w.Step();
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(c.spin);
    // Five steps of rolling come before the change, so the mid-roll case alters a contact that
    // already exists.
    w.Step(5);
    if (c.setMidRoll) collider->SetRollingFriction(c.rolling);
    // Together with the five steps above this is 1.6 s. A free roll at 4 covers about 6.4, still
    // on the floor, which reaches 10 from the centre.
    w.Step(75);
    const float going = glm::length(rb->velocity());
    if (c.rolling == 0)
      EXPECT_GT(going, 3.0f) << "a free roll died away";
    else
      EXPECT_LT(going, 0.3f) << "a resisted roll went on";
  }
  // Nonsense values mean no resistance.
  World w;
  Collider* c = w.Ball("b", Vec3(0, 5, 0))->GetComponent<Collider>();
  // This world is never awakened or stepped, so it is the setter itself that turns negative, NaN
  // and infinite values into 0.
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    c->SetRollingFriction(bad);
    EXPECT_EQ(c->rollingFriction(), 0.0f) << bad;
  }
}

TEST(Gravity, SetAtRunTimeWakesRestingBodies) {
  World w;
  w.Floor();
  auto* ball = w.Ball("b", Vec3(0, 0.5f, 0));
  w.engine.Awaken();
  w.physics->SetGravity(Vec3(0, -60, 0));
  // Three seconds, time for the ball to settle and fall asleep.
  w.Step(150);
  auto* rb = ball->GetComponent<Rigidbody>();
  ASSERT_TRUE(rb->IsSleeping()) << "a ball resting on the floor should fall asleep";
  w.physics->SetGravity(Vec3(-30, -60, 0));
  EXPECT_EQ(w.physics->gravity(), Vec3(-30, -60, 0));
  // A solid ball rolling without slip takes 5/7 of the sideways pull of 30, about 21.4. In 0.2 s
  // that moves it about 0.43, beyond the 0.3 asked for; a ball left asleep would not move at all.
  w.Step(10);
  EXPECT_LT(ball->transform().position().x, -0.3f) << "tilted gravity should roll the ball";
}

TEST(Sleep, BodiesOnAFloorThatWasMovedFallAsleepOnceItStops) {
  // A collider without a rigid body that code moves (the plate rocking in a shake) must settle
  // again: a floor that stayed awake after its move kept everything on it awake for good.
  World w;
  GameObject* floor = w.Floor();
  auto* rb = w.Ball("b", Vec3(0, 0.5f, 0))->GetComponent<Rigidbody>();
  w.physics->SetGravity(Vec3(0, -60, 0));
  w.engine.Awaken();
  for (int i = 0; i < 30; ++i) {  // slid to and fro under the ball
    // The floor is moved through its transform, a little each frame, which is how code moves a
    // collider that has no body.
    floor->transform().SetPosition(Vec3(0.1f * std::sin(i * 0.7f), 0, 0));
    w.Step();
  }
  floor->transform().SetPosition(Vec3(0));
  w.Step(200);
  EXPECT_TRUE(rb->IsSleeping()) << "the ball resting on a floor at rest should fall asleep";
  // Moved again, the floor wakes what lies on it.
  floor->transform().SetPosition(Vec3(0.05f, 0, 0));
  // A single small shift of the floor is enough; the ball itself is not touched by code.
  w.Step(2);
  EXPECT_FALSE(rb->IsSleeping());
}

TEST(Sleep, AColliderSwitchedOnWakesTheBodiesItTouchesAndNoOthers) {
  // The bowl's shell put back over the plate: it must push out a seed it lands on, and leave the
  // seeds that merely lie near it asleep.
  World w;
  w.Floor();
  // Unit cubes, so one with its centre at y = 0.5 stands exactly on the floor.
  auto cube = [&](const char* name, Vec3 at) {
    auto* o = w.engine.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>(Vec3(1));
    o->AddComponent<Rigidbody>();
    return o;
  };
  GameObject* touched = cube("touched", Vec3(-2, 0.5f, 0));
  GameObject* near = cube("near", Vec3(2, 0.5f, 0));
  w.physics->SetGravity(Vec3(0, -60, 0));
  w.engine.Awaken();
  w.Step(150);
  ASSERT_TRUE(touched->GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_TRUE(near->GetComponent<Rigidbody>()->IsSleeping());
  // A slab over the first cube, dipping 0.1 into it, its end 0.3 short of the second.
  const Vec3 t = touched->transform().position(), n = near->transform().position();
  // Measured from where the cubes came to rest, not from where they were put. With the first at x
  // = -2 and the second at 2, the slab runs from -3 to 1.2, and the second cube's near face is at
  // 1.5. Its underside is at 0.9, against a cube top of 1.0.
  const float from = t.x - 1, to = n.x - 0.5f - 0.3f, bottom = t.y + 0.5f - 0.1f;
  auto* slab = w.engine.CreateObject("Slab");
  // The slab's object stays at the origin; the collider's centre offset puts the box in place.
  slab->AddComponent<BoxCollider>(Vec3(to - from, 1, 1), Vec3((from + to) / 2, bottom + 0.5f, t.z));
  w.Step(2);
  EXPECT_FALSE(touched->GetComponent<Rigidbody>()->IsSleeping()) << "the cube the slab dips into must move out of it";
  // The extra steps would show a wake that spreads late, for instance while the first cube is
  // being pushed out.
  w.Step(10);
  EXPECT_TRUE(near->GetComponent<Rigidbody>()->IsSleeping()) << "a cube the slab does not touch has no reason to wake";
}

TEST(Sleep, SettingTheMassABodyAlreadyHasLeavesItAsleep) {
  World w;
  w.Floor();
  auto* rb = w.Ball("b", Vec3(0, 0.5f, 0), 2)->GetComponent<Rigidbody>();
  w.physics->SetGravity(Vec3(0, -60, 0));
  w.engine.Awaken();
  w.Step(150);
  ASSERT_TRUE(rb->IsSleeping());
  // Setting the value it already has must count as no change, or code that sets the mass again and
  // again would keep the body awake.
  rb->SetMass(2);
  w.Step();
  EXPECT_TRUE(rb->IsSleeping());
  rb->SetMass(5);
  // Read without a step in between: the wake happens inside SetMass.
  EXPECT_FALSE(rb->IsSleeping()) << "a new mass wakes the body";
  EXPECT_EQ(rb->mass(), 5);
}

TEST(Sleep, ABodyLaidDownAtRestSleepsAfterOneStepUnlessSomethingMovesItFirst) {
  // A seed dealt onto the floor by code: put where it lies at rest, it sleeps after one step there
  // instead of settling first; anything that says it is not at rest keeps it awake.
  struct Case {
    const char* what;
    std::function<void(GameObject&, Rigidbody&)> after;  // between Sleep() and the next step
    bool asleep;
  };
  // Changing the mass does not say that the body moves, so a pending Sleep() outlives it. This
  // differs from a body already asleep, which a new mass wakes.
  const Case cases[] = {
      {"left alone", [](GameObject&, Rigidbody&) {}, true},
      {"made heavier", [](GameObject&, Rigidbody& rb) { rb.SetMass(100); }, true},
      {"moved by code", [](GameObject& o, Rigidbody&) { o.transform().SetPosition(Vec3(1, 2, 0)); }, false},
      {"turned by code", [](GameObject& o, Rigidbody&) { o.transform().SetEulerAngles(Vec3(0, 0, 40)); }, false},
      {"pushed", [](GameObject&, Rigidbody& rb) { rb.AddForce(Vec3(0, 300, 0)); }, false},
      {"given a speed", [](GameObject&, Rigidbody& rb) { rb.SetVelocity(Vec3(2, 0, 0)); }, false},
      {"given a spin", [](GameObject&, Rigidbody& rb) { rb.SetAngularVelocity(Vec3(0, 3, 0)); }, false},
      {"sent by MovePosition", [](GameObject&, Rigidbody& rb) { rb.MovePosition(Vec3(0, 3, 0)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.Floor();
    GameObject* ball = w.Ball("b", Vec3(-3, 4, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    w.physics->SetGravity(Vec3(0, -60, 0));
    w.engine.Awaken();
    // The ball has to be awake and moving first, so that the sleep below comes from Sleep() and
    // not from a ball that never moved.
    w.Step(3);  // falling, awake
    ASSERT_FALSE(rb->IsSleeping());
    // At y = 0.5 the ball just touches the floor. Laid deeper or higher, it would have to be
    // pushed out or fall.
    ball->transform().SetPosition(Vec3(2, 0.5f, 1));  // laid on the floor
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
    // Comes after the position and the speeds on purpose: as the cases show, a later move or speed
    // cancels the sleep.
    rb->Sleep();
    c.after(*ball, *rb);
    w.Step();
    EXPECT_EQ(rb->IsSleeping(), c.asleep);
    // The checks below are about lying still, so the cases kept awake end here.
    if (!c.asleep) continue;
    EXPECT_EQ(rb->velocity(), Vec3(0));
    EXPECT_EQ(rb->angularVelocity(), Vec3(0));
    EXPECT_NEAR(glm::length(ball->transform().position() - Vec3(2, 0.5f, 1)), 0, 1e-5f) << "where it was laid";
    w.Step(20);
    EXPECT_TRUE(rb->IsSleeping()) << "and it stays asleep";
    // VelocityChange leaves out the mass, so the ball made 100 heavy jumps as high as the other.
    // Under gravity of -60 the speed goes from 10 to 8.8 and then 7.6, a rise of about 0.33 in two
    // steps, to well above 0.6.
    rb->AddForce(Vec3(0, 10, 0), ForceMode::VelocityChange);
    w.Step(2);
    EXPECT_FALSE(rb->IsSleeping()) << "a push wakes it as any sleeping body";
    EXPECT_GT(ball->transform().position().y, 0.6f);
  }
}

// --- ray casts ---

struct RayCase {
  const char* name;
  float maxDistance;
  int mask;
  bool seedActive;
  const char* colliderObject;  // nullptr: no hit
  // The object of the rigid body that owns the collider, or the collider's own object when there
  // is no body.
  const char* rigidbodyObject;
  float distance;
};

class Raycasts : public ::testing::TestWithParam<RayCase> {};

TEST_P(Raycasts, RespectLengthMaskAndActivity) {
  const RayCase& rc = GetParam();
  World w;
  w.physics->SetGravity(Vec3(0));
  auto* blocker = w.engine.CreateObject("Blocker");  // nearest, but on layer 0
  blocker->transform().SetPosition(Vec3(0, 0, 3));
  blocker->AddComponent<BoxCollider>(Vec3(1, 1, 1));
  auto* seed = w.engine.CreateObject("Seed");  // rigid body whose collider sits on a child
  seed->transform().SetPosition(Vec3(0, 0, 6));
  seed->AddComponent<Rigidbody>()->SetUseGravity(false);
  auto* shell = w.engine.CreateObject("Shell", &seed->transform());
  shell->SetLayer(9);
  shell->AddComponent<SphereCollider>(0.5f);
  auto* wall = w.engine.CreateObject("Wall");
  wall->SetLayer(9);
  wall->transform().SetPosition(Vec3(0, 0, 10));
  wall->AddComponent<BoxCollider>(Vec3(10, 10, 1));
  w.engine.Awaken();
  w.Step();
  // Switched off after the step and with no other step before the ray, so the ray must leave out
  // the body at once.
  seed->SetActive(rc.seedActive);

  RaycastHit hit;
  // The direction has length 2 on purpose. Distances still have to come out in world units: 5.5
  // for the shell, not 2.75.
  const bool got = w.physics->Raycast(Ray{Vec3(0), Vec3(0, 0, 2)}, hit, rc.maxDistance, rc.mask);
  ASSERT_EQ(got, rc.colliderObject != nullptr);
  if (!got) return;
  EXPECT_EQ(hit.colliderObject->name(), rc.colliderObject);
  EXPECT_EQ(hit.rigidbodyObject->name(), rc.rigidbodyObject);
  EXPECT_EQ(hit.collider->gameObject(), hit.colliderObject);
  // The names differ only for the shell, whose body sits on its parent. That is the one hit that
  // must report a rigid body.
  EXPECT_EQ(hit.rigidbody != nullptr, std::string(rc.colliderObject) != rc.rigidbodyObject);
  EXPECT_NEAR(hit.distance, rc.distance, 0.02f);
  // The ray starts at the origin and runs along z, so the hit point's z equals the distance.
  EXPECT_NEAR(hit.point.z, rc.distance, 0.02f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// A ray of length 5 ends 0.5 short of the shell. The layer 9 mask looks past the nearer Blocker,
// and with the seed off the same mask reaches the wall. A mask of 0 hits nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Raycasts,
    ::testing::Values(RayCase{"layer9_names_body_object", 50, 1 << 9, true, "Shell", "Seed", 5.5f},
                      RayCase{"too_short", 5, 1 << 9, true, nullptr, nullptr, 0},
                      RayCase{"layer0_only", 50, 1 << 0, true, "Blocker", "Blocker", 2.5f},
                      RayCase{"every_layer_nearest", kInf, kAllLayers, true, "Blocker", "Blocker", 2.5f},
                      RayCase{"inactive_body_skipped", kInf, 1 << 9, false, "Wall", "Wall", 9.5f},
                      RayCase{"no_layer", 50, 0, true, nullptr, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, SeesTransformsMovedSinceTheLastStep) {
  World w;
  auto* box = w.engine.CreateObject("Box");
  box->AddComponent<BoxCollider>(Vec3(1, 1, 1));
  w.engine.Awaken();
  w.Step();
  // No step follows the move, so the ray has to bring the collider up to date itself. The near
  // face is now at z = 7.5, which is 8.5 from the ray's start at -1.
  box->transform().SetPosition(Vec3(0, 0, 8));
  RaycastHit hit;
  ASSERT_TRUE(w.physics->Raycast(Vec3(0, 0, -1), Vec3(0, 0, 1), 100, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 0.02f);
  EXPECT_FALSE(w.physics->Raycast(Vec3(0), Vec3(0), 100, kAllLayers, hit)) << "zero direction";
}

// --- contacts ---

TEST(Contacts, BeginThenStayReachBothPartiesWithTheOtherSide) {
  World w;
  w.physics->SetGravity(Vec3(0, -60, 0));
  auto* floor = w.Floor();
  auto* floorProbe = floor->AddComponent<ContactProbe>();
  // `keep` is set on both probes because this test reads their logs of collisions, not only the
  // counts.
  floorProbe->keep = true;
  auto* seed = w.engine.CreateObject("Seed");
  seed->SetTag("Melon1");
  seed->transform().SetPosition(Vec3(0, 1, 0));
  auto* rb = seed->AddComponent<Rigidbody>();
  // The collider sits on a child, the body and the probe on the parent. The contact must reach the
  // parent and still name the child's collider.
  auto* child = w.engine.CreateObject("Disc", &seed->transform());
  auto* disc = child->AddComponent<CylinderCollider>(0.5f, 0.25f);
  auto* seedProbe = seed->AddComponent<ContactProbe>();
  seedProbe->keep = true;
  w.engine.Awaken();
  w.Step(40);

  // At least one, since the disc may bounce and begin a new contact.
  ASSERT_GE(seedProbe->enters["Plate"], 1);
  EXPECT_GT(seedProbe->stays["Plate"], 10);
  const Collision& s = seedProbe->log.at(0);
  EXPECT_EQ(s.gameObject, floor);
  EXPECT_EQ(s.rigidbody, nullptr);
  EXPECT_EQ(s.thisCollider, disc);
  // Each begin is told to both sides, so the two counts must agree however often the disc bounced.
  ASSERT_EQ(floorProbe->enters["Melon1"], seedProbe->enters["Plate"]);
  const Collision& f = floorProbe->log.at(0);
  EXPECT_EQ(f.gameObject, seed) << "the other party is the rigid body's object";
  EXPECT_EQ(f.rigidbody, rb);
  EXPECT_EQ(f.collider, disc);
  EXPECT_EQ(seedProbe->stays["Plate"], floorProbe->stays["Melon1"]);
}

TEST(Contacts, InactiveObjectLeavesAndReturnsWithAFreshBegin) {
  World w;
  w.Floor();
  auto* ball = w.Ball("b", Vec3(0, 0.6f, 0));
  ball->SetTag("Melon1");
  auto* probe = ball->AddComponent<ContactProbe>();
  w.engine.Awaken();
  w.Step(20);
  ASSERT_EQ(probe->enters["Plate"], 1);
  ball->SetActive(false);
  // Checked before any step: the body leaves as soon as its object is switched off. The floor has
  // no rigid body and so is not counted.
  EXPECT_EQ(w.physics->bodyCount(), 0);
  RaycastHit hit;
  // The ray goes down through the place where the ball lay. Reaching the floor shows that the
  // ball's collider has gone too.
  ASSERT_TRUE(w.physics->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, hit));
  EXPECT_EQ(hit.colliderObject->name(), "Floor");
  const int stays = probe->stays["Plate"];
  w.Step(5);
  EXPECT_EQ(probe->stays["Plate"], stays);
  ball->SetActive(true);
  w.Step(5);
  // The return counts as a new begin, not as more of the old contact.
  EXPECT_EQ(probe->enters["Plate"], 2);
  EXPECT_EQ(w.physics->bodyCount(), 1);
}

// --- run-time changes ---

TEST(RunTime, DestroyedBodyAndColliderLeaveAtOnce) {
  World w;
  w.Floor();
  auto* ball = w.Ball("b", Vec3(0, 0.6f, 0));
  auto* probe = ball->AddComponent<ContactProbe>();
  w.engine.Awaken();
  w.Step(20);
  ASSERT_EQ(probe->enters["Plate"], 1);
  // The body goes first, which alone would leave the collider behind as a static one; destroying
  // the collider as well must leave just the floor.
  w.engine.Destroy(ball->GetComponent<Rigidbody>());
  w.engine.Destroy(ball->GetComponent<SphereCollider>());
  EXPECT_EQ(w.physics->bodyCount(), 0);
  EXPECT_EQ(w.physics->staticColliderCount(), 1);
  RaycastHit hit;
  ASSERT_TRUE(w.physics->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, kAllLayers, hit));
  EXPECT_EQ(hit.colliderObject->name(), "Floor");
  const int stays = probe->stays["Plate"];
  // The probe is still on the object, so any contact left over from the destroyed parts would
  // raise its count.
  w.Step(10);
  EXPECT_EQ(probe->stays["Plate"], stays);
  EXPECT_EQ(ball->GetComponent<Rigidbody>(), nullptr);
}

TEST(RunTime, ColliderWithoutItsBodyStaysAsAStaticOne) {
  World w;
  w.physics->SetGravity(Vec3(0, -60, 0));
  auto* ball = w.Ball("b", Vec3(0, 10, 0));
  w.engine.Awaken();
  // The ball is falling when it loses its body, so leftover speed would show as movement below.
  w.Step(5);
  w.engine.Destroy(ball->GetComponent<Rigidbody>());
  w.Step();
  const Vec3 at = ball->transform().position();
  w.Step(10);
  EXPECT_EQ(ball->transform().position(), at) << "no body: nothing moves it";
  EXPECT_EQ(w.physics->staticColliderCount(), 1);
}

TEST(RunTime, BoxAndBodyAddedTogetherDropOntoTheTable) {
  // The bowl set aside: a box collider centred above its origin and a heavy damped body thrown down.
  World w;
  w.physics->SetGravity(Vec3(0, -60, 0));
  w.Floor();
  auto* bowl = w.engine.CreateObject("Bowl");
  bowl->transform().SetPosition(Vec3(4, 6, 0));
  w.engine.Awaken();
  w.Step();
  // The box is 6 high and centred 4.5 above the origin, so its bottom is 1.5 above the origin. At
  // rest on the floor the bowl's origin is therefore at y = -1.5.
  bowl->AddComponent<BoxCollider>(Vec3(12, 6, 12), Vec3(0, 4.5f, 0));
  auto* rb = bowl->AddComponent<Rigidbody>();
  rb->SetMass(100);
  rb->SetDrag(1);
  rb->SetAngularDrag(0.5f);
  rb->SetVelocity(Vec3(0, -25, 0));
  // The speed reads back before the body has entered the world.
  EXPECT_EQ(rb->velocity(), Vec3(0, -25, 0));
  w.Step(1);
  // At 25 downwards one step covers about 0.5, so a drop of more than 0.4 shows that the speed
  // counts from the very first step.
  EXPECT_LT(bowl->transform().position().y, 6 - 0.4f);
  w.Step(150);
  EXPECT_NEAR(bowl->transform().position().y, -1.5f, 0.05f) << "box bottom on the floor top";
  EXPECT_NEAR(bowl->transform().position().x, 4, 0.05f);
}

TEST(RunTime, SettingTheTransformTeleportsAndKeepsVelocity) {
  World w;
  w.physics->SetGravity(Vec3(0));
  auto* ball = w.Ball("b", Vec3(0, 0, 0));
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(1, 0, 0));
  w.engine.Awaken();
  w.Step(5);
  ball->transform().SetPosition(Vec3(0, 20, 0));
  w.Step();
  EXPECT_NEAR(ball->transform().position().y, 20, 1e-4f);
  // The five steps before had carried the ball to x = 0.1, and the teleport put it back to 0. One
  // step at speed 1 then gives 0.02.
  EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST(RunTime, KinematicBodyTurnsByMoveRotationAndPushesOthers) {
  World w;
  w.physics->SetGravity(Vec3(0));
  auto* paddle = w.engine.CreateObject("Paddle");
  // The box reaches from x = 0 to 4, so the paddle turns about its end. The ball at x = 3 starts
  // 0.2 away from its face.
  paddle->AddComponent<BoxCollider>(Vec3(4, 1, 0.2f), Vec3(2, 0, 0));
  auto* rb = paddle->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  auto* ball = w.Ball("b", Vec3(3, 0, 0.8f));
  w.engine.Awaken();
  w.Step();
  for (int i = 0; i < 10; ++i) {
    // Each turn builds on the rotation reached so far: ten times -4 degrees is -40, which reads
    // back as 320. At x = 3 a turn moves the face about 0.2 towards +z, into the ball.
    rb->MoveRotation(rb->rotation() * glm::angleAxis(glm::radians(-4.0f), Vec3(0, 1, 0)));
    w.Step();
  }
  EXPECT_NEAR(paddle->transform().eulerAngles().y, 320, 0.01f);
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().z, 0.5f) << "the turning paddle should push the ball";
}

TEST(RunTime, AMeshColliderUnderARigidBodyNeverPushesItsOwnBody) {
  // The bowl: a box and a rigid body on the object, its pressable surface a mesh on a child.
  World w;
  w.physics->SetGravity(Vec3(0, -60, 0));
  w.Floor();
  GameObject* bowl = w.engine.CreateObject("bowl");
  bowl->transform().SetPosition(Vec3(0, 6, 0));
  GameObject* surface = w.engine.CreateObject("surface", &bowl->transform());
  // The shell hangs on a child of the same body as the box added next. If the two collided, the
  // body would push itself about.
  surface->AddComponent<MeshCollider>(HemisphereShell(5, 0.5f, 8, 16));
  bowl->AddComponent<BoxCollider>(Vec3(12, 6, 12), Vec3(0, 4.5f, 0));
  auto* rb = bowl->AddComponent<Rigidbody>();
  rb->SetMass(100);
  rb->SetDrag(1);
  rb->SetVelocity(Vec3(0, -25, 0));
  w.engine.Awaken();
  w.Step(150);
  const Vec3 p = bowl->transform().position();
  // Nothing here pushes sideways, so a drift in x or z would come from the body's own parts
  // pushing each other.
  EXPECT_NEAR(p.x, 0, 0.5f);
  EXPECT_NEAR(p.z, 0, 0.5f);
  EXPECT_LT(p.y, 1.0f);  // came down and rests on the floor
  EXPECT_LT(glm::length(rb->velocity()), 0.5f);
}

TEST(RunTime, AbsurdValuesAreRefused) {
  World w;
  auto* ball = w.Ball("b", Vec3(0));
  auto* rb = ball->GetComponent<Rigidbody>();
  w.engine.Awaken();
  w.Step();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each bad value goes in by a different setter while the body is live, and the step after them
  // would spread any that got through into the position.
  rb->SetVelocity(Vec3(nan, 0, 0));
  rb->AddForce(Vec3(0, kInf, 0));
  rb->SetMass(-5);
  w.physics->SetGravity(Vec3(nan));
  w.Step();
  EXPECT_TRUE(std::isfinite(ball->transform().position().x));
  EXPECT_TRUE(std::isfinite(ball->transform().position().y));
  EXPECT_GT(rb->mass(), 0);
  // A mesh collider without triangles gets no shape, says so, and leaves the world running.
  std::vector<std::string> warnings;
  // The sink is set for the whole process and its lambda holds a reference to the local
  // `warnings`.
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  w.engine.CreateObject("Empty")->AddComponent<MeshCollider>(std::make_shared<TriangleMesh>());
  w.engine.Awaken();
  w.Step();
  // Taken out before the assertions, because a failing ASSERT returns at once and would leave the
  // sink pointing at a dead vector.
  Log::SetSink(nullptr);
  // Exactly one: the warning is not repeated by the step that follows.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"Empty\" has no triangles"), std::string::npos) << warnings[0];
  EXPECT_TRUE(std::isfinite(ball->transform().position().y));
}

}  // namespace
}  // namespace tv::testing
