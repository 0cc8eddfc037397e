#include "platform/render/changed_area.h"

#include <algorithm>
#include <cmath>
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

PixelRect Join(PixelRect a, const PixelRect& b) {
  a.Add(b);
  return a;
}

}  // namespace

void MergeAreas(std::vector<PixelRect>& areas, size_t most, long apart) {
  areas.erase(std::remove_if(areas.begin(), areas.end(), [](const PixelRect& r) { return r.empty(); }), areas.end());
  // Rectangles inside another (a thing that changed its look but not its place comes twice) go
  // first: the search below looks at every pair for every join.
  auto inside = [](const PixelRect& a, const PixelRect& b) {
    return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
  };
  for (size_t i = 0; i < areas.size();) {
    bool held = false;
    for (size_t j = 0; j < areas.size() && !held; ++j)  // of two alike, the first stays
      held = j != i && inside(areas[i], areas[j]) && (j < i || !inside(areas[j], areas[i]));
    if (held) areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
    else ++i;
  }
  most = std::max<size_t>(1, most);
  for (;;) {
    // The pair whose join adds the fewest pixels to drawing both (their overlap drawn twice).
    size_t bi = 0, bj = 0;
    long best = 0;
    bool found = false;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) {
        const long extra = Join(areas[i], areas[j]).area() - areas[i].area() - areas[j].area();
        if (!found || extra < best) bi = i, bj = j, best = extra, found = true;
      }
    if (!found || (areas.size() <= most && best > apart)) return;
    areas[bi].Add(areas[bj]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

void ClipTriangleToColumn(const std::array<Vec3, 3>& triangle, const Mat4& toColumn, Vec2 lo, Vec2 hi,
                          std::vector<Vec3>& out) {
  // Each corner with where it falls across the column; cut by the four side planes in turn. A
  // convex polygon cut by four planes has at most 3 + 4 corners.
  struct Corner {
    Vec3 world;
    Vec2 at;
  };
  std::array<Corner, 8> a{}, b{};
  size_t n = 0;
  for (const Vec3& w : triangle) a[n++] = {w, Vec2(toColumn * Vec4(w, 1))};
  auto cut = [&](auto inside, auto where) {  // where: the point's signed distance inside
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
      const Corner& p = a[i];
      const Corner& q = a[(i + 1) % n];
      const bool pin = inside(p.at), qin = inside(q.at);
      if (pin) b[m++] = p;
      if (pin != qin) {
        const float t = where(p.at) / (where(p.at) - where(q.at));
        b[m++] = {glm::mix(p.world, q.world, t), glm::mix(p.at, q.at, t)};
      }
    }
    n = m;
    a = b;
  };
  cut([&](Vec2 p) { return p.x >= lo.x; }, [&](Vec2 p) { return p.x - lo.x; });
  cut([&](Vec2 p) { return p.x <= hi.x; }, [&](Vec2 p) { return hi.x - p.x; });
  cut([&](Vec2 p) { return p.y >= lo.y; }, [&](Vec2 p) { return p.y - lo.y; });
  cut([&](Vec2 p) { return p.y <= hi.y; }, [&](Vec2 p) { return hi.y - p.y; });
  out.clear();
  for (size_t i = 0; i < n; ++i) out.push_back(a[i].world);
}

void CoverPolygons(const std::vector<Vec2>& points, const std::vector<size_t>& ends, int rows, int grow, int width,
                   int height, std::vector<PixelRect>& areas) {
  if (points.empty()) return;
  float top = points[0].y, bottom = points[0].y;
  for (const Vec2& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  rows = bottom > top ? std::max(1, rows) : 1;
  const float step = (bottom - top) / static_cast<float>(rows);
  for (int row = 0; row < rows; ++row) {
    const float y0 = top + step * static_cast<float>(row);
    const float y1 = row + 1 == rows ? bottom : top + step * static_cast<float>(row + 1);
    // A polygon's part within y0..y1 reaches furthest left and right at one of its corners in
    // the row or where one of its edges crosses the row's top or bottom.
    float left = 0, right = 0;
    bool any = false;
    auto take = [&](float x) {
      left = any ? std::min(left, x) : x;
      right = any ? std::max(right, x) : x;
      any = true;
    };
    size_t begin = 0;
    for (size_t end : ends) {
      end = std::min(end, points.size());
      for (size_t i = begin; i < end; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[i + 1 < end ? i + 1 : begin];
        if (p.y >= y0 && p.y <= y1) take(p.x);
        for (float y : {y0, y1})
          if ((p.y - y) * (q.y - y) < 0) take(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y));
      }
      begin = end;
    }
    if (!any) continue;
    // Every pixel the row's part touches, even one of no width or height (a face seen edge on).
    const PixelRect r = PixelRect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(y0)),
                                  static_cast<int>(std::floor(right)) + 1, static_cast<int>(std::floor(y1)) + 1}
                            .Grown(grow, width, height);
    if (!r.empty()) areas.push_back(r);
  }
}

long TotalArea(const std::vector<PixelRect>& areas) {
  long n = 0;
  for (const PixelRect& r : areas) n += r.area();
  return n;
}

}  // namespace tv
