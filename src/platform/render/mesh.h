#pragma once
// Triangle meshes: positions, normals, texture coordinates, vertex colours and one index list per
// sub-mesh (a renderer draws sub-mesh i with its material i). Every change bumps version() so the
// renderer knows to upload the mesh again.
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to; that side is
// drawn, the other is culled unless the material is double-sided.
//
// The generators build the shapes of the table out of a surface-of-revolution helper (Lathe): the
// plate, the bowl, cylinders and spheres are profiles turned about the Y axis.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tv {

/// Axis-aligned box.
struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

/// Positions and indices only, for building a concave collider from the same surface.
struct TriangleData {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  ///< three per triangle, every sub-mesh in order
};

/// One point of a lathe profile: distance from the Y axis and height.
struct ProfilePoint {
  float r = 0;
  float y = 0;
};

/// How the lathe lays its texture coordinates.
enum class LatheUV {
  Wrap,    ///< u around the axis (0..1), v along the profile (0 at its first point, 1 at its last)
  Planar,  ///< seen from above: u = x, v = z, mapped from [-extent, extent] to [0, 1]
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  /// Texture coordinates, origin bottom-left of the picture.
  const std::vector<Vec2>& uv() const { return uv_; }
  /// Per-vertex colours (multiplied with the material colour); empty means white.
  const std::vector<Color>& colors() const { return colors_; }

  void SetVertices(std::vector<Vec3> v);
  void SetNormals(std::vector<Vec3> n);
  void SetUVs(std::vector<Vec2> uv);
  void SetColors(std::vector<Color> c);
  /// Index list of sub-mesh `subMesh` (added when missing). Indices past the vertex list are
  /// dropped with their triangle, so a damaged list can never be drawn out of bounds.
  void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
  /// Indices of one sub-mesh (empty when it does not exist).
  const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
  /// Every sub-mesh's indices, concatenated.
  std::vector<uint32_t> triangles() const;
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int n);

  /// Removes everything (vertices, attributes, indices).
  void Clear();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  /// Geometry for a mesh collider.
  TriangleData GetTriangleData() const;

  /// Bumped by every change; the renderer re-uploads when it differs from what it holds.
  uint32_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  // Generators. Every shape is centred on the origin unless told otherwise.

  /// Box of `size`, 24 vertices (flat faces), each face's texture fills 0..1.
  static std::shared_ptr<Mesh> Box(Vec3 size);
  /// Flat rectangle in the XZ plane facing +Y, `subdivisions` cells per side.
  static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1);
  /// Flat disc in the XZ plane facing +Y; planar texture coordinates.
  static std::shared_ptr<Mesh> Disc(float radius, int segments = 48);
  /// Capped cylinder along Y, from -height/2 to +height/2.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 48);
  static std::shared_ptr<Mesh> Sphere(float radius, int rings = 24, int segments = 48);
  /// Dome with a wall of `thickness`: outer surface of `outerRadius`, inner surface, and the flat
  /// ring joining them at y = 0. The pole is at +Y, the opening faces -Y (a bowl turned over).
  static std::shared_ptr<Mesh> HemisphereShell(float outerRadius, float thickness, int rings = 16,
                                               int segments = 48);
  /// Round plate lying in the XZ plane: a flat floor of `radius` minus `rimWidth`, a rim rising
  /// `rimHeight` above the floor, a body `thickness` deep below it. The floor's top is at y = 0.
  static std::shared_ptr<Mesh> Plate(float radius, float rimHeight, float rimWidth, float thickness,
                                     int segments = 64);
  /// Surface of revolution of `profile` about the Y axis. Walk the profile with the visible side
  /// on your left (in the r-y plane): outward-facing shapes go from the top down and outward.
  /// A point repeated twice in a row makes a sharp edge there; elsewhere normals are smooth.
  static std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments = 48,
                                     LatheUV uvMode = LatheUV::Wrap);

 private:
  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<uint32_t>> subMeshes_;
  Bounds bounds_;
  uint32_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace tv
