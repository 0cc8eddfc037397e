#pragma once
// Small pieces the scenes build their effects from: effect templates made of glowing quads that
// fly and fade, and the animation properties of renderers and UI images the scenes' clips move.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

class Engine;
class GameObject;

/// Keeps the whole width of a view designed for a landscape screen on a narrower one: on a screen
/// narrower than `designAspect` the camera's vertical field of view opens until its horizontal one
/// is what it is at the design shape (on wider screens the design's vertical view holds).
class KeepWidthInView : public Component {
  TV_COMPONENT(KeepWidthInView)
 public:
  KeepWidthInView() = default;
  KeepWidthInView(float aspect, float fieldOfView) : designAspect(aspect), designFieldOfView(fieldOfView) {}
  float designAspect = 800.0f / 480.0f;
  float designFieldOfView = 60;
  void Start() override { Fit(); }
  void Update() override { Fit(); }
  /// The vertical field of view, degrees, that shows the design's width at `aspect`.
  static float FieldOfViewFor(float aspect, float designAspect, float designFieldOfView);

 private:
  void Fit();
};

/// Keeps a whole reference-sized layout on the screen: its canvas matches the screen's height on
/// screens at least as wide as the reference and its width on narrower ones, so a box laid out for
/// the reference never runs off the sides of a phone held upright.
///
/// With `portraitWidth` set, a screen held upright gets a canvas that many units wide instead of
/// the reference's width: the boxes, each laid out no wider than that, read larger on a phone.
class FitCanvasToScreen : public Component {
  TV_COMPONENT(FitCanvasToScreen)
 public:
  float portraitWidth = 0;
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
  Vec2 landscapeReference_{0, 0};
};

/// Two places for one element, by the screen's shape: `wide` on a screen wider than tall, `tall`
/// on one held upright (each an anchored position and a size, reference units), so a row that a
/// phone's width cannot hold is laid out another way there.
class PlaceByShape : public Component {
  TV_COMPONENT(PlaceByShape)
 public:
  struct Place {
    Vec2 position{0, 0};
    Vec2 size{0, 0};
  };
  Place wide, tall;
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

/// The 3D counterpart: an object's local position and uniform scale on a wide screen and on one
/// held upright (the menu's tiles, too small to read in one row across a phone, take two rows of
/// larger tiles there).
class PlaceInWorldByShape : public Component {
  TV_COMPONENT(PlaceInWorldByShape)
 public:
  struct Pose {
    Vec3 position{0, 0, 0};
    float scale = 1;
  };
  Pose wide, tall;
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

/// How an effect template looks: `count` quads of `texture` starting on a ring of `radius` at
/// `height`, flying `spread` outwards and `rise` upwards while growing and fading over `duration`.
struct BurstLook {
  std::string name;
  TexturePtr texture;
  Color color{1, 1, 1, 1};
  int count = 12;
  float radius = 1;
  float height = 0.5f;
  float spread = 2;
  float rise = 1;
  float size = 1;
  float grow = 2;        ///< final size as a multiple of `size`
  float duration = 0.8f;
  float glowSize = 0;    ///< a still glow in the middle, this wide (0: none)
  /// Every quad faces a camera turned this way.
  Quat facing{1, 0, 0, 0};
  uint32_t seed = 1;
};

/// An inactive template object: the burst is a particle system whose copy plays when it starts and
/// removes itself (DestroyParticle) once the burst is over.
GameObject* MakeBurstTemplate(Engine& engine, const BurstLook& look);


}  // namespace tv
