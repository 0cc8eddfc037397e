// Mesh generators: every triangle faces the way its normals say, shapes are closed where they
// should be (their signed volume comes out right), and damaged index lists never reach the GPU.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/mesh.h"

namespace tv {
namespace {

constexpr float kPi = 3.14159265f;

// Volume enclosed by the triangles (divergence theorem); negative if they face inwards, wrong if
// the surface has holes.
float SignedVolume(const Mesh& m) {
  const auto& v = m.vertices();
  const auto idx = m.triangles();
  double vol = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    vol += glm::dot(v[idx[i]], glm::cross(v[idx[i + 1]], v[idx[i + 2]])) / 6.0;
  return static_cast<float>(vol);
}

struct Shape {
  const char* name;
  std::function<MeshPtr()> make;
  float volume;  // expected enclosed volume (closed shapes)
  float tolerance;
};

class MeshShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshShapes, TrianglesAgreeWithNormalsAndAreNeverDegenerate) {
  const MeshPtr m = GetParam().make();
  const auto& v = m->vertices();
  const auto& n = m->normals();
  ASSERT_EQ(n.size(), v.size());
  ASSERT_EQ(m->uv().size(), v.size());
  const auto idx = m->triangles();
  ASSERT_FALSE(idx.empty());
  ASSERT_EQ(idx.size() % 3, 0u);
  for (size_t i = 0; i < idx.size(); i += 3) {
    for (int k = 0; k < 3; ++k) ASSERT_LT(idx[i + k], v.size());
    const Vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
    ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << i / 3;
    const Vec3 avg = n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]];
    ASSERT_GT(glm::dot(glm::normalize(face), glm::normalize(avg)), 0.2f) << "triangle " << i / 3 << " wound against its normals";
  }
}

class ClosedMeshShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ClosedMeshShapes, EncloseTheirVolume) {
  const Shape& s = GetParam();
  EXPECT_NEAR(SignedVolume(*s.make()), s.volume, s.volume * s.tolerance);
}

const Shape kClosed[] = {
    {"Box", [] { return Mesh::Box(Vec3(2, 3, 4)); }, 24.0f, 1e-5f},
    {"Sphere", [] { return Mesh::Sphere(1.5f, 32, 64); }, 4.0f / 3 * kPi * 3.375f, 0.01f},
    {"Cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 64); }, kPi * 0.25f * 2.0f, 0.01f},
    // Wall of a dome: half the difference of two spheres.
    {"HemisphereShell", [] { return Mesh::HemisphereShell(1.0f, 0.2f, 32, 64); }, 2.0f / 3 * kPi * (1.0f - 0.512f), 0.02f},
    {"Plate", [] { return Mesh::Plate(2.0f, 0.3f, 0.5f, 0.2f, 64); }, kPi * 4.0f * 0.2f, 0.35f},
};
const Shape kOpen[] = {
    {"Plane", [] { return Mesh::Plane(2, 3, 4); }, 0, 0},
    {"Disc", [] { return Mesh::Disc(1, 24); }, 0, 0},
};
auto ShapeName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Closed, MeshShapes, ::testing::ValuesIn(kClosed), ShapeName);
INSTANTIATE_TEST_SUITE_P(Open, MeshShapes, ::testing::ValuesIn(kOpen), ShapeName);
INSTANTIATE_TEST_SUITE_P(Closed, ClosedMeshShapes, ::testing::ValuesIn(kClosed), ShapeName);

TEST(Mesh, BowlShellFacesOutOutsideAndInInside) {
  const float outer = 1.0f, inner = 0.8f;
  const MeshPtr m = Mesh::HemisphereShell(outer, outer - inner, 16, 32);
  int outside = 0, inside = 0, rim = 0;
  for (size_t i = 0; i < m->vertices().size(); ++i) {
    const Vec3 p = m->vertices()[i], n = m->normals()[i];
    const float r = glm::length(p);
    ASSERT_GE(p.y, -1e-5f) << "the dome stays above its rim";
    if (std::abs(p.y) < 1e-5f && std::abs(n.y + 1) < 1e-4f) ++rim;                       // ring under the rim
    else if (std::abs(r - outer) < 1e-4f) outside += glm::dot(n, p) > 0 ? 1 : -1000;     // away from the centre
    else if (std::abs(r - inner) < 1e-4f) inside += glm::dot(n, p) < 0 ? 1 : -1000;      // toward the centre
    else ADD_FAILURE() << "vertex on neither surface";
  }
  EXPECT_GT(outside, 0);
  EXPECT_GT(inside, 0);
  EXPECT_GT(rim, 0);
}

TEST(Mesh, RepeatedProfilePointMakesASharpEdge) {
  // A cylinder's top rim carries an upward normal (the cap) and an outward one (the side).
  const MeshPtr m = Mesh::Cylinder(1.0f, 2.0f, 8);
  bool up = false, out = false;
  for (size_t i = 0; i < m->vertices().size(); ++i) {
    const Vec3 p = m->vertices()[i], n = m->normals()[i];
    if (std::abs(p.y - 1) > 1e-5f || std::abs(glm::length(Vec2(p.x, p.z)) - 1) > 1e-5f) continue;
    up = up || glm::dot(n, Vec3(0, 1, 0)) > 0.999f;
    out = out || (std::abs(n.y) < 1e-5f && glm::dot(n, glm::normalize(Vec3(p.x, 0, p.z))) > 0.999f);
  }
  EXPECT_TRUE(up);
  EXPECT_TRUE(out);
}

TEST(Mesh, DamagedIndexListsLoseOnlyTheBadTriangles) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.SetTriangles({0, 1, 2, 0, 1, 7, 2, 1}, 0);  // second triangle points past the end; a stray pair
  EXPECT_EQ(m.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_TRUE(m.GetTriangles(5).empty());
  m.SetTriangles({2, 1, 0}, 2);  // a later sub-mesh creates the ones before it
  EXPECT_EQ(m.subMeshCount(), 3);
  const TriangleData d = m.GetTriangleData();
  EXPECT_EQ(d.vertices.size(), 3u);
  EXPECT_EQ(d.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}));
}

TEST(Mesh, ChangesBumpTheVersionAndBoundsFollowTheVertices) {
  Mesh m;
  const uint32_t v0 = m.version();
  m.SetVertices({{-1, 2, 0}, {3, -4, 5}});
  EXPECT_NE(m.version(), v0);
  EXPECT_EQ(m.bounds().min, Vec3(-1, -4, 0));
  EXPECT_EQ(m.bounds().max, Vec3(3, 2, 5));
  const uint32_t v1 = m.version();
  m.SetColors({Color(1), Color(1)});
  EXPECT_NE(m.version(), v1);
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  m.SetTriangles({0, 1, 2});
  m.RecalculateNormals();
  for (const Vec3& n : m.normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace tv
