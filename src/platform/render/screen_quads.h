#pragma once
// The list of screen quads of one frame, shared by both renderers: collects what the UI and the
// GUI pass emit and hands it back in drawing order.
#include <vector>

#include "platform/render/screen_draw.h"

namespace tv {

class ScreenQuadList : public ScreenDraw {
 public:
  void DrawQuad(const ScreenQuad& quad) override { quads_.push_back(quad); }
  /// Quads of the frame so far, in the order they were added.
  const std::vector<ScreenQuad>& quads() const { return quads_; }
  /// Sorts into drawing order (first drawn first): UI before GUI, then higher depth first (lower
  /// depth ends up in front), then the order they were added.
  std::vector<ScreenQuad> Sorted() const;
  void Clear() { quads_.clear(); }

 private:
  std::vector<ScreenQuad> quads_;
};

}  // namespace tv
