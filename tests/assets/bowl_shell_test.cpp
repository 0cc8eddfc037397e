// The shell that keeps the seeds under the covered bowl: closed, with room over the plate to throw
// a seed, and with no flat part of its ceiling over the plate (a seed thrown up against a flat
// ceiling comes back on the face it left).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/meshes.h"
#include "platform/physics/collider.h"
#include "table/table_tuning.h"

namespace tv {
namespace {

using S = TableShapes;

TEST(BowlShell, ItsCeilingLeansEverywhereOverThePlateAndLeavesRoomToThrowASeed) {
  constexpr int kRings = 12, kSegments = 32;
  const auto shell = MakeBowlInnerShell(kRings, kSegments);
  // The inner surface's triangles come first: two a ring and segment.
  const size_t innerTriangles = 2u * kRings * kSegments;
  ASSERT_GE(shell->indices.size(), innerTriangles * 3);
  float leastLean = 90, lowest = 1e9f;
  Vec3 flattest(0);
  int overThePlate = 0;
  for (size_t t = 0; t < innerTriangles; ++t) {
    const Vec3 a = shell->vertices[shell->indices[3 * t]], b = shell->vertices[shell->indices[3 * t + 1]],
               c = shell->vertices[shell->indices[3 * t + 2]];
    const Vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-6f) continue;  // the pole's slivers
    const Vec3 mid = (a + b + c) / 3.0f;
    if (std::hypot(mid.x, mid.z) > kSeedFlatRadius) continue;  // the wall beyond where seeds lie
    ++overThePlate;
    const float lean = glm::degrees(std::acos(std::min(1.0f, std::abs(glm::normalize(n).y))));
    if (lean < leastLean) leastLean = lean, flattest = mid;
    if (std::hypot(mid.x, mid.z) < 3) lowest = std::min({lowest, a.y, b.y, c.y});  // where a seed flies straight up
  }
  ASSERT_GT(overThePlate, 100);
  EXPECT_GE(leastLean, 8.0f) << "a part of the ceiling over the plate is (nearly) flat, about (" << flattest.x << ", "
                               << flattest.y << ", " << flattest.z << ")";
  // The shell's rim sinks kShellSink into the floor; a seed lying flat is kSeedThickness high.
  const float room = lowest - S::kShellSink - S::kSeedThickness;
  EXPECT_GE(room, 1.5f) << "the ceiling comes down too close over a lying seed";
}

TEST(BowlShell, ItsInnerSurfaceLiesInsideItsOuterOneAllRound) {
  constexpr int kRings = 12, kSegments = 32;
  const auto shell = MakeBowlInnerShell(kRings, kSegments);
  const size_t layer = static_cast<size_t>((kRings + 1) * kSegments);
  ASSERT_EQ(shell->vertices.size(), 2 * layer);
  for (size_t v = 0; v < layer; ++v) {
    const Vec3 in = shell->vertices[v], out = shell->vertices[layer + v];
    EXPECT_LE(in.y, out.y + 1e-5f) << "vertex " << v;
    EXPECT_LE(std::hypot(in.x, in.z), std::hypot(out.x, out.z) + 1e-5f) << "vertex " << v;
  }
}

}  // namespace
}  // namespace tv
