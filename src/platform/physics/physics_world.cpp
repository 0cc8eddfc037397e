#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/near_pairs_internal.h"
#include "platform/physics/physics_body_internal.h"
#include "platform/physics/physics_tuning.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sweep_world_internal.h"

namespace tv {

namespace pt = physics_tuning;

// Bullet's contact and pair-test pools. Its default of 4096 of each (3.6 MB, every page written
// when the world is made) is far more than a table ever holds at once; past the pool Bullet
// takes memory from the heap, so a busier scene only allocates more.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct BulletParts {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SweepWorld world{&dispatcher, &broadphase, &solver, &config};
};

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 AbsScale(const GameObject& o) { return glm::abs(o.transform().lossyScale()); }

float Volume(const btCollisionShape& s) {
  btVector3 lo, hi;
  s.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 d = hi - lo;
  return std::max(1e-9f, d.x() * d.y() * d.z());
}

// A body moved by code, not by forces. Bullet marks a body made with no mass as fixed, and puts a
// fixed body outside its sleep bookkeeping: one that had once been moved stayed awake for good
// and kept every body resting on it awake too. Without the fixed mark it falls asleep again a
// while after it stops, like any other body.
void MakeKinematic(btRigidBody& b) {
  b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
}

// Wakes the sleeping bodies that a collider just switched on touches, and only those. Bullet
// would wake every body whose widened box overlaps it, for as long as the collider counts as
// awake: the bowl's shell, put back over the plate, kept all four resting seeds awake.
struct WakeTouched : btCollisionWorld::ContactResultCallback {
  // Only sleeping free bodies are asked about (the plate and the bowl meet, and are fixed).
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !o->isStaticOrKinematicObject() && !o->isActive() && ContactResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (p.getDistance() > pt::kTouchDistance) return 0;
    for (const btCollisionObjectWrapper* w : {a, b}) {
      auto* o = const_cast<btCollisionObject*>(w->getCollisionObject());
      if (!o->isStaticOrKinematicObject()) o->activate();
    }
    return 0;
  }
};

void ApplySurface(btRigidBody& b, const Collider& c) {
  b.setFriction(c.friction());
  b.setRestitution(c.bounciness());
  b.setRollingFriction(c.rollingFriction());
  b.setSpinningFriction(c.rollingFriction());
}
}  // namespace

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<BulletParts>()) {
  // Bullet keeps these two as process-wide values; every world of ours wants the same.
  gContactBreakingThreshold = pt::kContactBreakingThreshold;
  gDeactivationTime = pt::kSleepTime;
  bt_->world.getDispatchInfo().m_allowedCcdPenetration = pt::kAllowedCcdPenetration;
  bt_->world.getSolverInfo().m_numIterations = pt::kSolverIterations;
  bt_->dispatcher.setNearCallback(NearPairs);
  bt_->config.setConvexConvexMultipointIterations(pt::kContactPerturbations, pt::kContactPerturbationBelow);
  bt_->config.setPlaneConvexMultipointIterations(pt::kContactPerturbations, pt::kContactPerturbationBelow);
  gravity_ = appliedGravity_ = Vec3(pt::kDefaultGravity[0], pt::kDefaultGravity[1], pt::kDefaultGravity[2]);
  bt_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  while (!records_.empty()) DropRecord(records_.back().get());
  for (Rigidbody* rb : bodies_) rb->world_ = nullptr;
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->attached_ = nullptr;
  }
}

void PhysicsWorld::SetGravity(Vec3 g) {
  if (!Finite(g)) {
    Log::Warning("physics gravity must be a finite vector; kept the old one");
    return;
  }
  gravity_ = g;
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](auto& r) { return r->rigidbody; }));
}

int PhysicsWorld::staticColliderCount() const {
  return static_cast<int>(records_.size()) - bodyCount();
}

// --- registration ---

void PhysicsWorld::Register(Rigidbody* rb) {
  if (rb->world_) return;
  rb->world_ = this;
  rb->id_ = nextId_++;
  rb->rebuild_ = true;
  bodies_.push_back(rb);
  structureDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
  if (rb->world_ != this) return;
  if (rb->record_) DropRecord(rb->record_);  // out of the Bullet world now
  std::erase(bodies_, rb);
  for (Collider* c : colliders_)
    if (c->attached_ == rb) c->attached_ = nullptr;  // it stays, as a static collider
  rb->world_ = nullptr;
  structureDirty_ = true;
}

void PhysicsWorld::Register(Collider* c) {
  if (c->world_) return;
  c->world_ = this;
  c->id_ = nextId_++;
  if (!c->shape_) c->shapeDirty_ = true;  // a collider switched on again keeps the shape it had
  c->attached_ = nullptr;
  colliders_.push_back(c);
  structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->world_ != this) return;
  if (BodyRecord* rec = c->record_) {
    if (rec->rigidbody) rec->rigidbody->rebuild_ = true;
    DropRecord(rec);  // the body returns without this collider at the next step
  }
  std::erase(colliders_, c);
  std::erase_if(touching_, [&](auto& k) { return k.first == c->id_ || k.second == c->id_; });
  c->world_ = nullptr;
  c->attached_ = nullptr;
  // The shape stays with the collider (nothing in the world points at it any more): switched on
  // again at the same scale, it comes back without being built anew.
  structureDirty_ = true;
}

void PhysicsWorld::SurfaceChanged(Collider* c) {
  // A record not yet made takes the surface when it is made.
  BodyRecord* rec = c->record_;
  if (rec && rec->body && !rec->colliders.empty()) ApplySurface(*rec->body, *rec->colliders[0]);
}

void PhysicsWorld::DropRecord(BodyRecord* rec) {
  bt_->world.removeRigidBody(rec->body.get());
  if (Rigidbody* rb = rec->rigidbody) {
    rb->SaveState();
    rb->record_ = nullptr;
    rb->rebuild_ = true;
    structureDirty_ = true;
  }
  for (Collider* c : rec->colliders)
    if (c->record_ == rec) c->record_ = nullptr;
  structureDirty_ = true;
  std::erase_if(records_, [&](auto& r) { return r.get() == rec; });
}

Rigidbody* PhysicsWorld::FindAttachedBody(const Collider* c) const {
  for (const Transform* t = &c->gameObject()->transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
      if (rb->world_ == this) return rb;
  return nullptr;
}

// --- structure ---

void PhysicsWorld::SyncStructure() {
  for (Collider* c : colliders_)
    if (AbsScale(*c->gameObject()) != c->builtScale_) {
      c->shapeDirty_ = true;
      structureDirty_ = true;
    }
  if (!structureDirty_) return;
  structureDirty_ = false;

  // Which body each collider belongs to; shapes that changed are rebuilt (after their old Bullet
  // object is gone, since that object points at the old shape).
  for (Collider* c : colliders_) {
    Rigidbody* rb = FindAttachedBody(c);
    if (rb == c->attached_ && !c->shapeDirty_) continue;
    if (BodyRecord* rec = c->record_) DropRecord(rec);
    if (c->attached_) c->attached_->rebuild_ = true;
    if (rb) rb->rebuild_ = true;
    c->attached_ = rb;
    if (c->shapeDirty_) {
      c->shape_.reset();
      c->builtScale_ = AbsScale(*c->gameObject());
      c->shape_ = c->BuildShape(c->builtScale_);
      c->shapeDirty_ = false;
    }
  }
  for (Rigidbody* rb : bodies_)
    if (rb->rebuild_) RebuildBody(rb);

  // Static colliders (and every mesh collider): a Bullet object of their own.
  for (Collider* c : colliders_) {
    if (c->record_ || !c->shape_ || (c->attached_ && !c->concave())) continue;
    const Transform& t = c->gameObject()->transform();
    auto rec = std::make_unique<BodyRecord>();
    rec->colliders = {c};
    rec->offset = c->center() * c->builtScale_;
    rec->lastPos = t.position();
    rec->lastRot = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c->shape_->get());
    ci.m_startWorldTransform = rec->BodyTransform(rec->lastPos, rec->lastRot);
    rec->body = std::make_unique<btRigidBody>(ci);
    MakeKinematic(*rec->body);
    rec->body->setUserPointer(rec.get());
    rec->body->setSleepingThresholds(pt::kSleepLinearVelocity, pt::kSleepAngularVelocity);
    ApplySurface(*rec->body, *c);
    bt_->world.addRigidBody(rec->body.get());
    WakeTouched wake;
    bt_->world.contactTest(rec->body.get(), wake);
    c->record_ = rec.get();
    records_.push_back(std::move(rec));
  }

  // A mesh collider under a rigid body travels with that body: the two never collide, or the
  // body would be pushed by its own surface every step.
  for (Collider* c : colliders_) {
    if (!c->attached_ || !c->concave() || !c->record_ || !c->attached_->record_) continue;
    btCollisionObject* mesh = c->record_->body.get();
    btCollisionObject* body = c->attached_->record_->body.get();
    if (mesh->checkCollideWith(body)) mesh->setIgnoreCollisionCheck(body, true);
    if (body->checkCollideWith(mesh)) body->setIgnoreCollisionCheck(mesh, true);
  }
}

// Builds the Bullet body of a rigid body from the colliders that belong to it: one shape used
// directly when it sits unrotated on the body, else a compound placed around the colliders'
// volume-weighted centre.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
  rb->rebuild_ = false;
  if (rb->record_) DropRecord(rb->record_);
  rb->rebuild_ = false;
  const Transform& bt = rb->gameObject()->transform();
  const Vec3 P = bt.position();
  const Quat R = bt.rotation();
  const Quat invR = glm::inverse(R);

  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = rb;
  std::vector<std::pair<Vec3, Quat>> poses;
  for (Collider* c : colliders_) {
    if (c->attached_ != rb || c->concave() || !c->shape_) continue;
    const Transform& ct = c->gameObject()->transform();
    const Quat relRot = glm::normalize(invR * ct.rotation());
    const Vec3 relPos = invR * (ct.position() - P) + relRot * (c->center() * c->builtScale_);
    rec->colliders.push_back(c);
    poses.emplace_back(relPos, relRot);
  }

  btCollisionShape* shape = nullptr;
  if (rec->colliders.empty()) {
    rec->ownShape = std::make_unique<btEmptyShape>();
    shape = rec->ownShape.get();
  } else if (rec->colliders.size() == 1 && std::abs(std::abs(poses[0].second.w) - 1) < 1e-6f) {
    shape = rec->colliders[0]->shape_->get();
    rec->offset = poses[0].first;
  } else {
    Vec3 centre(0);
    float total = 0;
    for (size_t i = 0; i < poses.size(); ++i) {
      const float v = Volume(*rec->colliders[i]->shape_->get());
      centre += poses[i].first * v;
      total += v;
    }
    rec->offset = centre / total;
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(poses.size()));
    for (size_t i = 0; i < poses.size(); ++i)
      compound->addChildShape(ToBt(poses[i].first - rec->offset, poses[i].second), rec->colliders[i]->shape_->get());
    rec->compound = true;
    rec->ownShape = std::move(compound);
    shape = rec->ownShape.get();
  }

  const bool kinematic = rb->isKinematic_;
  const float mass = kinematic ? 0.0f : rb->mass_;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (rec->colliders.empty())
      inertia = btVector3(1, 1, 1) * (0.4f * mass);
    else
      shape->calculateLocalInertia(mass, inertia);
    inertia *= ToBt(rb->inertiaScale_);
  }
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
  ci.m_startWorldTransform = rec->BodyTransform(P, R);
  ci.m_linearDamping = 0;  // drag is ours (see PhysicsStep)
  ci.m_angularDamping = 0;
  ci.m_linearSleepingThreshold = pt::kSleepLinearVelocity;
  ci.m_angularSleepingThreshold = pt::kSleepAngularVelocity;
  rec->body = std::make_unique<btRigidBody>(ci);
  btRigidBody& b = *rec->body;
  b.setUserPointer(rec.get());
  if (!rec->colliders.empty()) ApplySurface(b, *rec->colliders[0]);
  if (kinematic) MakeKinematic(b);
  if (!rb->useGravity_) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!kinematic && !rec->colliders.empty()) {
    rec->minHalfExtent = MinHalfExtent(*shape);
    b.setCcdMotionThreshold(rec->minHalfExtent * pt::kCcdMotionFraction);
    b.setCcdSweptSphereRadius(MaxHalfExtent(*shape) * pt::kCcdSweptSphereFraction);
  }
  if (rec->colliders.empty())
    bt_->world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, 0);  // nothing to touch
  else
    bt_->world.addRigidBody(&b);
  b.setGravity(rb->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  if (!kinematic) {
    b.setLinearVelocity(ToBt(rb->velocity_ + rb->pendingDv_));
    b.setAngularVelocity(ToBt(rb->angularVelocity_));
    if (rb->pendingTorque_ != Vec3(0)) b.applyTorqueImpulse(ToBt(rb->pendingTorque_));
  }
  rb->pendingDv_ = rb->pendingTorque_ = Vec3(0);
  rec->lastPos = P;
  rec->lastRot = R;
  for (Collider* c : rec->colliders) c->record_ = rec.get();
  rb->record_ = rec.get();
  records_.push_back(std::move(rec));
}

// --- poses ---

void PhysicsWorld::SyncPoses() {
  for (auto& recPtr : records_) {
    BodyRecord& rec = *recPtr;
    btRigidBody& b = *rec.body;
    Rigidbody* rb = rec.rigidbody;
    const Transform& t = rb ? rb->gameObject()->transform() : rec.colliders[0]->gameObject()->transform();
    Vec3 P = t.position();
    Quat R = t.rotation();
    // A body asked to sleep where it lay, and moved by code since, is not at rest there.
    if (rb && rb->sleepPending_ && (P != rb->sleepPos_ || R != rb->sleepRot_)) rb->sleepPending_ = false;
    bool changed = P != rec.lastPos || R != rec.lastRot;
    if (rb && rb->hasMovePos_) P = rb->movePos_, changed = true;
    if (rb && rb->hasMoveRot_) R = rb->moveRot_, changed = true;
    if (!rb) {
      // A static collider still since before the last step (its velocity is zero again) sleeps
      // at once: awake, Bullet would keep waking every body near it. Moved again, it wakes.
      if (!changed && !rec.movedLastStep && b.isActive()) b.setActivationState(ISLAND_SLEEPING);
      rec.movedLastStep = changed;
    }
    if (!changed) continue;
    const btTransform target = rec.BodyTransform(P, R);
    b.activate(true);
    if (b.isKinematicObject()) {
      // Travels there during the step (Bullet takes its velocity from the last pose) unless the
      // jump is too long to be a motion.
      b.setWorldTransform(target);
      if (glm::length(P - rec.lastPos) > pt::kKinematicTeleportDistance) b.setInterpolationWorldTransform(target);
    } else {
      b.setCenterOfMassTransform(target);  // teleport; velocity kept
    }
    rec.lastPos = P;
    rec.lastRot = R;
    if (rb && (rb->hasMovePos_ || rb->hasMoveRot_)) {
      Transform& wt = rb->gameObject()->transform();
      wt.SetPosition(P);
      wt.SetRotation(R);
      rec.lastPos = wt.position();
      rec.lastRot = wt.rotation();
    }
    if (rb) rb->hasMovePos_ = rb->hasMoveRot_ = false;
  }
}

void PhysicsWorld::WriteBack() {
  for (auto& recPtr : records_) {
    BodyRecord& rec = *recPtr;
    if (!rec.rigidbody || rec.body->isKinematicObject() || !rec.body->isActive()) continue;
    Vec3 p;
    Quat q;
    rec.ObjectPose(rec.body->getWorldTransform(), p, q);
    Transform& t = rec.rigidbody->gameObject()->transform();
    t.SetPosition(p);
    t.SetRotation(q);
    rec.lastPos = t.position();
    rec.lastRot = t.rotation();
  }
}

// --- step ---

void PhysicsWorld::PhysicsStep(Engine&, float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  SyncStructure();
  SyncPoses();

  const bool gravityChanged = gravity_ != appliedGravity_;
  if (gravityChanged) {
    bt_->world.setGravity(ToBt(gravity_));
    appliedGravity_ = gravity_;
  }
  for (Rigidbody* rb : bodies_) {
    if (!rb->record_ || rb->isKinematic_) continue;
    btRigidBody& b = *rb->record_->body;
    if (gravityChanged && rb->useGravity_) {
      b.setGravity(ToBt(gravity_));
      b.activate(true);  // resting bodies roll when gravity tilts
    }
    if (!b.isActive()) continue;
    // Drag as the game engine defines it: a factor per step, not an exponential decay.
    if (rb->drag_ > 0) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb->drag_ * dt)));
    if (rb->angularDrag_ > 0) b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb->angularDrag_ * dt)));
  }

  bt_->world.stepSimulation(dt, 0);  // exactly one step of dt
  WriteBack();
  // Bodies laid down at rest by code have had their step there (its contacts are those of that
  // place): asleep now, still, where they were laid.
  for (Rigidbody* rb : bodies_) {
    if (!rb->sleepPending_ || !rb->record_) continue;
    rb->sleepPending_ = false;
    if (rb->isKinematic_) continue;
    BodyRecord& rec = *rb->record_;
    btRigidBody& b = *rec.body;
    Transform& t = rb->gameObject()->transform();
    t.SetPosition(rb->sleepPos_);
    t.SetRotation(rb->sleepRot_);
    rec.lastPos = t.position();
    rec.lastRot = t.rotation();
    const btTransform laid = rec.BodyTransform(rec.lastPos, rec.lastRot);
    b.setWorldTransform(laid);
    b.setInterpolationWorldTransform(laid);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    b.setActivationState(ISLAND_SLEEPING);
  }
  DeliverContacts();
}

// --- contacts ---

void PhysicsWorld::DeliverContacts() {
  std::vector<TouchingPair>& now = touchingNow_;
  now.clear();
  btCollisionDispatcher& d = bt_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    auto* r0 = static_cast<BodyRecord*>(m->getBody0()->getUserPointer());
    auto* r1 = static_cast<BodyRecord*>(m->getBody1()->getUserPointer());
    if (!r0 || !r1) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > pt::kTouchDistance) continue;
      Collider* a = r0->ColliderAt(pt.m_index0);
      Collider* b = r1->ColliderAt(pt.m_index1);
      if (!a || !b || a == b) continue;
      if (a->id_ > b->id_) std::swap(a, b);
      now.push_back({{a->id_, b->id_}, a, b});
    }
  }
  // One entry a pair, in the order of the pairs' serial numbers (a pair names the same two
  // colliders wherever it was found).
  auto byKey = [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; };
  std::sort(now.begin(), now.end(), byKey);
  now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.key == y.key; }), now.end());

  touchingBefore_.swap(touching_);
  touching_.clear();
  auto send = [](Collider* self, Collider* other, bool stay) {
    Collision col;
    col.collider = other;
    col.gameObject = other->ownerObject();
    col.rigidbody = other->attachedRigidbody();
    col.thisCollider = self;
    GameObject* owner = self->ownerObject();
    GameObject* own = self->gameObject();
    for (GameObject* target : {owner, own == owner ? nullptr : own}) {
      if (!target) continue;
      if (stay)
        target->SendCollisionStay(col);
      else
        target->SendCollisionEnter(col);
    }
  };
  for (const TouchingPair& p : now) {
    // A notification may have removed either party.
    if (p.a->world_ != this || p.b->world_ != this) continue;
    const bool stay = std::binary_search(touchingBefore_.begin(), touchingBefore_.end(), p.key);
    touching_.push_back(p.key);  // in order: the list stays sorted
    send(p.a, p.b, stay);
    if (p.a->world_ != this || p.b->world_ != this) continue;
    send(p.b, p.a, stay);
  }
  // Pairs whose colliders left during the notifications are forgotten.
  std::erase_if(touching_, [&](const PairKey& k) {
    auto it = std::lower_bound(now.begin(), now.end(), TouchingPair{k, nullptr, nullptr}, byKey);
    return it == now.end() || it->key != k || it->a->world_ != this || it->b->world_ != this;
  });
}

// --- ray casts ---

namespace {
struct MaskedClosestRay : btCollisionWorld::RayResultCallback {
  int mask = kAllLayers;
  Collider* best = nullptr;
  btVector3 normal{0, 0, 0};

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* rec = static_cast<BodyRecord*>(r.m_collisionObject->getUserPointer());
    if (!rec || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    Collider* c = rec->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!c) return m_closestHitFraction;
    const GameObject* go = c->gameObject();
    if (!go->activeInHierarchy() || go->destroyRequested() || !(mask & (1 << go->layer())))
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  const Vec3 dir = direction / len;
  const float dist = std::min(maxDistance, pt::kMaxRayDistance);

  SyncStructure();
  SyncPoses();
  bt_->world.updateAabbs();

  MaskedClosestRay cb;
  cb.mask = layerMask;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  bt_->world.rayTest(from, to, cb);
  if (!cb.best) return false;
  Collider* c = cb.best;
  hit.collider = c;
  hit.colliderObject = c->gameObject();
  hit.rigidbody = c->attachedRigidbody();
  hit.rigidbodyObject = hit.rigidbody ? hit.rigidbody->gameObject() : hit.colliderObject;
  hit.distance = cb.m_closestHitFraction * dist;
  hit.point = origin + dir * hit.distance;
  const Vec3 nrm = FromBt(cb.normal);
  hit.normal = glm::length(nrm) > 0 ? glm::normalize(nrm) : Vec3(0);
  return true;
}

PhysicsWorld* InstallPhysics(Engine& engine) {
  auto world = std::make_unique<PhysicsWorld>();
  PhysicsWorld* w = world.get();
  engine.AddSubsystem(std::move(world));
  engine.Provide<PhysicsWorld>(w);
  return w;
}

}  // namespace tv
