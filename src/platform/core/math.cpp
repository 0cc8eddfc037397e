#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float Wrap360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // fmod of a tiny negative can round up to 360
  return r;
}
}  // namespace

Quat EulerToQuat(Vec3 degrees) {
  const Quat qx = glm::angleAxis(degrees.x * kDeg, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(degrees.y * kDeg, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(degrees.z * kDeg, Vec3(0, 0, 1));
  // Applied about the world axes: Z first, then X, then Y.
  return qy * qx * qz;
}

Vec3 QuatToEuler(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix of q = Ry * Rx * Rz; its element (row 1, col 2) is -sin(x).
  const Mat4 m = glm::mat4_cast(q);
  // glm is column-major: m[col][row].
  const float m12 = m[2][1];
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999995f) {
    y = std::atan2(m[2][0], m[2][2]);  // r02 / r22
    z = std::atan2(m[0][1], m[1][1]);  // r10 / r11
  } else {
    // Gimbal lock: X at +-90, only Y - Z (or Y + Z) is defined; put it all in Y.
    z = 0;
    y = std::atan2(sx * m[1][0], m[0][0]);  // sx * r01 / r00
  }
  return Vec3(Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg));
}

}  // namespace tv
