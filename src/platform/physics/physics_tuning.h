#pragma once
// Every tuning value of the rigid-body world in one place, with its unit and the reason for it.
//
// The table works at a scale where a seed is about one unit wide and a quarter of a unit thick,
// the plate about ten units across, under gravity of -60 units/s² and upward kicks that reach
// 140 units/s in one 0.02 s step. At that scale Bullet's defaults (margins of 0.04, CCD off) let
// thin seeds pass through the plate and the bowl: the values below are what holds them.

namespace tv::physics_tuning {

/// Length of one world step, seconds. The world always advances by exactly one such step.
inline constexpr float kStep = 0.02f;

/// Gravity of a new world, units/s² (x, y, z). Game code sets its own at run time.
inline constexpr float kDefaultGravity[3] = {0.0f, -9.81f, 0.0f};

/// Collision margin of boxes, spheres and cylinders, world units. Bullet's default (0.04) is a
/// sixth of a seed's thickness and makes seeds float and stack badly.
inline constexpr float kConvexMargin = 0.005f;
/// Collision margin of concave triangle meshes (plate, bowl shell), world units.
inline constexpr float kMeshMargin = 0.005f;

/// Continuous collision: a dynamic body that moves further in one step than this fraction of its
/// smallest half extent is swept instead of teleported (no tunnelling through thin walls).
inline constexpr float kCcdMotionFraction = 1.0f;
/// Radius of the swept sphere, as a fraction of the body's largest half extent: a sphere nearly
/// as wide as the seed stops it before its rim reaches a thin wall (a smaller sphere lets the
/// rim of a seed flying edge first poke through the bowl).
inline constexpr float kCcdSweptSphereFraction = 0.8f;
/// Deepest penetration, world units, that the continuous sweep ignores. Bullet's default (0.04)
/// is far too large for quarter-unit seeds.
inline constexpr float kAllowedCcdPenetration = 1e-4f;
/// Bullet's contact breaking threshold (gContactBreakingThreshold), as a multiple of a shape's
/// angular motion disc: how long contact points are kept in a manifold as bodies separate.
inline constexpr float kContactBreakingThreshold = 0.5f;
/// A manifold point at or below this separation, world units, counts as touching for the
/// collision begin / stay notifications.
inline constexpr float kTouchDistance = 0.02f;

/// Contact points between two convex bodies: when one test finds fewer than
/// kContactPerturbationBelow points, it is run again this many times with one body slightly
/// turned. A seed lying flat on the plate's floor (two cylinders face to face) then rests on
/// several points from its first step; on the one point a single test finds, a seed landing on
/// another sank through the floor.
inline constexpr int kContactPerturbations = 2;
inline constexpr int kContactPerturbationBelow = 3;

/// Sequential impulse solver iterations per step.
inline constexpr int kSolverIterations = 10;

/// Surface defaults of a collider (the game engine's default material).
inline constexpr float kDefaultFriction = 0.6f;
inline constexpr float kDefaultBounciness = 0.0f;

/// A body whose speed stays below these for kSleepTime seconds is put to sleep (and woken by
/// forces, velocity changes, teleports and anything moving into it).
inline constexpr float kSleepLinearVelocity = 0.5f;   ///< units/s
inline constexpr float kSleepAngularVelocity = 0.8f;  ///< radians/s
inline constexpr float kSleepTime = 0.5f;             ///< seconds (Bullet's own constant is 2 s)

/// A kinematic body or static collider that jumps further than this in one step, world units,
/// is teleported rather than swept: it does not hit what lies between at that speed.
inline constexpr float kKinematicTeleportDistance = 1.0f;

/// Smallest mass a dynamic body may have, kilograms (mass units); smaller values are raised.
inline constexpr float kMinMass = 1e-6f;

/// Length used for a ray cast asked for with an infinite (or absurd) length, world units.
inline constexpr float kMaxRayDistance = 1e5f;

}  // namespace tv::physics_tuning
