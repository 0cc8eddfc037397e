#pragma once
// Shapes of the table made by code: the plate, the upturned bowl, the seeds, a banknote and the
// hand, and the triangle lists the colliders are built from. Sizes are world units with the
// table's centre at the origin (see the table layout in scenes/game_main_layout.h).
#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace tv {

/// Measurements of the table's pieces, world units, y up.
struct TableShapes {
  // The plate stands on the table top.
  static constexpr float kTableTop = 0.40f;
  static constexpr float kPlateFloorY = 0.875f;   ///< top of the plate's floor (a seed's centre rests 0.125 above)
  static constexpr float kPlateFloorRadius = 5.0f;
  static constexpr float kPlateRimY = 1.5f;        ///< the rim the bowl sits on
  static constexpr float kPlateRadius = 5.9f;      ///< outermost edge
  // The bowl, upturned: its rim 1.5 above its own origin, so set aside it rests on the table.
  static constexpr float kBowlRimY = 1.5f;
  static constexpr float kBowlRadius = 5.75f;      ///< outer radius at the rim
  static constexpr float kBowlWall = 0.35f;
  static constexpr float kBowlTopY = 7.2f;         ///< top of the foot ring (inside the 12 x 6 x 12 box)
  // The seeds' inner shell: a half spheroid of this inner radius and inner height, rim sunk a
  // little into the floor. Its ceiling is lower than the bowl's glaze (the seeds are hidden while
  // the bowl covers them): a swing of the default strength throws every seed against it, so each
  // seed strikes the curve and comes away spinning, wherever on the plate it lay.
  static constexpr float kShellRadius = 4.95f;
  static constexpr float kShellHeight = 3.7f;
  static constexpr float kShellThickness = 1.0f;
  static constexpr float kShellSink = 0.05f;
  // Over the middle of the plate the ceiling comes down to a point, a cone of this height (above
  // the shell's rim) at its tip and rising this much per unit outwards until it meets the half
  // spheroid: a seed thrown up anywhere meets a slope, strikes it with its rim and comes away
  // spinning; none meets a flat ceiling face to face and falls back on the face it left.
  static constexpr float kShellPeakY = 2.2f;
  static constexpr float kShellPeakSlope = 0.58f;
  // A seed: a lentil one unit wide and a quarter thick.
  static constexpr float kSeedRadius = 0.5f;
  static constexpr float kSeedThickness = 0.25f;
  // A banknote.
  static constexpr float kNoteWidth = 2.6f;
  static constexpr float kNoteDepth = 1.3f;
};

/// The plate: floor, inner wall, rounded rim, outer body and foot. Planar texture coordinates over
/// its radius (for MakePlateTexture).
MeshPtr MakePlateMesh();
/// The upturned bowl: sub-mesh 0 the outer glaze and foot ring (u around, v from the rim up),
/// sub-mesh 1 the rim and the inside. Its rim lies at kBowlRimY above the origin.
MeshPtr MakeBowlMesh();
/// The plate's walls, lip and outer body as a collider, without the floor (the floor is a
/// cylinder collider of its own).
std::shared_ptr<TriangleMesh> MakePlateRimCollider();
/// The bowl's outer surface as a collider (what the finger presses).
std::shared_ptr<TriangleMesh> MakeBowlOuterCollider();
/// The closed shell that keeps the seeds under the covered bowl: an inner half spheroid of
/// kShellRadius across and kShellHeight high whose middle comes down in a cone (kShellPeakY,
/// kShellPeakSlope), an outer half spheroid kShellThickness further out and the ring joining them
/// at y = 0.
std::shared_ptr<TriangleMesh> MakeBowlInnerShell(int rings = 12, int segments = 32);
/// A seed: sub-mesh 0 the face marked by the local +Y axis (red), sub-mesh 1 the other face.
MeshPtr MakeSeedMesh();
/// A banknote quad that lies flat, face up, once turned to Euler angles (90, r, 0).
MeshPtr MakeBanknoteMesh();
/// The banknote the hand holds: a quad facing local -Z (towards a camera in front of it).
MeshPtr MakeHeldNoteMesh();
/// A plane of this size standing up, facing local -Z (towards a camera looking along +Z).
MeshPtr MakeStandingPlane(float width, float height);
/// Joins meshes into one, each becoming a sub-mesh in order.
MeshPtr MergeAsSubMeshes(const std::vector<MeshPtr>& parts, const std::string& name);
/// Mesh triangles as a collider's triangle list.
std::shared_ptr<TriangleMesh> ToTriangleMesh(const Mesh& mesh);

}  // namespace tv
