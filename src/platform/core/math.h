#pragma once
// Vectors, rotations and rectangles shared by the whole engine and the game (GLM underneath).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, each channel 0..1.
using Color = glm::vec4;

/// Axis-aligned rectangle: x, y of the corner, width and height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  bool operator==(const Rect&) const = default;
};

/// Builds a rotation from Euler angles in degrees, applied Z first, then X, then Y, about the world axes.
Quat EulerToQuat(Vec3 degrees);

/// Reads a rotation back as Euler angles in degrees: X within -90..90 before wrapping, and every
/// angle wrapped into [0, 360).
Vec3 QuatToEuler(Quat q);

}  // namespace tv
