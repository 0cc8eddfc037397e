#include "platform/render/screen_quads.h"

#include <algorithm>

namespace tv {

std::vector<ScreenQuad> ScreenQuadList::Sorted() const {
  std::vector<ScreenQuad> out = quads_;
  std::stable_sort(out.begin(), out.end(), [](const ScreenQuad& a, const ScreenQuad& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.depth > b.depth;
  });
  return out;
}

}  // namespace tv
