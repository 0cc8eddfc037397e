/*
 * Turns GUI draw calls into ScreenQuads for the sink set by BeginPass. The static tint and depth
 * are read at each call, so they must be set before it, and BeginPass resets them.
 */
#include "platform/render/gui.h"

#include <utility>

#include "platform/core/log.h"

namespace tv {

void GUI::BeginPass(ScreenDraw* target, int screenHeight) {
  target_ = target;
  screenHeight_ = screenHeight;
  color = Color(1, 1, 1, 1);
  depth = 0;
}

void GUI::EndPass() { target_ = nullptr; }

void GUI::DrawTexture(Rect rect, const TexturePtr& texture) { DrawTextureWithTexCoords(rect, texture, Rect{0, 0, 1, 1}); }

void GUI::DrawTextureWithTexCoords(Rect rect, const TexturePtr& texture, Rect texCoords) {
  if (!target_) {
    // The flag is static, so a stray draw repeated every frame warns once, not once a call.
    static bool warned = false;
    if (!warned) Log::Warning("GUI.DrawTexture called outside the GUI pass; ignored");
    warned = true;
    return;
  }
  if (!texture) return;
  // On a screen 720 high, y = 10 and height 100 give a bottom edge at 720 - 10 - 100 = 610.
  ScreenQuad q;
  // GUI y runs down from the top; screen quads have their origin at the bottom.
  q.rect = Rect{rect.x, static_cast<float>(screenHeight_) - rect.y - rect.height, rect.width, rect.height};
  q.texture = texture;
  q.uv = texCoords;
  q.color = color;
  q.depth = static_cast<float>(depth);
  q.layer = ScreenLayer::Gui;
  target_->DrawQuad(std::move(q));
}

}  // namespace tv
