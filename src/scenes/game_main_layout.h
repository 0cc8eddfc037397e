#pragma once
// Where things stand at the table, world units with the table's centre at the origin and y up.
// The camera looks from the player's side (-z) across the table towards +z, so the left half of
// the screen shows the mat's -x half (EVEN) and the right half its +x half (ODD).
#include "platform/core/math.h"
#include "table/table_tuning.h"

namespace tv::table_layout {

/// The betting mat: 34 x 20, its felt just above the table top.
inline constexpr float kMatWidth = 34;
inline constexpr float kMatDepth = 20;
inline constexpr float kMatTop = 0.43f;
/// The wooden table beyond the mat.
inline constexpr float kTableWidth = 72;
inline constexpr float kTableDepth = 52;
/// New banknotes grow from the table's wallet spot and notes taken back return there.
using tv::kWalletSpot;
/// The hand that holds the current note, beside the wallet spot.
inline const Vec3 kHandPosition{-14.2f, 0.45f, 6.6f};
/// The mat labels, near the player's edge of each half.
inline const Vec3 kLabelEven{-8.5f, 0.46f, -6.8f};
inline const Vec3 kLabelOdd{8.5f, 0.46f, -6.8f};
/// The camera: behind the player's edge, looking down across the table.
inline const Vec3 kCameraPosition{0, 31, -16};
inline const Vec3 kCameraEuler{64, 0, 0};
inline constexpr float kCameraFov = 42;
/// The screen shape the view is laid out for (800 x 480); narrower screens widen the view.
inline constexpr float kDesignAspect = 800.0f / 480.0f;
/// The sun: high, from the player's left, shadows falling away across the table.
inline const Vec3 kSunEuler{46, 32, 0};
/// Where the bowl's effects and sounds are placed: the plate's rim.
inline const Vec3 kEffectPoint{0, 1.5f, 0};

}  // namespace tv::table_layout
