#pragma once
// TextOutline: an outline round the 3D text on the same object, drawn as eight copies of the text
// in the outline colour, one width unit away on the screen in the eight compass directions
// (starting straight up, clockwise) and pushed pixelDown further from the camera. The copies are
// children named "outline"; the text object must have no other children. Every frame, after the
// updates, the copies take the text's settings and the outline alpha becomes the square of the
// text's alpha, so the outline fades with the text.
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/subsystem.h"

namespace tv {

class MeshRenderer;
class TextMesh;

class TextOutline : public Component {
  TV_COMPONENT(TextOutline)
 public:
  /// Outline width in screen pixels.
  float pixelSize = 1;
  /// Depth offset that puts the copies behind the text.
  float pixelDown = 0.1f;
  /// Its alpha is recomputed every frame.
  Color outlineColor{0, 0, 0, 1};
  /// Doubles the width on screens with a side longer than doubleResolution pixels.
  bool resolutionDependant = false;
  int doubleResolution = 1024;
  TextMesh* textMesh = nullptr;
  MeshRenderer* meshRenderer = nullptr;

  void Start() override;
  void Enroll(bool joining) override;
  /// The per-frame work, after every component's Update (TextOutlineUpdater calls it).
  void LateUpdate();
  /// The outline width in pixels for a screen of this size.
  float Width(int screenWidth, int screenHeight) const;
  /// Unit offset of copy i (x, y in screen pixels, z = pixelDown).
  Vec3 GetOffset(int i) const;

  static constexpr int kCopies = 8;

 private:
  // What the copies were last laid out from, and where each was put (in its parent's frame).
  bool laidOut_ = false;
  Vec3 laidAt_{0};
  float laidWidth_ = 0;
  Mat4 laidToWorld_{1};
  Mat4 laidFrame_{1};
  std::array<Vec3, kCopies> laidLocal_{};
};

/// Runs every active TextOutline's LateUpdate after the frame's updates and animations; add it
/// before the 3D text updater so the copies are laid out the same frame.
class TextOutlineUpdater : public Subsystem {
 public:
  void AfterUpdate(Engine& engine) override;
};

}  // namespace tv
