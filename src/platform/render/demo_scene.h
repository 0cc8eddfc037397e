#pragma once
// A small lit table scene that shows what the renderer does: a wooden table with a felt mat, a
// porcelain plate with four seeds, a ball and a glazed bowl tipped on its rim, a sun with soft
// shadows and a camera looking down at an angle. Other parts add their own objects to it (text,
// UI) through the handles it returns.
#include "platform/core/math.h"

namespace tv {

class Engine;
class GameObject;

struct RenderDemoScene {
  GameObject* camera = nullptr;  ///< tagged "MainCamera"
  GameObject* light = nullptr;
  GameObject* table = nullptr;   ///< its top face lies at y = 0
  GameObject* mat = nullptr;
  GameObject* plate = nullptr;
  GameObject* sphere = nullptr;
  GameObject* bowl = nullptr;
  GameObject* badge = nullptr;   ///< draws a GUI panel in the top-left corner
  float sphereRadius = 0;
  /// GUI rectangle of the badge (top-left origin) and its colour.
  Rect badgeRect;
  Color badgeColor;
};

RenderDemoScene BuildRenderDemoScene(Engine& engine);

}  // namespace tv
