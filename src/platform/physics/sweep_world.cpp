#include "platform/physics/sweep_world_internal.h"

namespace tv {

namespace {

// The closest approaching hit of a swept sphere with a fixed or moved-by-code body.
class FixedOnlySweep : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  FixedOnlySweep(btCollisionObject* me, const btVector3& from, const btVector3& to, btDispatcher* dispatcher,
                 btScalar allowedPenetration)
      : ClosestConvexResultCallback(from, to), me_(me), dispatcher_(dispatcher), allowed_(allowedPenetration) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == me_ || !other->isStaticOrKinematicObject()) return false;
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    return dispatcher_->needsCollision(me_, other) && dispatcher_->needsResponse(me_, other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (result.m_hitCollisionObject == me_ || !result.m_hitCollisionObject->hasContactResponse()) return 1;
    // A hit while moving away from the surface (or barely into it) is no impact.
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    if (result.m_hitNormalLocal.dot(motion) >= -allowed_) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  btCollisionObject* me_;
  btDispatcher* dispatcher_;
  btScalar allowed_;
};

}  // namespace

bool SweepWorld::Sweep(btRigidBody& body, const btTransform& predicted, Hit& hit) {
  const btScalar motion2 = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
  const btScalar threshold2 = body.getCcdSquareMotionThreshold();
  if (!getDispatchInfo().m_useContinuous || threshold2 == 0 || motion2 <= threshold2) return false;
  if (!body.getCollisionShape()->isConvex()) return false;
  FixedOnlySweep sweep(&body, body.getWorldTransform().getOrigin(), predicted.getOrigin(), getDispatcher(),
                       getDispatchInfo().m_allowedCcdPenetration);
  sweep.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
  sweep.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
  btSphereShape sphere(body.getCcdSweptSphereRadius());
  btTransform to = predicted;
  to.setBasis(body.getWorldTransform().getBasis());
  convexSweepTest(&sphere, body.getWorldTransform(), to, sweep);
  if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1) return false;
  hit.object = sweep.m_hitCollisionObject;
  hit.fraction = sweep.m_closestHitFraction;
  hit.normal = sweep.m_hitNormalWorld;
  return true;
}

void SweepWorld::integrateTransforms(btScalar timeStep) {
  // As Bullet's own, with the sweep above.
  ForEachMovingBody(timeStep, [&](btRigidBody& body, btTransform& predicted, bool hits, const Hit& hit) {
    if (hits) {
      // Stops where the sweep first touched; the contact takes over on the next step.
      body.setHitFraction(hit.fraction);
      body.predictIntegratedTransform(timeStep * hit.fraction, predicted);
      body.setHitFraction(0);
    }
    body.proceedToTransform(predicted);
  });
}

void SweepWorld::createPredictiveContacts(btScalar timeStep) {
  // As Bullet's own, with the sweep above: a contact point ahead of a fast body, where its path
  // meets a fixed body, so the solver slows it before it gets there.
  releasePredictiveContacts();
  ForEachMovingBody(timeStep, [&](btRigidBody& body, const btTransform& predicted, bool hits, const Hit& hit) {
    if (!hits) return;
    const btVector3 travel = (predicted.getOrigin() - body.getWorldTransform().getOrigin()) * hit.fraction;
    const btScalar distance = travel.dot(-hit.normal);
    btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, hit.object);
    m_predictiveManifolds.push_back(manifold);
    const btVector3 worldB = body.getWorldTransform().getOrigin() + travel;
    const btVector3 localB = hit.object->getWorldTransform().inverse() * worldB;
    btManifoldPoint point(btVector3(0, 0, 0), localB, hit.normal, distance);
    const int index = manifold->addManifoldPoint(point, true);
    btManifoldPoint& added = manifold->getContactPoint(index);
    added.m_combinedRestitution = 0;
    added.m_combinedFriction = gCalculateCombinedFrictionCallback(&body, hit.object);
    added.m_positionWorldOnA = body.getWorldTransform().getOrigin();
    added.m_positionWorldOnB = worldB;
  });
}

}  // namespace tv
