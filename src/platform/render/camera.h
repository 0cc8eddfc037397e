#pragma once
// The eye of the scene. The camera looks along its transform's forward (+Z) axis with +Y up and +X
// to the right of the picture. Screen points are in pixels with the origin at the bottom-left of
// the screen; their z is the distance in front of the camera along its forward axis.
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ray.h"

namespace tv {


enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
  TV_COMPONENT(Camera)
 public:
  Camera();
  Camera(const Camera& o);
  ~Camera() override;

  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  /// Half the height of the view in world units (orthographic).
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  /// sRGB-encoded clear colour.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  /// Cameras draw in increasing depth; a later one draws over an earlier one.
  float depth = 0;

  /// Width over height: the screen's unless set with SetAspect.
  float aspect() const;
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0; }
  int pixelWidth() const;
  int pixelHeight() const;

  Mat4 worldToCameraMatrix() const;  ///< view matrix (looking down -Z, as GL expects)
  Mat4 projectionMatrix() const;

  /// (pixels x, pixels y, distance in front of the camera).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Viewport coordinates: 0..1 across the screen, z as above.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// The point `screen.z` in front of the camera under the pixel (screen.x, screen.y). With a
  /// ground plane set, depth 0 answers instead the point of that plane under the pixel (what a
  /// finger dragging things across a table follows).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// inverse(worldToCameraMatrix()), for a caller that maps many points in one frame.
  Mat4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
  /// ScreenToWorldPoint with cameraToWorldMatrix() worked out once by the caller (the same answer).
  Vec3 ScreenToWorldPoint(Vec3 screen, const Mat4& cameraToWorld) const;
  /// Height of the horizontal plane that depth 0 lands on; unset: depth 0 is the camera itself.
  std::optional<float> groundPlaneY;
  /// Ray from the camera through a pixel (its origin on the near plane).
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2(screen)); }

  /// First enabled camera tagged "MainCamera" on an active object, or nullptr.
  static Camera* main();
  /// Every enabled camera on an active object, in increasing depth (then creation order).
  static std::vector<Camera*> allCameras();


 private:
  float aspectOverride_ = 0;
  // The view matrix as last worked out and the pose it was worked out for: the UI, the texts and
  // the renderer ask for it many times a frame while the camera stands still.
  mutable bool viewKept_ = false;
  mutable Vec3 viewPos_{0, 0, 0};
  mutable Quat viewRot_{1, 0, 0, 0};
  mutable Mat4 view_{1};
};

}  // namespace tv
