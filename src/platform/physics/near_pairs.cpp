#include "platform/physics/near_pairs_internal.h"

namespace tv {

bool CannotTouch(const btCollisionObject& a, const btCollisionObject& b, btCollisionAlgorithm& algorithm) {
  const btCollisionShape* sa = a.getCollisionShape();
  const btCollisionShape* sb = b.getCollisionShape();
  // Only two single convex shapes: meshes and compounds cull their own parts.
  if (!sa->isConvex() || !sb->isConvex()) return false;
  static thread_local btManifoldArray manifolds;
  manifolds.resize(0);
  algorithm.getAllContactManifolds(manifolds);
  // No manifold yet: the first test makes it (in the order Bullet would).
  if (manifolds.size() != 1 || manifolds[0]->getNumContacts() > 0) return false;
  const btScalar reach = manifolds[0]->getContactBreakingThreshold();
  btVector3 loA, hiA, loB, hiB;
  sa->getAabb(a.getWorldTransform(), loA, hiA);  // margins included
  sb->getAabb(b.getWorldTransform(), loB, hiB);
  for (int i = 0; i < 3; ++i)
    if (loB[i] - hiA[i] > reach || loA[i] - hiB[i] > reach) return true;
  return false;
}

void NearPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (pair.m_algorithm && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (CannotTouch(*a, *b, *pair.m_algorithm)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace tv
