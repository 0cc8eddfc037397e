// The pieces that find what to draw again: rectangles joined only where joining is cheap, and a
// face cut by a column of light.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/changed_area.h"

namespace tv {
namespace {

bool Covers(const std::vector<PixelRect>& areas, const PixelRect& r) {
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      bool in = false;
      for (const PixelRect& a : areas) in = in || (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1);
      if (!in) return false;
    }
  return true;
}

TEST(MergeAreas, JoinsOnlyWhereJoiningAddsLittleAndAlwaysCoversTheGiven) {
  struct Case {
    const char* what;
    std::vector<PixelRect> given;
    size_t most;
    long apart;
    size_t left;
  };
  const std::vector<Case> cases{
      {"far apart stay apart", {{0, 0, 10, 10}, {100, 100, 110, 110}}, 4, 50, 2},
      {"a rectangle inside another joins it", {{0, 0, 50, 50}, {10, 10, 20, 20}}, 4, 0, 1},
      {"side by side join: nothing added", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 4, 0, 1},
      {"two far corners of an L stay apart", {{0, 0, 100, 10}, {0, 10, 10, 100}}, 4, 100, 2},
      {"too many: the cheapest pairs join", {{0, 0, 5, 5}, {50, 0, 55, 5}, {0, 50, 5, 55}, {200, 200, 205, 205}}, 2, 0, 2},
      {"empty ones dropped", {{5, 5, 5, 9}, {0, 0, 4, 4}}, 4, 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<PixelRect> areas = c.given;
    MergeAreas(areas, c.most, c.apart);
    EXPECT_EQ(areas.size(), c.left) << c.what;
    for (const PixelRect& r : c.given) EXPECT_TRUE(r.empty() || Covers(areas, r)) << c.what;
  }
}

TEST(ClipTriangleToColumn, KeepsThePartOverTheColumnAtAnyDepth) {
  // Light straight down: the column is x in [0, 1], z in [0, 1] (the ortho maps z to -y on screen).
  const Mat4 light = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f) *
                     glm::lookAt(Vec3(0), Vec3(0, -1, 0), Vec3(0, 0, 1));
  auto toColumn = [&](Vec3 w) { return Vec2(light * Vec4(w, 1)); };
  const Vec2 a = toColumn(Vec3(0, 0, 0)), b = toColumn(Vec3(1, 0, 1));
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  std::vector<Vec3> out;

  // A big floor triangle, at a height: cut to the unit square.
  ClipTriangleToColumn({Vec3(-5, 2, -5), Vec3(5, 2, -5), Vec3(-5, 2, 5)}, light, lo, hi, out);
  ASSERT_GE(out.size(), 3u);
  for (const Vec3& p : out) {
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_GE(p.x, -1e-4f);
    EXPECT_LE(p.x, 1 + 1e-4f);
    EXPECT_GE(p.z, -1e-4f);
    EXPECT_LE(p.z, 1 + 1e-4f);
  }
  // A wall along the light: its part over the column reaches both of its heights.
  ClipTriangleToColumn({Vec3(0.5f, -3, -4), Vec3(0.5f, 3, 4), Vec3(0.5f, -3, 4)}, light, lo, hi, out);
  ASSERT_FALSE(out.empty());
  float top = -1e9f, bottom = 1e9f;
  for (const Vec3& p : out) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
  EXPECT_GT(top - bottom, 0.5f);
  // A triangle beside the column: nothing.
  ClipTriangleToColumn({Vec3(3, 0, 3), Vec3(4, 0, 3), Vec3(3, 0, 4)}, light, lo, hi, out);
  EXPECT_TRUE(out.empty());
  // A small triangle wholly over it: itself.
  ClipTriangleToColumn({Vec3(0.2f, 1, 0.2f), Vec3(0.8f, 1, 0.2f), Vec3(0.2f, 1, 0.8f)}, light, lo, hi, out);
  EXPECT_EQ(out.size(), 3u);
}

// Whether pixel (x, y)'s centre lies in the convex polygon (either winding).
bool InConvex(const std::vector<Vec2>& poly, int x, int y) {
  const Vec2 c(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  bool pos = false, neg = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float side = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    pos = pos || side > 0;
    neg = neg || side < 0;
  }
  return !(pos && neg);
}

TEST(CoverPolygons, RowsCoverEveryPixelOfTheShapesAndLittleElse) {
  struct Case {
    const char* what;
    std::vector<std::vector<Vec2>> polygons;
    int rows;
    double mostOfBox;  // the rows' pixels at most this share of the shapes' box (rows overlap by their growth)
  };
  const std::vector<Case> cases{
      {"a slanted band (a shadow across the table)", {{{100, 20}, {160, 20}, {460, 300}, {400, 300}}}, 4, 0.45},
      {"two faces of one surface side by side", {{{0, 0}, {200, 0}, {0, 100}}, {{200, 0}, {200, 100}, {0, 100}}}, 4, 1.2},
      {"a shape reaching off the screen", {{{-300, -50}, {100, -50}, {700, 700}, {300, 700}}}, 4, 0.75},
      {"one row is the box", {{{10, 10}, {90, 10}, {50, 80}}}, 1, 1.0},
      {"flat as a line", {{{10, 50}, {200, 50}}}, 4, 1.0},
  };
  const int width = 640, height = 480;
  for (const Case& c : cases) {
    std::vector<Vec2> points;
    std::vector<size_t> ends;
    for (const auto& poly : c.polygons) {
      points.insert(points.end(), poly.begin(), poly.end());
      ends.push_back(points.size());
    }
    std::vector<PixelRect> areas;
    CoverPolygons(points, ends, c.rows, 2, width, height, areas);
    ASSERT_FALSE(areas.empty()) << c.what;
    EXPECT_LE(areas.size(), static_cast<size_t>(c.rows)) << c.what;
    PixelRect box;
    for (const Vec2& p : points)
      box.Add(PixelRect{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                        static_cast<int>(std::ceil(p.x)) + 1, static_cast<int>(std::ceil(p.y)) + 1});
    box = box.Grown(2, width, height);
    for (const PixelRect& r : areas) {
      EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height) << c.what << ": cut to the screen";
      EXPECT_TRUE(r.x0 >= box.x0 && r.y0 >= box.y0 && r.x1 <= box.x1 && r.y1 <= box.y1) << c.what << ": inside the box";
    }
    for (const auto& poly : c.polygons) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          if (poly.size() >= 3 && InConvex(poly, x, y)) {
            EXPECT_TRUE(Covers(areas, PixelRect{x, y, x + 1, y + 1})) << c.what << " misses " << x << "," << y;
          }
        }
    }
    // A line has no inside: its pixels along it must still be covered.
    if (c.polygons[0].size() == 2) {
      for (int x = 10; x < 200; ++x) EXPECT_TRUE(Covers(areas, PixelRect{x, 50, x + 1, 51})) << c.what;
    }
    EXPECT_LE(static_cast<double>(TotalArea(areas)), c.mostOfBox * static_cast<double>(box.area()) + 1) << c.what;
  }
  // No shape, no area.
  std::vector<PixelRect> none;
  CoverPolygons({}, {}, 4, 2, width, height, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tv
