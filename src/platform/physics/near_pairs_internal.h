#pragma once
// Inside the physics library only: the narrow phase's test of one broadphase pair, with the pairs
// that cannot touch left out.
//
// The broadphase keeps a pair while the two bodies' boxes, each widened by Bullet's contact
// breaking distance, overlap: a seed resting on the plate has the felt mat and the table below it
// as pairs all the time. For each such pair of convex bodies Bullet runs its closest-point test
// and, because the pair found fewer points than it wants, the same test again with one body
// slightly turned: three searches a step that find nothing.
#include <btBulletDynamicsCommon.h>

namespace tv {

/// True when the pair holds no contact points and the two bodies' own boxes lie further apart,
/// along one axis, than the distance at which their manifold would keep a point: this step's
/// test cannot add one. A pair that already holds points is always tested, so it lets go of them
/// as Bullet does.
bool CannotTouch(const btCollisionObject& a, const btCollisionObject& b, btCollisionAlgorithm& algorithm);

/// Bullet's near callback, skipping the pairs above.
void NearPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace tv
