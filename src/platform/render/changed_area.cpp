#include "platform/render/changed_area.h"

#include <algorithm>
#include <functional>

namespace tv {

void PixelRect::Add(const PixelRect& o) {
  if (o.empty()) return;
  if (empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

PixelRect PixelRect::Grown(int by, int width, int height) const {
  if (empty()) return {};
  return {std::clamp(x0 - by, 0, width), std::clamp(y0 - by, 0, height), std::clamp(x1 + by, 0, width),
          std::clamp(y1 + by, 0, height)};
}

void AddChangedAreas(std::vector<TrackedDraw>& now, const std::vector<TrackedDraw>& before,
                     std::vector<PixelRect>& areas) {
  const std::less<const void*> less;
  std::sort(now.begin(), now.end(), [&](const TrackedDraw& a, const TrackedDraw& b) { return less(a.key, b.key); });
  size_t i = 0, j = 0;
  while (i < now.size() || j < before.size()) {
    if (j == before.size() || (i < now.size() && less(now[i].key, before[j].key))) {
      areas.push_back(now[i++].rect);  // came
    } else if (i == now.size() || less(before[j].key, now[i].key)) {
      areas.push_back(before[j++].rect);  // went
    } else {
      if (now[i].look != before[j].look) {
        areas.push_back(now[i].rect);
        areas.push_back(before[j].rect);
      }
      ++i;
      ++j;
    }
  }
}

namespace {

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

PixelRect Join(PixelRect a, const PixelRect& b) {
  a.Add(b);
  return a;
}

}  // namespace

void MergeAreas(std::vector<PixelRect>& areas, size_t most) {
  areas.erase(std::remove_if(areas.begin(), areas.end(), [](const PixelRect& r) { return r.empty(); }), areas.end());
  most = std::max<size_t>(1, most);
  for (;;) {
    // The pair to join: any that overlap, else the one whose join adds the fewest pixels.
    size_t bi = 0, bj = 0;
    long best = -1;
    bool overlapping = false;
    for (size_t i = 0; i < areas.size() && !overlapping; ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) {
        if (Overlap(areas[i], areas[j])) {
          bi = i, bj = j, overlapping = true;
          break;
        }
        const long extra = Join(areas[i], areas[j]).area() - areas[i].area() - areas[j].area();
        if (best < 0 || extra < best) bi = i, bj = j, best = extra;
      }
    if (!overlapping && areas.size() <= most) return;
    areas[bi].Add(areas[bj]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

long TotalArea(const std::vector<PixelRect>& areas) {
  long n = 0;
  for (const PixelRect& r : areas) n += r.area();
  return n;
}

}  // namespace tv
