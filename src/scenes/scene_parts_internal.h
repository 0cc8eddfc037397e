#pragma once
// Pieces every scene builder uses: lit materials and mesh objects for the 3D part, the shared
// state machines of buttons, pop-up boxes and the page overlay, and the page overlay itself. The
// state machines name their triggers and resting states from flow/box_protocol.h and
// flow/page_protocol.h, so every scene's controller can drive them the same way.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/text/text_layout.h"

namespace tv {

class ChangeEffect;
class Engine;
class GameObject;
class Image;
class Text;
class Transform;

namespace scene {

/// A lit material with `tex` (may be null: plain `c`), its smoothness and specular share.
MaterialPtr Lit(TexturePtr tex, float smoothness, float specular, Color c = Color(1));
/// An object named `name` that draws `mesh` with `mats`, under `parent` when given.
GameObject* Shape(Engine& e, const std::string& name, MeshPtr mesh, std::vector<MaterialPtr> mats,
                  Transform* parent = nullptr);
/// The warm room light the table and the menu stand in: the engine's render settings reset, then
/// a sky and ground ambient of the room.
void SetRoomAmbient();
/// A screen node: an object under `parent` placed by `anchor`, `pos` and `size` (reference units).
GameObject* UiNode(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size);
/// A rounded panel on `o`: the nine-sliced `sprite` tinted `color`, corners of `radius`
/// reference units; `blocks` makes it take presses (and keep them from what lies below).
Image* RoundedPanel(GameObject* o, TexturePtr sprite, Color color, float radius, bool blocks);
/// A text label filling `parent` less `inset` on each side; it never takes a press.
Text* UiLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
              TextAnchor align = TextAnchor::MiddleCenter, bool bold = true, float inset = 6);
/// The page overlay on a canvas of its own above everything (it never takes a press): a dark
/// cover driven by MakePageOverlayController through its ChangeEffect, which is returned.
ChangeEffect* BuildPageOverlay(Engine& e);

}  // namespace scene

/// The state machine of a pop-up box: "MessageBoxWait" (closed rest) -> "MessageOpen" ->
/// "MessageBoxShow" (open rest) -> "MessageClose" -> back to "MessageBoxWait".
std::shared_ptr<AnimatorController> MakeMessageBoxController();
/// The page overlay's state machine ("OpenPage", "ClosePage"; rests in "ChangePageBlurOpenIdle").
std::shared_ptr<AnimatorController> MakePageOverlayController();
/// A pressed button's dip: "ButtonIdle" -> "ButtonClick" -> "ButtonPressed" -> back.
std::shared_ptr<AnimatorController> MakeButtonPressController();

}  // namespace tv
