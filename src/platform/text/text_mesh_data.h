#pragma once
// The vertex arrays of a 3D text: one quad per glyph in the object's XY plane at z = offsetZ,
// facing -Z (towards a camera that looks along +Z), one index list per atlas page.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/text/text_layout.h"

namespace tv {

struct TextMeshData {
  std::vector<Vec3> vertices;   ///< four per glyph: bottom-left, bottom-right, top-right, top-left
  std::vector<Vec3> normals;    ///< all (0, 0, -1)
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  /// indices[p]: triangles textured by atlas page p (textures[p]); empty lists for unused pages.
  std::vector<std::vector<uint32_t>> indices;
  std::vector<TexturePtr> textures;
};

TextMeshData BuildTextMeshData(const TextLayoutResult& layout, float offsetZ);

}  // namespace tv
