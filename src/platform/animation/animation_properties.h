#pragma once
// What an animation track can move, by property name.
//
// Built in (handled here, on the object the track's path leads to):
//   "localPosition.x" "localPosition.y" "localPosition.z"
//   "localEulerAngles.x" "localEulerAngles.y" "localEulerAngles.z"   (degrees)
//   "localScale.x" "localScale.y" "localScale.z"
//   "active"   the object's own active flag (value above 0.5 = active)
//
// Other libraries register their own float setters, so animation needs to know nothing of them.
// Names in use (each registered by the library that owns the component):
//   "Image.color.r" .g .b .a, "Image.enabled"                 UI image tint and visibility
//   "Text.color.r" .g .b .a, "Text.enabled"                   UI text colour and visibility
//   "MeshRenderer.material.color.r" .g .b .a, "MeshRenderer.enabled"
//   "CanvasGroup.alpha"
// A bool property reads the float as true above 0.5. A track naming a property nobody registered
// is skipped with one warning per name.
#include <cstdint>
#include <functional>
#include <string>

namespace tv {

class GameObject;

class AnimationProperties {
 public:
  using Setter = std::function<void(GameObject*, float)>;

  /// Registers (or replaces) the setter for a property name. Call at start-up, on the main thread.
  static void Register(const std::string& name, Setter setter);
  static void Unregister(const std::string& name);
  /// The setter for a registered name, or nullptr.
  static const Setter* Find(const std::string& name);
  /// Changes with every Register and Unregister: a setter found earlier is still the one to use
  /// while it has not changed.
  static uint64_t Version();
  /// True for the names built into the transform and object (see above).
  static bool IsBuiltIn(const std::string& name);
};

}  // namespace tv
