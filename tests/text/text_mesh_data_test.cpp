/*
 * Checks that a text layout becomes mesh arrays: four vertices and two triangles for each quad,
 * with one index list and one texture per atlas page. The layout comes from TextLayout::Build, and
 * its quads and the vertices keep the same order.
 */
#include <gtest/gtest.h>

#include "platform/text/text_mesh_data.h"

namespace tv {
namespace {

TEST(TextMeshData, QuadsBecomeFrontFacingTrianglesPerPage) {
  auto font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font);
  TextSettings s;
  s.font = font;
  s.text = "<color=#ff0000>Lẻ</color> Chẵn";
  s.characterSize = 0.1f;
  const TextLayoutResult layout = TextLayout::Build(s);
  const TextMeshData d = BuildTextMeshData(layout, 0.25f);
  ASSERT_EQ(layout.quads.size(), 6u);
  // Six visible letters give 6 * 4 = 24 vertices and 6 * 6 = 36 indices; the space adds nothing.
  ASSERT_EQ(d.vertices.size(), 24u);
  ASSERT_EQ(d.indices.size(), 1u);
  ASSERT_EQ(d.indices[0].size(), 36u);
  EXPECT_EQ(d.textures[0], font->page(0));
  for (size_t q = 0; q < layout.quads.size(); ++q) {
    const Rect& r = layout.quads[q].rect;
    // Corner 0 is the lower left and corner 2 the upper right.
    EXPECT_EQ(d.vertices[q * 4], Vec3(r.xMin(), r.yMin(), 0.25f));
    EXPECT_EQ(d.vertices[q * 4 + 2], Vec3(r.xMax(), r.yMax(), 0.25f));
    EXPECT_EQ(d.uv[q * 4 + 2], Vec2(layout.quads[q].uv.xMax(), layout.quads[q].uv.yMax()));
    EXPECT_EQ(d.colors[q * 4], layout.quads[q].color);
  }
  EXPECT_EQ(d.colors[0], Color(1, 0, 0, 1));
  // Vertex 8 starts the third quad, the first letter after the closing tag.
  EXPECT_EQ(d.colors[8], Color(1, 1, 1, 1));
  for (size_t i = 0; i < d.indices[0].size(); i += 3) {
    const Vec3 a = d.vertices[d.indices[0][i]], b = d.vertices[d.indices[0][i + 1]], c = d.vertices[d.indices[0][i + 2]];
    // A negative z means the corners run clockwise with x to the right and y up.
    EXPECT_LT(glm::cross(b - a, c - a).z, 0) << "triangle " << i / 3 << " faces away from the camera";
  }
}

TEST(TextMeshData, EmptyTextGivesNoGeometry) {
  TextSettings s;
  s.font = Font::Load(Font::kDefaultPath);
  s.text = "   ";
  const TextMeshData d = BuildTextMeshData(TextLayout::Build(s), 0);
  EXPECT_TRUE(d.vertices.empty());
  EXPECT_TRUE(d.indices.empty());
}

}  // namespace
}  // namespace tv
