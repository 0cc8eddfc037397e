#include "platform/render/screen_quads.h"

#include <algorithm>

namespace tv {

void ScreenQuadList::SortInto(std::vector<ScreenQuad>& out) {
  order_.resize(quads_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // The index breaks ties, so the order is stable without std::stable_sort's scratch buffer.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const ScreenQuad& qa = quads_[a];
    const ScreenQuad& qb = quads_[b];
    if (qa.layer != qb.layer) return qa.layer < qb.layer;
    if (qa.depth != qb.depth) return qa.depth > qb.depth;
    return a < b;
  });
  out.clear();
  for (uint32_t i : order_) out.push_back(quads_[i]);
}

}  // namespace tv
