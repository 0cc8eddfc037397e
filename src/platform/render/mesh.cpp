/*
 * Stores triangle geometry and builds ready-made shapes. The setters take over whole lists and
 * raise version_, which is how a renderer notices the change. SetTriangles checks indices against
 * the vertices present at that moment, so vertices go in first, and triangles must be set again
 * when the vertex list shrinks. Box and Plane fill their lists directly; the round shapes only
 * describe a profile and leave vertices, normals and winding to Lathe.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
constexpr float kPi = 3.14159265358979f;
// GetTriangles returns a reference, so a missing sub-mesh needs an empty list that outlives the
// call.
const std::vector<uint32_t> kNoIndices;
}  // namespace

void Mesh::SetVertices(std::vector<Vec3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  ++version_;
}
void Mesh::SetNormals(std::vector<Vec3> n) {
  normals_ = std::move(n);
  ++version_;
}
void Mesh::SetUVs(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  ++version_;
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
  if (subMesh < 0) return;
  // Skipped sub-meshes are created empty: setting number 2 on a new mesh also adds 0 and 1.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  // Keep whole triangles whose three corners exist.
  const size_t n = vertices_.size();
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  // Testing i + 2 drops a trailing partial triangle (7 indices give two triangles) and avoids the
  // unsigned wrap that size() - 2 would have on an empty list.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n)
      kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(kept);
  ++version_;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNoIndices;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
  std::vector<uint32_t> all;
  for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::SetSubMeshCount(int n) {
  // Shrinking discards the index lists past the end, growing adds empty ones, and a negative count
  // means none.
  subMeshes_.resize(static_cast<size_t>(std::max(0, n)));
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  subMeshes_.clear();
  bounds_ = {};
  // The version keeps counting up instead of starting over, since a restarted count could match
  // the one a renderer already holds.
  ++version_;
}

// Sums face normals per vertex over all sub-meshes, so shading stays smooth where two of them
// share vertices. Vertices that merely lie at the same place are summed apart, which keeps an edge
// between them sharp.
void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3(0));
  for (auto& s : subMeshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      const Vec3 a = vertices_[s[i]], b = vertices_[s[i + 1]], c = vertices_[s[i + 2]];
      const Vec3 f = glm::cross(b - a, c - a);  // length = twice the area: area weighting
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  // A vertex with no triangles, or only degenerate ones, has a zero sum; normalising that would
  // give NaN, so it points up instead.
  for (auto& v : n) v = glm::length(v) > 1e-12f ? glm::normalize(v) : Vec3(0, 1, 0);
  normals_ = std::move(n);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex matters: a zero box would stretch the bounds to the origin for a
  // mesh lying away from it.
  bounds_.min = bounds_.max = vertices_[0];
  for (const Vec3& v : vertices_) bounds_.Encapsulate(v);
}

TriangleData Mesh::GetTriangleData() const { return TriangleData{vertices_, triangles()}; }

// ---------------------------------------------------------------------------------------------
// Generators

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  const Vec3 h = size * 0.5f;
  std::vector<Vec3> pos, nor;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // u x v = n, so the corners below run counter-clockwise about the face normal.
    const Vec3 vAxis = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // For the +X face v is +Y and u comes out as -Z. The +Y and -Y faces take Z as v, because Y
    // would be parallel to n and make this product zero.
    const Vec3 uAxis = glm::cross(vAxis, n);
    const auto base = static_cast<uint32_t>(pos.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) {
      // Each component of the sum is -1 or 1, so scaling by half the size lands on a box corner:
      // size (2, 4, 6) puts the first +X corner at (1, -2, 3).
      pos.push_back((n + uAxis * c.x + vAxis * c.y) * h);
      nor.push_back(n);
      uv.push_back(c * 0.5f + 0.5f);
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  auto m = std::make_shared<Mesh>("Box");
  m->SetVertices(std::move(pos));
  m->SetNormals(std::move(nor));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
  const int n = std::max(1, subdivisions);
  std::vector<Vec3> pos, nor;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      pos.emplace_back((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth);
      nor.emplace_back(0, 1, 0);
      uv.emplace_back(u, v);
    }
  // n cells need n + 1 points a side. With n = 2 a row holds 3, and the cell j = 1, i = 0 starts
  // at a = 3 and gives triangles 3, 6, 4 and 4, 6, 7, wound to face +Y.
  const auto row = static_cast<uint32_t>(n + 1);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const uint32_t a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      idx.insert(idx.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  auto m = std::make_shared<Mesh>("Plane");
  m->SetVertices(std::move(pos));
  m->SetNormals(std::move(nor));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  return m;
}

// Lays one ring of vertices per profile point and joins neighbouring rings within a run. A
// repeated point ends one run and starts the next, so it gets two rings in the same place with
// different normals. Fewer than two points return an empty mesh.
std::shared_ptr<Mesh> Mesh::Lathe(const std::vector<ProfilePoint>& profile, int segments, LatheUV uvMode) {
  auto m = std::make_shared<Mesh>("Lathe");
  segments = std::max(3, segments);
  if (profile.size() < 2) return m;

  // Split the profile into smooth runs at repeated points (the sharp edges).
  auto same = [](ProfilePoint a, ProfilePoint b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.y - b.y) < 1e-6f;
  };
  std::vector<std::vector<size_t>> runs(1);
  for (size_t i = 0; i < profile.size(); ++i) {
    // The six points of Cylinder split here into three runs: top cap, wall and bottom cap.
    if (i > 0 && same(profile[i - 1], profile[i])) {
      runs.emplace_back();
    }
    runs.back().push_back(i);
  }

  // Arc length along the whole profile, for the v coordinate.
  std::vector<float> arc(profile.size(), 0.0f);
  float extent = 0;
  for (size_t i = 0; i < profile.size(); ++i) {
    // A repeated point adds no length, so v carries on unbroken across a sharp edge.
    if (i > 0) arc[i] = arc[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
    extent = std::max(extent, std::abs(profile[i].r));
  }
  const float total = arc.back() > 0 ? arc.back() : 1.0f;
  if (extent <= 0) extent = 1;

  std::vector<Vec3> pos, nor;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  // The first column is repeated at the seam so that u can reach 1 there instead of running back
  // to 0 across the last segment.
  const auto ring = static_cast<uint32_t>(segments + 1);
  for (const auto& run : runs) {
    // A lone point spans no surface. HemisphereShell with zero thickness produces such runs at its
    // rim.
    if (run.size() < 2) continue;
    const auto first = static_cast<uint32_t>(pos.size());
    for (size_t k = 0; k < run.size(); ++k) {
      const ProfilePoint p = profile[run[k]];
      // At the ends of a run the point stands in for its missing neighbour, so the slope is never
      // averaged across a sharp edge.
      const ProfilePoint prev = profile[run[k > 0 ? k - 1 : k]];
      const ProfilePoint next = profile[run[k + 1 < run.size() ? k + 1 : k]];
      // The visible side lies to the left of the direction of travel.
      Vec2 t(next.r - prev.r, next.y - prev.y);
      // Turns the tangent a quarter to the left: a wall walked downwards has t = (0, -h) and gets
      // the outward normal (1, 0).
      Vec2 n2 = glm::length(t) > 1e-9f ? glm::normalize(Vec2(-t.y, t.x)) : Vec2(0, 1);
      // All vertices of a ring on the axis coincide, so a sideways part would point a different
      // way in each; only up or down is kept.
      if (std::abs(p.r) < 1e-6f) n2 = Vec2(0, n2.y >= 0 ? 1.0f : -1.0f);  // on the axis
      for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        pos.emplace_back(p.r * c, p.y, p.r * s);
        nor.emplace_back(n2.x * c, n2.y, n2.x * s);
        // Planar ignores height, so surfaces above one another show the same spot of the picture.
        // Otherwise v runs from 1 at the profile's first point to 0 at its last.
        if (uvMode == LatheUV::Planar)
          uv.emplace_back(p.r * c / (2 * extent) + 0.5f, p.r * s / (2 * extent) + 0.5f);
        else
          uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments), 1.0f - arc[run[k]] / total);
      }
    }
    for (size_t k = 0; k + 1 < run.size(); ++k) {
      const bool onAxisA = std::abs(profile[run[k]].r) < 1e-6f;
      const bool onAxisB = std::abs(profile[run[k + 1]].r) < 1e-6f;
      for (int j = 0; j < segments; ++j) {
        const uint32_t a = first + static_cast<uint32_t>(k) * ring + static_cast<uint32_t>(j);
        const uint32_t b = a + 1, c = a + ring, d = c + 1;
        // a and b coincide when the upper ring is on the axis, c and d when the next one is; the
        // triangle using both would have no area and is left out.
        if (!onAxisA) idx.insert(idx.end(), {a, b, c});
        if (!onAxisB) idx.insert(idx.end(), {b, d, c});
      }
    }
  }
  m->SetVertices(std::move(pos));
  m->SetNormals(std::move(nor));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  return m;
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
  auto m = Lathe({{0, 0}, {radius, 0}}, segments, LatheUV::Planar);
  m->SetName("Disc");
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  auto m = Lathe({{0, h}, {radius, h}, {radius, h}, {radius, -h}, {radius, -h}, {0, -h}}, segments);
  m->SetName("Cylinder");
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
  // A single ring would put both profile points on the axis and leave no surface.
  rings = std::max(2, rings);
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= rings; ++i) {
    const float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
    p.push_back({radius * std::sin(th), radius * std::cos(th)});
  }
  // In float, sin(pi) is about -9e-8, not 0; at radius 20 that exceeds Lathe's 1e-6 axis test, so
  // the poles are set exactly.
  p.front().r = 0;
  p.back().r = 0;
  auto m = Lathe(p, segments);
  m->SetName("Sphere");
  return m;
}

std::shared_ptr<Mesh> Mesh::HemisphereShell(float outerRadius, float thickness, int rings, int segments) {
  rings = std::max(2, rings);
  // Negative thickness counts as 0, and a wall thicker than the radius fills the dome.
  const float inner = std::max(0.0f, outerRadius - std::max(0.0f, thickness));
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= rings; ++i) {  // outside, from the pole down to the rim
    const float th = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    p.push_back({outerRadius * std::sin(th), outerRadius * std::cos(th)});
  }
  p.front().r = 0;
  p.back().y = 0;
  p.push_back(p.back());  // sharp edge, then the flat ring under the rim
  p.push_back({inner, 0});
  p.push_back(p.back());
  for (int i = rings; i >= 0; --i) {  // inside, from the rim up to the pole
    const float th = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    // The rim height is forced to 0 because the cosine is not exactly 0 there, and this point must
    // match the one before it for Lathe to see a sharp edge.
    p.push_back({inner * std::sin(th), i == rings ? 0.0f : inner * std::cos(th)});
  }
  p.back().r = 0;
  auto m = Lathe(p, segments);
  m->SetName("HemisphereShell");
  return m;
}

std::shared_ptr<Mesh> Mesh::Plate(float radius, float rimHeight, float rimWidth, float thickness, int segments) {
  // std::clamp needs its lower bound not above the upper, so radius must not be negative. Radius
  // 10 with rimWidth 4 gives a floor to 6, a rise to 9 and a lip to 10.
  rimWidth = std::clamp(rimWidth, 0.0f, radius);
  const float floorR = radius - rimWidth;
  const float lipR = floorR + rimWidth * 0.75f;
  std::vector<ProfilePoint> p{{0, 0}, {floorR, 0}};
  const int curve = 8;
  // Both loops start at 1, as step 0 would repeat the last point and make a sharp edge. The rise
  // leaves the floor level, so the two join without a crease.
  for (int i = 1; i <= curve; ++i) {  // the rim rises in a quarter curve
    const float a = 0.5f * kPi * static_cast<float>(i) / curve;
    p.push_back({floorR + (lipR - floorR) * std::sin(a), rimHeight * (1 - std::cos(a))});
  }
  for (int i = 1; i <= curve; ++i) {  // rounded lip rolling over to the outside
    const float a = 0.5f * kPi * static_cast<float>(i) / curve;
    p.push_back({lipR + (radius - lipR) * std::sin(a), rimHeight - (rimHeight * 0.5f) * (1 - std::cos(a))});
  }
  p.push_back({radius * 0.985f, -thickness * 0.6f});  // outer wall
  p.push_back({radius * 0.94f, -thickness});
  p.push_back(p.back());  // sharp edge to the flat underside
  p.push_back({0, -thickness});
  auto m = Lathe(p, segments, LatheUV::Planar);
  m->SetName("Plate");
  return m;
}

}  // namespace tv
