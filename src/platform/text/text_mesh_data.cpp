/*
 * Turns a finished text layout into the arrays of a 3D mesh. A first pass over the quads finds the
 * highest atlas page and sizes the per-page lists. A second pass appends four vertices per glyph
 * to shared arrays and files the glyph's triangles under its page, so vertices are common to all
 * pages and only the index lists are split.
 */
#include "platform/text/text_mesh_data.h"

#include <algorithm>

namespace tv {

TextMeshData BuildTextMeshData(const TextLayoutResult& layout, float offsetZ) {
  TextMeshData d;
  int pages = 0;
  for (const GlyphQuad& q : layout.quads) pages = std::max(pages, q.page + 1);
  d.indices.resize(static_cast<size_t>(pages));
  d.textures.resize(static_cast<size_t>(pages));
  const size_t n = layout.quads.size() * 4;
  d.vertices.reserve(n), d.normals.reserve(n), d.uv.reserve(n), d.colors.reserve(n);
  for (const GlyphQuad& q : layout.quads) {
    // Taken before the insert, so it is the index of this glyph's bottom-left corner: 8 for the
    // third glyph.
    const auto base = static_cast<uint32_t>(d.vertices.size());
    const Rect& r = q.rect;
    const Rect& t = q.uv;
    d.vertices.insert(d.vertices.end(), {{r.xMin(), r.yMin(), offsetZ}, {r.xMax(), r.yMin(), offsetZ},
                                         {r.xMax(), r.yMax(), offsetZ}, {r.xMin(), r.yMax(), offsetZ}});
    d.uv.insert(d.uv.end(), {{t.xMin(), t.yMin()}, {t.xMax(), t.yMin()}, {t.xMax(), t.yMax()}, {t.xMin(), t.yMax()}});
    for (int k = 0; k < 4; ++k) {
      d.normals.push_back({0, 0, -1});
      d.colors.push_back(q.color);
    }
    // Wound so that cross(b - a, c - a) points to -Z: bl, tl, tr and bl, tr, br.
    auto& idx = d.indices[static_cast<size_t>(q.page)];
    idx.insert(idx.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    d.textures[static_cast<size_t>(q.page)] = q.texture;
  }
  return d;
}

}  // namespace tv
