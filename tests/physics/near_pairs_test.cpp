// The narrow phase leaves out pairs of convex bodies that cannot touch this step. The promise
// that matters: a pair left out is one Bullet's own test would have found no contact point for.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>

#include "platform/physics/near_pairs_internal.h"
#include "platform/physics/physics_tuning.h"

namespace tv::testing {
namespace {

namespace pt = physics_tuning;

// A collision world set up as the game's: multipoint contact tests and its breaking distance.
struct PairWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::unique_ptr<btCollisionShape> shapeA, shapeB;
  btCollisionObject a, b;

  PairWorld(std::unique_ptr<btCollisionShape> sa, const btTransform& ta, std::unique_ptr<btCollisionShape> sb,
            const btTransform& tb)
      : shapeA(std::move(sa)), shapeB(std::move(sb)) {
    gContactBreakingThreshold = pt::kContactBreakingThreshold;
    config.setConvexConvexMultipointIterations(pt::kContactPerturbations, pt::kContactPerturbationBelow);
    a.setCollisionShape(shapeA.get());
    b.setCollisionShape(shapeB.get());
    // Apart first (0.7: inside the broadphase's reach, outside the manifold's), so the pair's
    // manifold exists and is empty when the case begins.
    b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f - Half(*shapeB, 1), 0)));
    a.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f + Half(*shapeA, 1), 0)));
    world.addCollisionObject(&a);
    world.addCollisionObject(&b);
    world.performDiscreteCollisionDetection();
    a.setWorldTransform(ta);
    b.setWorldTransform(tb);
    world.updateAabbs();
    world.computeOverlappingPairs();
  }
  static float Half(const btCollisionShape& s, int axis) {
    btVector3 lo, hi;
    s.getAabb(btTransform::getIdentity(), lo, hi);
    return (hi[axis] - lo[axis]) / 2;
  }
  btBroadphasePair* Pair() {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    return cache->getNumOverlappingPairs() ? &cache->getOverlappingPairArray()[0] : nullptr;
  }
  int PointsAfterBulletsTest() {
    btBroadphasePair* p = Pair();
    btCollisionDispatcher::defaultNearCallback(*p, dispatcher, world.getDispatchInfo());
    btManifoldArray m;
    p->m_algorithm->getAllContactManifolds(m);
    return m.size() ? m[0]->getNumContacts() : 0;
  }
};

std::unique_ptr<btCollisionShape> Seed() {
  auto s = std::make_unique<btCylinderShape>(btVector3(0.5f, 0.125f, 0.5f));
  s->setMargin(pt::kConvexMargin);
  return s;
}

std::unique_ptr<btCollisionShape> Box(btVector3 half) {
  auto s = std::make_unique<btBoxShape>(half);
  s->setMargin(pt::kConvexMargin);
  return s;
}

TEST(NearPairs, ASeedRestingOnThePlateIsNotTestedAgainstTheMatBelow) {
  // The seed's centre 0.125 above the plate's floor at 0.875; the mat's top at 0.43.
  PairWorld w(Seed(), btTransform(btQuaternion::getIdentity(), btVector3(1, 1.0f, -2)), Box(btVector3(14, 0.3f, 9)),
              btTransform(btQuaternion::getIdentity(), btVector3(0, 0.13f, 0)));
  btBroadphasePair* p = w.Pair();
  ASSERT_NE(p, nullptr) << "the widened boxes overlap, so the broadphase keeps the pair";
  ASSERT_NE(p->m_algorithm, nullptr);
  EXPECT_TRUE(CannotTouch(w.a, w.b, *p->m_algorithm));
  EXPECT_EQ(w.PointsAfterBulletsTest(), 0);
}

TEST(NearPairs, APairLeftOutIsOneBulletWouldFindNoPointFor) {
  // Seeds at any tilt beside, above and below a box or another seed, from touching to the edge
  // of the broadphase's reach.
  std::mt19937 rng(20261224);
  std::uniform_real_distribution<float> unit(-1, 1), gap(0, 1.1f), size(0.2f, 6);
  int leftOut = 0, tested = 0;
  for (int i = 0; i < 3000; ++i) {
    const bool boxes = i % 2 == 0;
    auto other = boxes ? Box(btVector3(size(rng), size(rng) * 0.3f, size(rng))) : Seed();
    btQuaternion turn(btVector3(unit(rng), unit(rng), unit(rng)).normalized(), 3.2f * unit(rng));
    btQuaternion otherTurn = boxes && i % 4 ? btQuaternion::getIdentity()
                                            : btQuaternion(btVector3(unit(rng), unit(rng), unit(rng)).normalized(),
                                                           3.2f * unit(rng));
    // Start the seed touching the other's box along a random direction, then open a gap.
    const btTransform to(otherTurn, btVector3(0, 0, 0));
    btVector3 lo, hi;
    other->getAabb(to, lo, hi);
    btVector3 dir(unit(rng), unit(rng), unit(rng));
    if (dir.length2() < 1e-4f) dir = btVector3(0, 1, 0);
    dir.normalize();
    const float reach = std::max({hi.x() * std::abs(dir.x()), hi.y() * std::abs(dir.y()), hi.z() * std::abs(dir.z())});
    const btVector3 at = dir * (reach + 0.4f + gap(rng));
    PairWorld w(Seed(), btTransform(turn, at), std::move(other), to);
    btBroadphasePair* p = w.Pair();
    if (!p || !p->m_algorithm) continue;
    btManifoldArray m;
    p->m_algorithm->getAllContactManifolds(m);
    if (m.size() != 1 || m[0]->getNumContacts() != 0) continue;
    ++tested;
    if (!CannotTouch(w.a, w.b, *p->m_algorithm)) continue;
    ++leftOut;
    ASSERT_EQ(w.PointsAfterBulletsTest(), 0) << "case " << i << ": a left-out pair would have touched";
  }
  EXPECT_GT(tested, 1000);
  EXPECT_GT(leftOut, tested / 10) << "the test must leave out a fair share of far pairs";
}

TEST(NearPairs, APairHoldingPointsIsAlwaysTested) {
  // Resting flat on a box: points in the manifold; lifted clear the next step, Bullet's own test
  // must run to let go of them.
  PairWorld w(Seed(), btTransform(btQuaternion::getIdentity(), btVector3(0, 0.13f, 0)), Box(btVector3(5, 1, 5)),
              btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
  ASSERT_GT(w.PointsAfterBulletsTest(), 0);
  w.a.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.75f, 0)));
  w.world.updateAabbs();
  w.world.computeOverlappingPairs();
  btBroadphasePair* p = w.Pair();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(CannotTouch(w.a, w.b, *p->m_algorithm));
  EXPECT_EQ(w.PointsAfterBulletsTest(), 0) << "Bullet's test drops the points once the seed is clear";
}

}  // namespace
}  // namespace tv::testing
