#include "assets/meshes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace tv {

namespace {

constexpr float kPi = 3.14159265f;
using S = TableShapes;

// Points along a quarter ellipse from angle a0 to a1 (radians, 0 = along +r) around (cr, cy).
// The first point is left out when it would repeat the last one (a repeat makes a sharp edge).
void Arc(std::vector<ProfilePoint>& out, float cr, float cy, float rr, float ry, float a0, float a1, int steps) {
  for (int i = 0; i <= steps; ++i) {
    if (i == 0 && !out.empty() && std::abs(out.back().r - (cr + rr * std::cos(a0))) < 1e-4f &&
        std::abs(out.back().y - (cy + ry * std::sin(a0))) < 1e-4f)
      continue;
    const float a = a0 + (a1 - a0) * i / steps;
    out.push_back({cr + rr * std::cos(a), cy + ry * std::sin(a)});
  }
}

// The bowl's outer dome from the foot ring down to the rim: a flattened half-ellipse.
void Dome(std::vector<ProfilePoint>& out, float radius, int steps) {
  const float footR = 2.35f, footY = S::kBowlTopY - 0.4f;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;          // 0 at the foot, 1 at the rim
    const float a = (0.27f + 0.73f * t) * kPi * 0.5f;       // from near the pole to the equator
    const float r = std::max(footR, radius * std::sin(a));
    const float y = S::kBowlRimY + (footY - S::kBowlRimY) * std::cos(a) / std::cos(0.27f * kPi * 0.5f);
    out.push_back({r, y});
  }
}

}  // namespace

// The plate's profile from the floor's edge: the inner wall curving up to the rim, the rounded
// lip, then the outer body down to the foot ring on the table.
void PlateWallProfile(std::vector<ProfilePoint>& p) {
  p.push_back({S::kPlateFloorRadius, S::kPlateFloorY});
  Arc(p, S::kPlateFloorRadius, S::kPlateRimY - 0.05f, 0.45f, S::kPlateRimY - 0.05f - S::kPlateFloorY,
      -kPi * 0.5f, 0, 6);
  Arc(p, S::kPlateRadius - 0.2f, S::kPlateRimY - 0.05f, 0.25f, 0.05f, kPi, 0, 6);
  p.push_back({S::kPlateRadius - 0.02f, S::kPlateRimY - 0.2f});
  p.push_back({S::kPlateRadius - 0.35f, 1.05f});
  p.push_back({S::kPlateRadius - 1.2f, 0.62f});
  p.push_back({4.1f, S::kTableTop + 0.06f});
  p.push_back({4.0f, S::kTableTop});
}

MeshPtr MakePlateMesh() {
  std::vector<ProfilePoint> p;
  p.push_back({0, S::kPlateFloorY});
  p.push_back({S::kPlateFloorRadius * 0.6f, S::kPlateFloorY});
  PlateWallProfile(p);
  p.push_back({4.0f, S::kTableTop});
  p.push_back({0, S::kTableTop});
  auto m = Mesh::Lathe(p, 96, LatheUV::Planar);
  m->SetName("Plate");
  return m;
}

std::shared_ptr<TriangleMesh> MakePlateRimCollider() {
  // The floor is a cylinder collider of its own: a seed lying on it touches no triangle (the
  // drawn plate's fine fan of floor triangles made every resting seed test a dozen).
  std::vector<ProfilePoint> p;
  PlateWallProfile(p);
  return ToTriangleMesh(*Mesh::Lathe(p, 64, LatheUV::Planar));
}

MeshPtr MakeBowlMesh() {
  const float top = S::kBowlTopY, footR = 2.2f;
  // Outer: the foot ring on top, the dome down to the rim.
  std::vector<ProfilePoint> outer;
  outer.push_back({0, top - 0.12f});
  outer.push_back({footR - 0.35f, top - 0.12f});
  outer.push_back({footR - 0.35f, top - 0.12f});
  outer.push_back({footR - 0.25f, top});
  outer.push_back({footR - 0.25f, top});
  outer.push_back({footR, top});
  outer.push_back({footR, top});
  outer.push_back({footR + 0.05f, top - 0.4f});
  Dome(outer, S::kBowlRadius, 28);
  // Rim ring and the inside, from the rim up to the inner pole.
  const float inner = S::kBowlRadius - S::kBowlWall;
  std::vector<ProfilePoint> in;
  in.push_back({S::kBowlRadius, S::kBowlRimY});
  in.push_back({S::kBowlRadius, S::kBowlRimY});
  in.push_back({inner, S::kBowlRimY});
  in.push_back({inner, S::kBowlRimY});
  const float innerTop = top - 0.75f;
  for (int i = 1; i <= 24; ++i) {
    const float a = kPi * 0.5f * i / 24;  // 0 at the rim, pi/2 at the pole
    in.push_back({inner * std::cos(a), S::kBowlRimY + (innerTop - S::kBowlRimY) * std::sin(a)});
  }
  auto outerMesh = Mesh::Lathe(outer, 96, LatheUV::Wrap);
  auto innerMesh = Mesh::Lathe(in, 96, LatheUV::Wrap);
  return MergeAsSubMeshes({outerMesh, innerMesh}, "Bowl");
}

std::shared_ptr<TriangleMesh> MakeBowlOuterCollider() {
  std::vector<ProfilePoint> outer;
  outer.push_back({0, S::kBowlTopY});
  Dome(outer, S::kBowlRadius, 12);
  auto m = Mesh::Lathe(outer, 32, LatheUV::Wrap);
  return ToTriangleMesh(*m);
}

std::shared_ptr<TriangleMesh> MakeBowlInnerShell(int rings, int segments) {
  auto m = std::make_shared<TriangleMesh>();
  const float radii[2] = {S::kShellRadius, S::kShellRadius + S::kShellThickness};
  const float heights[2] = {S::kShellHeight, S::kShellHeight + S::kShellThickness};
  for (int shell = 0; shell < 2; ++shell)
    for (int i = 0; i <= rings; ++i)
      for (int j = 0; j < segments; ++j) {
        const float th = kPi * 0.5f * i / rings, ph = 2 * kPi * j / segments;
        const float r = radii[shell] * std::sin(th);
        float y = heights[shell] * std::cos(th);
        if (shell == 0) y = std::min(y, S::kShellPeakY + S::kShellPeakSlope * r);
        m->vertices.emplace_back(r * std::cos(ph), y, r * std::sin(ph));
      }
  const uint32_t layer = static_cast<uint32_t>((rings + 1) * segments);
  auto at = [&](int shell, int i, int j) {
    return static_cast<uint32_t>(shell) * layer + static_cast<uint32_t>(i * segments + (j % segments));
  };
  for (int shell = 0; shell < 2; ++shell)
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        m->indices.insert(m->indices.end(), {at(shell, i, j), at(shell, i + 1, j), at(shell, i + 1, j + 1)});
        m->indices.insert(m->indices.end(), {at(shell, i, j), at(shell, i + 1, j + 1), at(shell, i, j + 1)});
      }
  for (int j = 0; j < segments; ++j) {  // the ring joining the two surfaces at the rim
    m->indices.insert(m->indices.end(), {at(0, rings, j), at(1, rings, j), at(1, rings, j + 1)});
    m->indices.insert(m->indices.end(), {at(0, rings, j), at(1, rings, j + 1), at(0, rings, j + 1)});
  }
  return m;
}

MeshPtr MakeSeedMesh() {
  const float r = S::kSeedRadius, h = S::kSeedThickness * 0.5f;
  std::vector<ProfilePoint> top, bottom;
  for (int i = 0; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 8;  // 0 at the centre, 1 at the edge
    top.push_back({r * t, h * (1 - 0.55f * t * t * t) * (t < 1 ? 1.0f : 0.35f)});
  }
  top.push_back({r, 0});
  for (int i = 8; i >= 0; --i) {
    const float t = static_cast<float>(i) / 8;
    bottom.push_back({r * t, -h * (1 - 0.55f * t * t * t) * (t < 1 ? 1.0f : 0.35f)});
  }
  bottom.insert(bottom.begin(), ProfilePoint{r, 0});
  auto a = Mesh::Lathe(top, 40, LatheUV::Planar);
  auto b = Mesh::Lathe(bottom, 40, LatheUV::Planar);
  return MergeAsSubMeshes({a, b}, "Seed");
}

MeshPtr MakeBanknoteMesh() {
  auto m = Mesh::Plane(S::kNoteWidth, S::kNoteDepth, 1);
  // Laid down by a turn of 90 degrees about X: undo that turn here so the face ends up on top.
  const Quat undo = glm::inverse(EulerToQuat(Vec3(90, 0, 0)));
  std::vector<Vec3> v = m->vertices(), n = m->normals();
  for (Vec3& p : v) p = undo * p;
  for (Vec3& d : n) d = undo * d;
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->RecalculateBounds();
  m->SetName("Banknote");
  return m;
}

MeshPtr MakeStandingPlane(float width, float height) {
  auto m = Mesh::Plane(width, height, 1);
  // The plane faces +Y; stand it up to face -Z.
  const Quat stand = EulerToQuat(Vec3(-90, 0, 0));
  std::vector<Vec3> v = m->vertices(), n = m->normals();
  for (Vec3& p : v) p = stand * p;
  for (Vec3& d : n) d = stand * d;
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->RecalculateBounds();
  return m;
}

MeshPtr MakeHeldNoteMesh() {
  auto m = MakeStandingPlane(S::kNoteWidth, S::kNoteDepth);
  m->SetName("HeldNote");
  return m;
}

MeshPtr MergeAsSubMeshes(const std::vector<MeshPtr>& parts, const std::string& name) {
  auto m = std::make_shared<Mesh>(name);
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<std::vector<uint32_t>> subs;
  for (const MeshPtr& part : parts) {
    const uint32_t base = static_cast<uint32_t>(v.size());
    v.insert(v.end(), part->vertices().begin(), part->vertices().end());
    n.insert(n.end(), part->normals().begin(), part->normals().end());
    std::vector<Vec2> puv = part->uv();
    puv.resize(part->vertices().size(), Vec2(0));
    uv.insert(uv.end(), puv.begin(), puv.end());
    std::vector<uint32_t> idx = part->triangles();
    for (uint32_t& i : idx) i += base;
    subs.push_back(std::move(idx));
  }
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->SetUVs(std::move(uv));
  m->SetSubMeshCount(static_cast<int>(subs.size()));
  for (size_t i = 0; i < subs.size(); ++i) m->SetTriangles(std::move(subs[i]), static_cast<int>(i));
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<TriangleMesh> ToTriangleMesh(const Mesh& mesh) {
  auto t = std::make_shared<TriangleMesh>();
  TriangleData d = mesh.GetTriangleData();
  t->vertices = std::move(d.vertices);
  t->indices = std::move(d.indices);
  return t;
}

}  // namespace tv
