#pragma once
// The screen UI's event system and drawing, one per engine (InstallUI).
//
// Every frame, after the components' Update:
//   1. the pointer: a press picks the topmost element under it and the Button it belongs to (the
//      element's own or its nearest parent's); a release over the same button clicks it. A press
//      that ends outside the button does nothing.
//   2. the script's clicks (InputState::pendingClicks): each command presses the topmost active,
//      interactable button bound to it; none found is logged as an error naming the command.
// In the render phase it lays out every active canvas and emits its quads through ScreenDraw:
// canvases by sortingOrder, inside a canvas depth first so children draw over their parents.
//
// Topmost means drawn last: the last canvas, the deepest and latest child.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/subsystem.h"
#include "platform/render/screen_draw.h"

namespace tv {

class Button;
class Canvas;
class Engine;
class GameObject;
class Graphic;

/// One button as the state dump lists it.
struct ButtonInfo {
  std::string command;
  std::string name;      ///< its scene object's name
  Rect rect;             ///< pixels, origin bottom-left
  bool interactable = true;
  const GameObject* object = nullptr;
};

/// One label on the screen as the state dump lists it.
struct TextInfo {
  std::string text;      ///< as shown (VNI decoded)
  std::string name;      ///< the scene object's name
  std::string path;      ///< the object's names from its canvas down, "/"-separated
  Rect box;              ///< the label's rectangle, pixels, origin bottom-left
  Rect block;            ///< where its laid-out lines lie, pixels
  Rect ink;              ///< round its glyphs, pixels
  int pixelSize = 0;
  float capHeight = 0;   ///< pixels
  Color color;
  int sortingOrder = 0;  ///< its canvas's
  const GameObject* object = nullptr;
};

/// One drawn surface (an image or a label) as the layout check sees it.
struct GraphicInfo {
  const GameObject* object = nullptr;
  Rect rect;         ///< pixels, origin bottom-left
  float alpha = 1;   ///< its colour's
};

class UISystem : public Subsystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem() override;

  void AfterUpdate(Engine&) override;
  void Render(Engine&) override;

  /// The event system's ray cast: objects of the active raycast-target graphics whose rectangle
  /// holds the point (pixels, origin bottom-left), topmost first.
  std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
  /// True when the ray cast at this point hits at least one element.
  bool IsPointerOverUI(Vec2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }
  /// The button a press at this point goes to (interactable or not), or nullptr.
  Button* ButtonAt(Vec2 screenPoint) const;

  /// Every active, enabled button under an active canvas, in drawing order.
  std::vector<ButtonInfo> Buttons() const;
  /// Buttons() for the state dump: an array of {command, name, rect: [x, y, w, h], interactable}.
  void DumpButtons(nlohmann::json& out) const;
  /// Every active, enabled, non-empty label under an active canvas, in drawing order (a fully
  /// transparent one is left out: nothing of it is seen).
  std::vector<TextInfo> Texts() const;
  /// Every active, enabled graphic under an active canvas, in drawing order (the last on top).
  std::vector<GraphicInfo> Graphics() const;
  /// Texts() for the state dump: {text, name, rect: [x, y, w, h] of the lines, ink (round the
  /// glyphs), box, capHeight}.
  void DumpTexts(nlohmann::json& out) const;
  /// Presses the topmost active, interactable button bound to `command`; false (and an error in
  /// the log) when there is none.
  bool Click(const std::string& command);

  /// The object's rectangle on the screen (pixels, origin bottom-left); false when it is not
  /// under a canvas.
  bool ScreenRect(const GameObject* obj, Rect& out) const;

  /// Lays out every active canvas and sends its quads to `draw` (the render phase does this).
  void Draw(ScreenDraw& draw);

 private:
  struct Space;
  struct Element;
  std::vector<Element> Collect() const;
  void CollectInto(std::vector<Element>& out) const;
  void Walk(GameObject* obj, const Space& parent, const Canvas& canvas, std::vector<Element>& out) const;

  Engine& engine_;
  Ref<Button> pressed_;
  // Scratch lists of the render phase's walk, kept to save allocating them every frame.
  mutable std::vector<std::pair<const Canvas*, GameObject*>> roots_;
  std::vector<Element> drawElements_;
  std::vector<ScreenQuad> drawQuads_;
};

/// Adds the UI system to the engine and offers it as engine.Get<UISystem>(). It draws through
/// engine.Get<ScreenDraw>() in the render phase; the renderers close their quad list at the end
/// of the frame, so installing it before or after the renderer makes no difference.
UISystem* InstallUI(Engine& engine);

/// Makes "Image.color.r/g/b/a", "Image.enabled", "Text.color.r/g/b/a" and "Text.enabled"
/// animatable (InstallUI does it).
void RegisterUIAnimationProperties();

}  // namespace tv
