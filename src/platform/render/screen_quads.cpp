#include "platform/render/screen_quads.h"

#include <algorithm>

namespace tv {

namespace {
/// Drawing order without the tie-break: a drawn before b.
bool DrawnBefore(const ScreenQuad& a, const ScreenQuad& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  return a.depth > b.depth;
}
}  // namespace

void ScreenQuadList::SortInto(std::vector<ScreenQuad>& out) {
  // Most frames are added in drawing order already (canvases are walked in sorting order, the
  // GUI pass comes after them): then the list is handed over as it stands, no quad copied.
  if (std::is_sorted(quads_.begin(), quads_.end(), DrawnBefore)) {
    out.swap(quads_);
    quads_.clear();
    return;
  }
  order_.resize(quads_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // The index breaks ties, so the order is stable without std::stable_sort's scratch buffer.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const ScreenQuad& qa = quads_[a];
    const ScreenQuad& qb = quads_[b];
    if (DrawnBefore(qa, qb)) return true;
    if (DrawnBefore(qb, qa)) return false;
    return a < b;
  });
  out.clear();
  for (uint32_t i : order_) out.push_back(std::move(quads_[i]));
  quads_.clear();
}

}  // namespace tv
