#pragma once
// The sun of the scene and the sky around it. A directional Light shines along its transform's
// forward (+Z) axis; RenderSettings holds the ambient light from the sky above and the ground below.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
  TV_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  /// sRGB-encoded colour of the light.
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  /// 0 = shadows invisible, 1 = shadowed areas get only the ambient light.
  float shadowStrength = 0.85f;
  /// World-space depth offset against shadow acne, in shadow-map texels.
  float shadowBias = 1.5f;

  /// Direction the light travels (unit vector, world space).
  Vec3 direction() const;
};

/// Scene-wide lighting values, set by scene builders.
struct RenderSettings {
  /// Ambient light from above and from below, sRGB-encoded; a surface gets a blend by its normal.
  static inline Color ambientSkyColor{0.62f, 0.68f, 0.78f, 1};
  static inline Color ambientGroundColor{0.36f, 0.30f, 0.26f, 1};
  static inline float ambientIntensity = 0.8f;
  /// Puts the defaults back (scene builders call it before setting their own).
  static void Reset();
};

}  // namespace tv
