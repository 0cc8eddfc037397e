#pragma once
// The physics below the table, built in code for the physics tests and the physics benchmark (the
// table scene itself runs in tests/support/table_rig.h): a thick plate, a hemispherical
// bowl shell (open at the bottom, its rim sunk into the plate) and four thin discs, with a
// component that shakes the discs the way the table does (an upward kick, a second push 0.1 s
// later) and one that records the contacts each disc hears.
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace tv::testing {

inline constexpr float kPlateTop = 0.0f;
inline constexpr float kBowlRadius = 5.0f;
inline constexpr float kBowlSink = 0.05f;  // the rim sits this far below the plate top
inline constexpr float kBowlThickness = 0.5f;
inline constexpr float kSeedRadius = 0.5f, kSeedHeight = 0.25f;

/// Thick hemispherical shell, inner radius r, outer r + thickness, centred at the origin and open
/// at y = 0, where a flat ring joins the two surfaces: a closed solid, so a disc that pokes into
/// the wall is pushed back the way it came.
inline std::shared_ptr<TriangleMesh> HemisphereShell(float r, float thickness, int rings, int segments) {
  auto m = std::make_shared<TriangleMesh>();
  const float radii[2] = {r, r + thickness};
  for (float radius : radii)
    for (int i = 0; i <= rings; ++i)
      for (int j = 0; j < segments; ++j) {
        const float th = 1.5707963f * i / rings, ph = 6.2831853f * j / segments;
        m->vertices.emplace_back(radius * std::sin(th) * std::cos(ph), radius * std::cos(th),
                                 radius * std::sin(th) * std::sin(ph));
      }
  const uint32_t layer = static_cast<uint32_t>((rings + 1) * segments);
  auto at = [&](int shell, int i, int j) { return shell * layer + static_cast<uint32_t>(i * segments + (j % segments)); };
  for (int shell = 0; shell < 2; ++shell)
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        m->indices.insert(m->indices.end(), {at(shell, i, j), at(shell, i + 1, j), at(shell, i + 1, j + 1)});
        m->indices.insert(m->indices.end(), {at(shell, i, j), at(shell, i + 1, j + 1), at(shell, i, j + 1)});
      }
  for (int j = 0; j < segments; ++j) {  // the rim ring
    m->indices.insert(m->indices.end(), {at(0, rings, j), at(1, rings, j), at(1, rings, j + 1)});
    m->indices.insert(m->indices.end(), {at(0, rings, j), at(1, rings, j + 1), at(0, rings, j + 1)});
  }
  return m;
}

/// Counts the collision notifications its object receives, by the other party's tag.
class ContactProbe : public Component {
  TV_COMPONENT(ContactProbe)
 public:
  std::map<std::string, int> enters, stays;
  std::vector<Collision> log;  // every notification, in order
  bool keep = false;           // fill `log`
  bool stopOnBowl = false;     // stop dead on touching the bowl, as the table's seeds do
  void OnCollisionEnter(const Collision& c) override {
    ++enters[c.tag()];
    if (stopOnBowl && c.tag() == "Bowl")
      if (auto* rb = gameObject()->GetComponent<Rigidbody>()) rb->SetVelocity(Vec3(0));
    if (keep) log.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { ++stays[c.tag()]; }
};

/// Shakes the discs: every `period` steps an upward force of 700 × strength (strength drawn
/// from [0.25, 10]), and five steps later a second push of 500..700, for `shakeSteps` steps.
class Shaker : public Component {
  TV_COMPONENT(Shaker)
 public:
  std::vector<Rigidbody*> seeds;
  std::mt19937 rng;
  int shakeSteps = 500, period = 25, step = 0;
  void FixedUpdate() override {
    if (step < shakeSteps) {
      const int phase = step % period;
      if (phase == 0) {
        const float hs = std::uniform_real_distribution<float>(0.25f, 10.0f)(rng);
        for (Rigidbody* s : seeds) s->AddForce(Vec3(0, 700 * hs, 0));
      } else if (phase == 5) {
        for (Rigidbody* s : seeds) s->AddForce(Vec3(0, std::uniform_real_distribution<float>(500, 700)(rng), 0));
      }
    }
    ++step;
  }
};

struct PhysicsTable {
  Engine engine;
  PhysicsWorld* world = nullptr;
  GameObject* plate = nullptr;
  GameObject* bowl = nullptr;
  std::vector<GameObject*> seeds;
  Shaker* shaker = nullptr;

  explicit PhysicsTable(unsigned seed, int shakeSteps = 500) {
    world = InstallPhysics(engine);
    world->SetGravity(Vec3(0, -60, 0));
    plate = engine.CreateObject("Plate");
    plate->SetTag("Plate");
    plate->SetLayer(9);
    plate->AddComponent<CylinderCollider>(5.8f, 2.0f, Vec3(0, kPlateTop - 1.0f, 0));
    bowl = engine.CreateObject("BowlShell");
    bowl->SetTag("Bowl");
    bowl->SetLayer(9);
    bowl->transform().SetPosition(Vec3(0, kPlateTop - kBowlSink, 0));
    bowl->AddComponent<MeshCollider>(HemisphereShell(kBowlRadius, kBowlThickness, 12, 32));

    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> cell(-3, 2);
    std::uniform_real_distribution<float> angle(0, 360);
    auto* driver = engine.CreateObject("Shaker");
    shaker = driver->AddComponent<Shaker>();
    shaker->shakeSteps = shakeSteps;
    shaker->rng.seed(seed * 7919u + 1);
    for (int i = 0; i < 4; ++i) {
      auto* s = engine.CreateObject("Melon" + std::to_string(i + 1));
      s->SetTag("Melon" + std::to_string(i + 1));
      s->SetLayer(9);
      s->transform().SetPosition(Vec3(cell(rng), 1.0f + 0.3f * i, cell(rng)));
      s->transform().SetEulerAngles(Vec3(angle(rng), angle(rng), angle(rng)));
      s->AddComponent<CylinderCollider>(kSeedRadius, kSeedHeight);
      auto* rb = s->AddComponent<Rigidbody>();
      rb->SetMass(1);
      s->AddComponent<ContactProbe>()->stopOnBowl = true;
      shaker->seeds.push_back(rb);
      seeds.push_back(s);
    }
    engine.Awaken();
  }

  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine.RunFrame(0.02f);
  }
};

}  // namespace tv::testing
