#pragma once
// Where a banknote lies on the mat: on the half of the stake it belongs to (EVEN is the -x half,
// ODD the +x half), clear of the plate in the middle and inside the mat's edge, however far the
// finger strayed while it was held (a hold begun on EVEN may slide onto ODD or over the bowl).
#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "table/table_tuning.h"

namespace tv {

/// A note's centre keeps this far from the line between the halves (half a note's width).
inline constexpr float kNoteClearOfCentreLine = 1.4f;
/// ... this far from the plate's centre: its edge (5.9) plus half a note's diagonal.
inline constexpr float kNoteClearOfPlate = 7.4f;
/// ... and within these of the table's centre: the mat's half width and half depth less half a note.
inline constexpr float kNoteMatHalfWidth = 15.6f;
inline constexpr float kNoteMatHalfDepth = 9.2f;

/// The spot nearest `p` (on the table plane) where a note of that side may lie, at note height.
inline Vec3 NoteSpotOnHalf(Vec3 p, bool even) {
  const float side = even ? -1.0f : 1.0f;
  float x = side * std::clamp(side * p.x, kNoteClearOfCentreLine, kNoteMatHalfWidth);
  const float z = std::clamp(p.z, -kNoteMatHalfDepth, kNoteMatHalfDepth);
  // Off the plate: straight out to its clearance circle, on the note's own side.
  if (x * x + z * z < kNoteClearOfPlate * kNoteClearOfPlate)
    x = side * std::sqrt(kNoteClearOfPlate * kNoteClearOfPlate - z * z);
  return Vec3(x, kNoteHeight, z);
}

}  // namespace tv
