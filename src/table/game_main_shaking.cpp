// GameMain: the physical side of the table. The accelerometer and the shake detector, gravity,
// lifting, dragging, dropping and putting back the bowl, dragging seeds, the two-finger twist of
// the covered bowl, and laying the seeds out anew.
#include <cmath>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/random.h"
#include "flow/modules.h"
#include "table/bowl_lift.h"
#include "table/dish_shake.h"
#include "table/game_main.h"

#include "table/seed_deal.h"
#include "table/seen_turn.h"
#include "platform/core/log.h"
#include "platform/services/turn_seeds.h"
#include "table/seed_faces.h"
#include "table/table_protocol.h"
#include "table/table_tuning.h"

namespace tv {

void GameMain::ReadAccelerometer() {
  const Vec3 a = services.input->acceleration;
  _accX = ShakeDetector::Quantise(a.x);
  _accY = ShakeDetector::Quantise(a.y);
  _accZ = ShakeDetector::Quantise(a.z);
}

void GameMain::ApplyGravity() {
  // While a result is shown the uncovered seeds roll as the phone tilts: the device's Z reading
  // drives the world's vertical and its Y reading the world's depth.
  if (turn.isShowResuilt)
    services.physics->SetGravity(Vec3(-9.81f * _accX, -9.81f * _accZ, -9.81f * _accY));
  else
    services.physics->SetGravity(Vec3(0, kShakeGravity, 0));
}

void GameMain::DetectShake() {
  if (auto strength = shake.Update(_accY, engine().time().deltaTime)) ShockUP(*strength);
}

void GameMain::ShockUP(float _hs) {
  if (_MeshShockAni->GetCurrentStateName() != table::kPlateBowlShock) _MeshShockAni->SetTrigger(table::kMeshShock);
  if (_dishShake) _dishShake->Shake();
  turn.isCountSeed = false;
  turn.isShowResuilt = false;
  turn.isResetPos = true;
  turn._countSeed = 0;
  turn.wasChangeValue = false;
  shownResult.clear();
  ClearResult();
  ++shakeCount;
  for (int i = 1; i <= 4; ++i) SeedBody(i)->AddForce(Vec3(0, kShakeForce * _hs, 0), ForceMode::Force);
  Invoke(table::kCallShockAdd, kShakeSecondPushDelay);
  // The plate rings while the hand shakes it: for the first moments the seeds spring off the
  // bowl, the floor and each other; then the surfaces go dead and the seeds settle.
  SetShakeSurfaces(true);
  CancelInvoke(table::kCallSettleSurfaces);
  Invoke(table::kCallSettleSurfaces, kShakeLivelySeconds);
}

void GameMain::SetShakeSurfaces(bool lively) {
  for (int i = 1; i <= 4; ++i)
    if (Collider* c = SeedObject(i)->GetComponent<Collider>()) {
      c->SetBounciness(lively ? kSeedBounceLively : 0);
      c->SetRollingFriction(lively ? 0 : kSeedRollingFrictionSettled);
    }
  if (_meshBolw) _meshBolw->SetBounciness(lively ? kShellBounceLively : 0);
  if (_plateFloor) _plateFloor->SetBounciness(lively ? kFloorBounceLively : 0);
}

void GameMain::ShockAdd() {
  for (int i = 1; i <= 4; ++i) {
    const float r = Random::Range(kShakeSecondPushMin, kShakeSecondPushMax);
    SeedBody(i)->AddForce(Vec3(0, r, 0), ForceMode::Force);
  }
}

void GameMain::LiftBowl(Vec3 p) {
  isBowl = true;
  bowlGliding = false;  // caught again on its way aside
  _lastClick = p - bowlObject->transform().position();
  if (isAvailibleShock) {
    // Lifted from the plate: the seeds become heavy and visible, and after a shake they are
    // dealt (against the computer) or laid flat where they landed (with friends).
    SetSeedsMass(kSeedMassOpen);
    SetSeedsVisible(true);
    if (turn.isResetPos) {
      PrepareSeeds();
      PlayEffect(effectOpen);
      PlayAt(audioOpen, effectPoint, Modules::volumeA);
    }
  }
  if (_meshBolw) _meshBolw->gameObject()->SetActive(false);
  if (Rigidbody* rb = bowlObject->GetComponent<Rigidbody>()) engine().Destroy(rb);
}

void GameMain::PrepareSeeds() {
  ResetPos(isPlayWithCom ? 4 : 3);
  // The seeds are shown: the turn's money is fixed from now on, in the store too.
  if (isPlayWithCom && !turn.seen && !turn.wasChangeValue) {
    turn.seen = true;
    SeenTurn::Save(*services.prefs, fair, static_cast<int64_t>(_setLeft), static_cast<int64_t>(_setRight));
    Log::Trace("turn " + std::to_string(fair.nonce) + " seen");
  }
  // The computer's deal lays each seed flat on a free spot of the floor: at rest already. Laid
  // where they landed (with friends) two may overlap, and they are left to push apart.
  if (isPlayWithCom) LaySeedsToRest();
  turn.isResetPos = false;
}

void GameMain::LaySeedsToRest() {
  for (int i = 1; i <= 4; ++i) SeedBody(i)->Sleep();
}

void GameMain::DragBowl(Vec3 p) {
  Transform& t = bowlObject->transform();
  // The bowl follows the finger half way each frame. Set down on a stake label it does not hide
  // it: the labels are drawn over everything.
  const Vec3 target(p.x - _lastClick.x, kBowlLiftHeight, p.z - _lastClick.z);
  t.SetPosition(t.position() + (target - t.position()) * kBowlFollow);
  t.SetRotation(Quat(1, 0, 0, 0));
  playEffectCloseBowl = false;
  PoseBowlLift();
}

void GameMain::PoseBowlLift() {
  if (!bowlLift) return;
  const Vec3 at = bowlObject->transform().position();
  const BowlLiftPose pose = isBowl ? BowlLiftFor(Vec2(at.x, at.z), bowlRimRadius, bowlRimHeight) : BowlLiftPose{};
  bowlLift->transform().SetLocalPosition(pose.position);
  bowlLift->transform().SetLocalRotation(pose.rotation);
}

void GameMain::ReleaseBowl() {
  isBowl = false;
  // Open but still partly over the plate, a bowl set down level where it is would hide some of
  // it again: it comes level and glides on out along its way first.
  const Vec3 at = bowlObject->transform().position();
  const Vec2 offset(at.x, at.z);
  const float d = glm::length(offset);
  if (IsBowlOpen(d * d) && d < kBowlSetAsideRadius) {
    // Drawn away from the player it goes on the same way; drawn towards the player it goes
    // sideways instead, keeping its depth, so it never comes to rest at the screen's near edge
    // under the buttons there.
    Vec2 out = offset / d * kBowlSetAsideRadius;
    if (offset.y < 0) {
      const float side = offset.x < 0 ? -1.0f : 1.0f;
      out = Vec2(side * std::sqrt(kBowlSetAsideRadius * kBowlSetAsideRadius - offset.y * offset.y), offset.y);
    }
    bowlAsideAt = Vec3(out.x, at.y, out.y);
    bowlGliding = true;
    PoseBowlLift();  // level
    return;
  }
  SetBowlDown();
}

void GameMain::GlideBowlAside() {
  if (!bowlGliding) return;
  Transform& t = bowlObject->transform();
  const Vec3 next = t.position() + (bowlAsideAt - t.position()) * kBowlFollow;
  t.SetPosition(next);
  if (glm::length(bowlAsideAt - next) > 0.05f) return;
  t.SetPosition(bowlAsideAt);
  bowlGliding = false;
  SetBowlDown();
}

void GameMain::SetBowlDown() {
  PoseBowlLift();  // set down level, where it is
  if (!bowlObject->GetComponent<BoxCollider>()) {
    auto* box = bowlObject->AddComponent<BoxCollider>();
    box->SetSize(kBowlBoxSize);
    box->SetCenter(kBowlBoxCenter);
  }
  if (!bowlObject->GetComponent<Rigidbody>()) {
    auto* rb = bowlObject->AddComponent<Rigidbody>();
    rb->SetMass(kBowlMass);
    rb->SetDrag(kBowlDrag);
    rb->SetAngularDrag(kBowlAngularDrag);
    rb->SetVelocity(kBowlDropVelocity);
  }
  engine().Awaken();
}

void GameMain::DecideOpenOrClosed(float d2) {
  isBetting = true;
  if (IsBowlOverPlate(d2)) {
    isAvailibleShock = true;
    ResetRigidbodyBowl();
    ClearResult();  // the plate is covered: the last result is no longer what lies under it
    if (!playEffectCloseBowl) {
      playEffectCloseBowl = true;
      PlayEffect(effectClose);
      PlayAt(audioClose, effectPoint, Modules::volumeA);
    }
  } else {
    isAvailibleShock = false;
    playEffectCloseBowl = false;
  }
}

void GameMain::ResetRigidbodyBowl() {
  if (auto* box = bowlObject->GetComponent<BoxCollider>()) engine().Destroy(box);
  if (auto* rb = bowlObject->GetComponent<Rigidbody>()) engine().Destroy(rb);
  bowlObject->transform().SetPosition(Vec3(0, 0, 0));
  bowlObject->transform().SetEulerAngles(Vec3(0, 0, 0));
  // On a following frame: the current frame's duration from now.
  Invoke(table::kCallResetMeshBowl, engine().time().deltaTime);
}

void GameMain::ResetMeshBowl() {
  bowlObject->SetActive(false);
  if (_meshBolw) _meshBolw->gameObject()->SetActive(true);
  bowlObject->SetActive(true);
  SetSeedsMass(kSeedMassCovered);
  SetSeedsVisible(false);
}

void GameMain::GrabSeed(int seed, Vec3 p) {
  bool* flags[] = {&isMelon1, &isMelon2, &isMelon3, &isMelon4};
  *flags[seed - 1] = true;
  _lastClick = p - SeedObject(seed)->transform().position();
}

void GameMain::DragSeeds(Vec3 p) {
  const bool held[] = {isMelon1, isMelon2, isMelon3, isMelon4};
  for (int i = 1; i <= 4; ++i) {
    if (!held[i - 1]) continue;
    const Vec3 target(p.x - _lastClick.x, kSeedDragHeight, p.z - _lastClick.z);
    if (target.x * target.x + target.z * target.z > kSeedDragRadius * kSeedDragRadius) continue;
    Transform& t = SeedObject(i)->transform();
    // The first seed follows the finger softly, the others are placed on it at once.
    t.SetPosition(i == 1 ? t.position() + (target - t.position()) * kSeedFollow : target);
  }
}

void GameMain::Twist() {
  const InputState* in = services.input;
  const Vec3 bp = bowlObject->transform().position();
  if (glm::dot(bp, bp) >= 1e-10f) return;  // only the covered bowl turns
  Camera* cam = Camera::main();
  if (!cam) return;
  const Touch& first = in->GetTouch(0);
  RaycastHit hit;
  if (!services.physics->Raycast(cam->ScreenPointToRay(first.position), hit, kTouchRayLength, kTouchMask)) return;
  GameObject* owner = hit.rigidbodyObject;
  if (!owner || !(owner->CompareTag(table::kTagBowl) || owner->CompareTag(table::kTagPlate))) return;
  const bool began = in->GetTouch(0).phase == TouchPhase::Began || in->GetTouch(1).phase == TouchPhase::Began;
  if (began && _audioXoay) {
    if (turn.isResetPos) PrepareSeeds();
    PlayAt(_audioXoay, bowlObject->transform().position(), Modules::volumeA);
  }
  if (first.phase == TouchPhase::Moved) {
    const bool leftHalf = first.position.x <= static_cast<float>(engine().screen().width / 2);
    const float degrees = leftHalf ? first.deltaPosition.y : -first.deltaPosition.y;
    bowlObject->transform().Rotate(Vec3(0, 1, 0), degrees, true);
  }
}

void GameMain::ResetPos(int _typeReset) {
  if (_typeReset < 1 || _typeReset > 4) return;
  // The computer's deal: each seed on a free grid point. Type 4 deals the sealed turn, from the
  // turn's own stream only; the reset button's type 2 is a fresh look at the plate, from the
  // table's general random numbers.
  // With friends the first lay, when the table opens, comes from a fresh turn seed, as it always
  // has: a table opened with --seed N starts from the same plate as before.
  Deal deal;
  if (_typeReset == 4 && fair.sealed())
    deal = fair.deal();
  else if (_typeReset == 4)
    deal = FirstSchemeDeal(TurnSeeds::Next());
  else if (_typeReset == 2)
    deal = DealSeeds([](int a, int b) { return Random::Range(a, b); });
  for (int i = 1; i <= 4; ++i) {
    Transform& t = SeedObject(i)->transform();
    SeedBody(i)->SetVelocity(Vec3(0));
    switch (_typeReset) {
      case 1: {
        const int x = Random::Range(-3, 3);
        const float h = Random::Range(2.0f, 4.0f);
        const int z = Random::Range(-3, 3);
        t.SetPosition(Vec3(x, h, z));
        break;
      }
      case 2:
      case 4:
        t.SetPosition(Vec3(deal.seeds[static_cast<size_t>(i - 1)].x, 1, deal.seeds[static_cast<size_t>(i - 1)].z));
        t.SetLocalEulerAngles(deal.seeds[static_cast<size_t>(i - 1)].euler());
        break;
      case 3: {
        t.SetRotation(EulerToQuat(LayFlat(t.eulerAngles())));
        const Vec3 p = t.position();
        const float r = std::hypot(p.x, p.z);
        const float in = r > kSeedFlatRadius ? kSeedFlatRadius / r : 1;
        t.SetPosition(Vec3(p.x * in, 1, p.z * in));
        break;
      }
    }
  }
  if (_typeReset == 2 || _typeReset == 4) {
    bowlGliding = false;  // put back over the plate, it no longer makes its way aside
    bowlObject->transform().SetPosition(Vec3(0, 0, 0));
    bowlObject->transform().SetRotation(Quat(1, 0, 0, 0));
    if (_typeReset == 2) ResetRigidbodyBowl();
  }
}

void GameMain::PlayEffect(GameObject* templ) {
  if (!effectParticle || effectParticle->childCount() > 2 || !templ) return;
  GameObject* fx = engine().Instantiate(templ, effectPoint, Quat(1, 0, 0, 0));
  fx->SetActive(true);
  fx->transform().SetParent(effectParticle, true);
}

void GameMain::SetSeedsMass(float mass) {
  // A seed at rest stays at rest, heavy or light: one asleep goes back to sleep after a step.
  for (int i = 1; i <= 4; ++i) {
    Rigidbody* rb = SeedBody(i);
    const bool resting = rb->IsSleeping();
    rb->SetMass(mass);
    if (resting) rb->Sleep();
  }
}

void GameMain::SetSeedsVisible(bool visible) {
  // Each seed shows itself through the first visual mesh on it or below it.
  for (int i = 1; i <= 4; ++i)
    if (auto* r = SeedObject(i)->GetComponentInChildren<MeshRenderer>()) r->SetEnabled(visible);
}

}  // namespace tv
