#pragma once
// What changed on a picture since it was last drawn, for renderers that draw again only there
// (a software rasteriser spends most of a frame shading pixels that are as they were).
//
// Each thing drawn is tracked by a key (what draws it), a fingerprint of everything that decides
// its pixels, and the rectangle it covers. Comparing this frame's list with the last one gives
// the area to draw again: where a thing was and where it is, for every thing that came, went or
// changed its fingerprint.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

namespace tv {

/// A rectangle of whole pixels (or texels), x1 and y1 one past the end; empty when x0 >= x1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  /// The smallest rectangle holding both.
  void Add(const PixelRect& o);
  /// Grown by `by` on every side, then cut to [0, width) x [0, height).
  PixelRect Grown(int by, int width, int height) const;
};

/// FNV-1a over the values added, for fingerprints.
class Fingerprint {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
  }
  /// Plain values without padding: numbers, pointers, enums, glm vectors and matrices.
  template <typename T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) { Bytes(s.data(), s.size()), Add(s.size()); }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

struct TrackedDraw {
  const void* key = nullptr;
  uint64_t look = 0;
  PixelRect rect;
};

/// Adds to `areas` the rectangles (old and new) of every entry of `now` and `before` that came,
/// went or changed its look. Sorts `now` by key; `before` must be sorted (it is when it was an
/// earlier `now`). Keys are unique in each list.
void AddChangedAreas(std::vector<TrackedDraw>& now, const std::vector<TrackedDraw>& before,
                     std::vector<PixelRect>& areas);

/// Joins rectangles into their bounding box wherever that adds at most `apart` pixels to drawing
/// both (pixels in both count twice, as drawing both draws them twice), then joins the pairs that
/// add the fewest until at most `most` are left; drops empty ones. Drawing the rectangles left
/// covers every pixel of the given (some may overlap: drawing a pixel twice gives it once).
void MergeAreas(std::vector<PixelRect>& areas, size_t most, long apart = 0);

/// The part of a triangle (world points) whose image under `toColumn`, an affine map such as an
/// orthographic light's projection, lies within lo..hi in x and y at any depth: the triangle cut
/// by a column of light. `out` gets the corners of that part, none when the triangle misses it.
void ClipTriangleToColumn(const std::array<Vec3, 3>& triangle, const Mat4& toColumn, Vec2 lo, Vec2 hi,
                          std::vector<Vec3>& out);

/// Adds to `areas` rectangles that together cover the polygons given on the screen (points in
/// pixels, polygon i ending before ends[i]), each grown by `grow` and cut to width x height: the
/// polygons' bounding box cut into `rows` rows of equal height, each row as wide as the polygons'
/// part in it. A slanted shape (a shadow's column falling across the table) then costs far fewer
/// pixels than its box. Rows overlap only by their growth.
void CoverPolygons(const std::vector<Vec2>& points, const std::vector<size_t>& ends, int rows, int grow, int width,
                   int height, std::vector<PixelRect>& areas);

/// Pixels in all the rectangles (a pixel in two counted twice).
long TotalArea(const std::vector<PixelRect>& areas);

}  // namespace tv
