#pragma once
// The list of screen quads of one frame, shared by both renderers: collects what the UI and the
// GUI pass emit and hands it back in drawing order. Its memory is kept from frame to frame.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/screen_draw.h"

namespace tv {

class ScreenQuadList : public ScreenDraw {
 public:
  void DrawQuad(const ScreenQuad& quad) override { quads_.push_back(quad); }
  void DrawQuad(ScreenQuad&& quad) override { quads_.push_back(std::move(quad)); }
  /// Quads of the frame so far, in the order they were added.
  const std::vector<ScreenQuad>& quads() const { return quads_; }
  /// Replaces `out` with the quads in drawing order (first drawn first): UI before GUI, then
  /// higher depth first (lower depth ends up in front), then the order they were added. The
  /// list is left empty (its quads move to `out`).
  void SortInto(std::vector<ScreenQuad>& out);
  void Clear() { quads_.clear(); }

 private:
  std::vector<ScreenQuad> quads_;
  std::vector<uint32_t> order_;
};

}  // namespace tv
