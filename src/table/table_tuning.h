#pragma once
// The table's physical values in one place. Distances in world units (a seed is about one unit
// wide), masses in the engine's units, times in seconds.
#include "platform/core/math.h"

namespace tv {

/// Upward force per unit of shake strength on each seed, acting for one physics step.
inline constexpr float kShakeForce = 700;
/// The second push 0.1 s after a shake: a force drawn per seed from this range.
inline constexpr float kShakeSecondPushMin = 500;
inline constexpr float kShakeSecondPushMax = 700;
/// Gravity while the bowl covers the plate: about six times normal, so seeds settle fast.
inline constexpr float kShakeGravity = -60;

/// Seed masses: light under the covered bowl (the shake throws them), heavy once uncovered (the
/// player's drags and the tilt move them, the bowl does not push them around).
inline constexpr float kSeedMassCovered = 1;
inline constexpr float kSeedMassOpen = 100;
/// Height of a dragged seed above the table, and how far from the centre it may be dragged.
inline constexpr float kSeedDragHeight = 1.025f;
inline constexpr float kSeedDragRadius = 4.5f;

/// Where new banknotes appear and where notes taken back return; notes lie at this height.
inline const Vec3 kWalletSpot{-12.5f, 0.5f, 9};
inline constexpr float kNoteHeight = 0.5f;

/// The bowl follows the finger at this height while lifted.
inline constexpr float kBowlLiftHeight = 6;
/// The bowl set aside on the table: a box collider and a falling rigid body.
inline const Vec3 kBowlBoxSize{12, 6, 12};
inline const Vec3 kBowlBoxCenter{0, 4.5f, 0};
inline constexpr float kBowlMass = 100;
inline constexpr float kBowlDrag = 1;
inline constexpr float kBowlAngularDrag = 0.5f;
inline const Vec3 kBowlDropVelocity{0, -25, 0};

}  // namespace tv
