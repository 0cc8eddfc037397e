/*
 * Derives a light's travel direction from its transform at each call and restores the default
 * ambient settings.
 */
#include "platform/render/light.h"

#include "platform/core/transform.h"

namespace tv {

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

// These values repeat the header's initialisers; change both together, or a reset scene differs
// from a fresh one.
void RenderSettings::Reset() {
  ambientSkyColor = Color(0.62f, 0.68f, 0.78f, 1);
  ambientGroundColor = Color(0.36f, 0.30f, 0.26f, 1);
  ambientIntensity = 0.8f;
}

}  // namespace tv
