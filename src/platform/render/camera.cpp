/*
 * Converts between world space and screen space for each camera, and keeps a process-wide list
 * from which the cameras in use are picked. Constructors and the destructor maintain that list, so
 * main() and allCameras() need no scene search. The forward path multiplies by the view and
 * projection matrices, then maps the result to 0..1 and to pixels. The way back rebuilds a
 * view-space point from the same lens fields and applies the inverse view matrix, so both
 * directions must treat those fields alike.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tv {

namespace {
// Every live camera in creation order; main() and allCameras() filter it when asked. Never
// destroyed, so cameras of an engine that outlives main() can still leave it.
std::vector<Camera*>& Registry() {
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}
bool Usable(const Camera* c) { return c->gameObject() && !c->destroyed() && c->isActiveAndEnabled(); }
}  // namespace

Camera::Camera() { Registry().push_back(this); }

// A copy has to register itself, as copying runs this constructor instead of the default one. The
// kept view matrix is left out, so the copy works out its own on first use.
Camera::Camera(const Camera& o)
    : Component(o), fieldOfView(o.fieldOfView), nearClipPlane(o.nearClipPlane), farClipPlane(o.farClipPlane),
      orthographic(o.orthographic), orthographicSize(o.orthographicSize), clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor), depth(o.depth), aspectOverride_(o.aspectOverride_) {
  Registry().push_back(this);
}

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::main() {
  for (Camera* c : Registry())
    if (Usable(c) && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (Usable(c)) out.push_back(c);
  // Stable, so cameras of equal depth stay in creation order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

// Without a game object there is no engine to ask, so a fixed size answers. The minimum of 1 keeps
// aspect() and the screen conversions from dividing by zero.
int Camera::pixelWidth() const { return gameObject() ? std::max(1, engine().screen().width) : 800; }
int Camera::pixelHeight() const { return gameObject() ? std::max(1, engine().screen().height) : 480; }

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
  // The camera looks along its +Z; GL looks along -Z, hence the flip after the inverse pose.
  const Transform& t = transform();
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  // viewKept_ matters for a new camera at the origin without rotation: its pose equals the initial
  // viewPos_ and viewRot_, but view_ is still the identity, without the flip in z.
  if (viewKept_ && p == viewPos_ && q == viewRot_) return view_;
  const Mat4 pose = glm::translate(Mat4(1), p) * glm::mat4_cast(q);
  view_ = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
  viewPos_ = p;
  viewRot_ = q;
  viewKept_ = true;
  return view_;
}

Mat4 Camera::projectionMatrix() const {
  const float n = std::max(1e-4f, nearClipPlane);
  // Keeps the far plane beyond the near one, as both projections divide by their difference: near
  // 0.3 with far 0.1 gives about 0.3003.
  const float f = std::max(n * 1.001f, farClipPlane);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // Behind the camera w is negative; dividing by |w| keeps x, y on the mirrored side as GL would.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return Vec3(v.x * pixelWidth(), v.y * pixelHeight(), v.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ScreenToWorldPoint(screen, cameraToWorldMatrix()); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, const Mat4& cameraToWorld) const {
  // The inner calls pass a depth of their own, 0.3 and 1.3 with the default near plane, and so
  // take the ordinary path below.
  if (groundPlaneY && screen.z == 0) {
    const Vec3 a = ScreenToWorldPoint(Vec3(Vec2(screen), nearClipPlane), cameraToWorld);
    const Vec3 b = ScreenToWorldPoint(Vec3(Vec2(screen), nearClipPlane + 1), cameraToWorld);
    const Ray r{a, glm::normalize(b - a)};  // ScreenPointToRay's ray
    if (std::abs(r.direction.y) > 1e-6f) {
      const float t = (*groundPlaneY - r.origin.y) / r.direction.y;
      if (t > 0) return r.GetPoint(t);
    }
    return Vec3(r.origin.x, *groundPlaneY, r.origin.z);  // looking away from the plane
  }
  const float nx = screen.x / pixelWidth() * 2 - 1;
  const float ny = screen.y / pixelHeight() * 2 - 1;
  Vec3 view;
  if (orthographic) {
    view = Vec3(nx * orthographicSize * aspect(), ny * orthographicSize, -screen.z);
  } else {
    // Half the view's height at distance 1, with the clamp projectionMatrix() uses. At 90 degrees
    // t is 1, so ny 0.5 at depth 10 gives a view y of 5.
    const float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    view = Vec3(nx * t * aspect() * screen.z, ny * t * screen.z, -screen.z);
  }
  return Vec3(cameraToWorld * Vec4(view, 1));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 a = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
  const Vec3 b = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1));
  return Ray{a, glm::normalize(b - a)};
}

}  // namespace tv
