// Modules: solid rectangles in the GUI pass, and the walks over renderers.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/gui.h"
#include "platform/render/mesh_renderer.h"
#include "flow/modules.h"

namespace tv {

void Modules::DrawScreenRect(Rect rect, Color color) {
  // The tint is shared GUI state that colours the white texture. It goes back to opaque white
  // afterwards, not to the value it had before the call.
  GUI::color = color;
  GUI::DrawTexture(rect, WhiteTexture());
  GUI::color = Color(1, 1, 1, 1);
}

void Modules::DrawScreenRectBorder(Rect rect, float thickness, Color color) {
  // Top, left, right, bottom; the corners are drawn twice.
  DrawScreenRect(Rect{rect.xMin(), rect.yMin(), rect.width, thickness}, color);
  DrawScreenRect(Rect{rect.xMin(), rect.yMin(), thickness, rect.height}, color);
  // Subtracting the thickness from the far edge keeps the strip inside the rectangle, so the
  // border never widens it.
  DrawScreenRect(Rect{rect.xMax() - thickness, rect.yMin(), thickness, rect.height}, color);
  DrawScreenRect(Rect{rect.xMin(), rect.yMax() - thickness, rect.width, thickness}, color);
}

namespace {
bool Stopped(const std::string& name, const std::vector<std::string>& nameStop) {
  return std::find(nameStop.begin(), nameStop.end(), name) != nameStop.end();
}
}  // namespace

// Appends to mater without clearing it, parent before children, and a material shared by several
// renderers is added once for each use.
void Modules::GetAllMaterial(Transform* tran, const std::vector<std::string>& nameStop,
                             std::vector<std::shared_ptr<Material>>& mater) {
  if (!tran) return;
  if (auto* r = tran->gameObject()->GetComponent<MeshRenderer>())
    for (const auto& m : r->materials()) mater.push_back(m);
  // Names are tested on children only, so the starting object is handled even if its own name is
  // listed. A listed child is skipped with its whole subtree.
  for (Transform* child : tran->children())
    if (!Stopped(child->gameObject()->name(), nameStop)) GetAllMaterial(child, nameStop, mater);
}

void Modules::SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop, bool status) {
  if (!tran) return;
  // An object without a renderer changes nothing itself, but its children are still visited.
  if (auto* r = tran->gameObject()->GetComponent<MeshRenderer>()) r->SetEnabled(status);
  for (Transform* child : tran->children())
    if (!Stopped(child->gameObject()->name(), nameStop)) SetAllRenderer(child, nameStop, status);
}

}  // namespace tv
