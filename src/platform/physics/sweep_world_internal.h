#pragma once
// Inside the physics library only: Bullet's dynamics world with one change to continuous
// collision: a fast body's sweep (the sphere Bullet moves along its path so a thin body cannot
// pass through a wall in one step) is tested against fixed and moved-by-code bodies only, never
// against other free bodies.
//
// Swept against each other, two seeds lying face to face start every sweep already overlapping
// (the sphere is wider than a seed is thick): each clamps the other's motion to nothing, and the
// pair hangs in the air, still, while its speed grows. Free bodies meet through their ordinary
// contacts; what must not be passed through (plate, bowl shell) is fixed.
#include <btBulletDynamicsCommon.h>

namespace tv {

class SweepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  struct Hit {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
  };
  /// Where body's motion this step to `predicted` first meets a fixed or moved-by-code body, when
  /// the motion is long enough to be swept at all; false when it meets none.
  bool Sweep(btRigidBody& body, const btTransform& predicted, Hit& hit);
  /// Calls visit(body, predicted, hits, hit) for each awake moving body, with where it would be after
  /// `timeStep` and whether (and where) the sweep says its path meets a fixed body.
  template <class Visit>
  void ForEachMovingBody(btScalar timeStep, Visit visit) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& body = *m_nonStaticRigidBodies[i];
      body.setHitFraction(1);
      if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
      body.predictIntegratedTransform(timeStep, predicted);
      Hit hit;
      const bool hits = Sweep(body, predicted, hit);
      visit(body, predicted, hits, hit);
    }
  }
};

}  // namespace tv
