// The screen quads (UI, then GUI) over the frame: where it is kept, only over the areas that
// changed, each taking the scene afresh first.
#include <algorithm>
#include <cmath>

#include "platform/render/gl_renderer_internal.h"

namespace tv {

// ---------------------------------------------------------------------------------------------
// [SECTION] Screen quads

void GLRenderer::AddQuadChanges(std::vector<PixelRect>& areas) const {
  // A quad covers the pixels its rectangle touches (grown one, for the texture filter's reach).
  auto pixels = [&](const Rect& r) {
    return PixelRect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                     static_cast<int>(std::ceil(r.xMax())), static_cast<int>(std::ceil(r.yMax()))}
        .Grown(1, targetW_, targetH_);
  };
  const std::vector<ScreenQuad>& now = lastFrame_;
  // Quads are compared in drawing order: one that came or went moves every later one along, and
  // all of those count as changed (where they were and where they are).
  for (size_t i = 0; i < std::max(now.size(), keptQuads_.size()); ++i) {
    const ScreenQuad* q = i < now.size() ? &now[i] : nullptr;
    const KeptQuad* k = i < keptQuads_.size() ? &keptQuads_[i] : nullptr;
    if (q && k && q->rect == k->rect && q->uv == k->uv && q->color == k->color && q->texture == k->texture &&
        (!q->texture ||
         (q->texture->version() == k->version && static_cast<int>(q->texture->filterMode) == k->filter)))
      continue;
    for (const Rect* r : {q ? &q->rect : nullptr, k ? &k->rect : nullptr})
      if (r) {
        const PixelRect p = pixels(*r);
        if (!p.empty()) areas.push_back(p);
      }
  }
}

int GLRenderer::CoveringQuad() const {
  // Opaque enough that what shows through is under one step of 8-bit colour: a fade's first
  // frame, a sixtieth of a second into it, still counts.
  constexpr float kOpaque = 254.0f / 255;
  const std::vector<ScreenQuad>& quads = lastFrame_;
  for (int i = static_cast<int>(quads.size()) - 1; i >= 0; --i) {
    const ScreenQuad& q = quads[static_cast<size_t>(i)];
    if (q.color.a < kOpaque || q.rect.x > 0 || q.rect.y > 0 || q.rect.xMax() < static_cast<float>(targetW_) ||
        q.rect.yMax() < static_cast<float>(targetH_))
      continue;
    // Its texture opaque too: looked at only when small (a fade's colour is one pixel) and at hand.
    const Texture2D* t = q.texture.get();
    if (!t) return i;
    if (!t->painted() || static_cast<long>(t->width()) * t->height() > 64) continue;
    const std::vector<uint8_t>& px = t->pixels();
    const size_t step = t->format() == PixelFormat::Alpha8 ? 1 : 4;
    if (px.size() < t->byteCount()) continue;
    uint8_t least = 255;
    for (size_t a = step - 1; a < px.size(); a += step) least = std::min(least, px[a]);
    if (q.color.a * static_cast<float>(least) >= 254) return i;
  }
  return -1;
}

void GLRenderer::DrawScreenQuads(Engine& e) {
  const std::vector<ScreenQuad>& quads = lastFrame_;  // this frame's, in drawing order
  const bool kept = keepsScene();
  if (kept ? frameAreas_.empty() : quads.empty()) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : frameFbo_);
  gl::Viewport(0, 0, targetW_, targetH_);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The quad program is linked when there are quads to draw (a frame of clears alone needs none).
  const bool drawQuads = !quads.empty() && UseQuadProgram();
  if (!kept && !drawQuads) return;
  if (drawQuads) {
    gl::Uniform2f(programs_->quadScreen, static_cast<float>(targetW_), static_cast<float>(targetH_));
    gl::Uniform1i(programs_->quadTex, 0);
  }
  gl::ActiveTexture(GL_TEXTURE0);

  FillQuadBuffer(quads);
  if (kept && !refilter_.empty()) {
    // The scene, filtered, into its kept copy where it changed; the frame's areas copy it from there.
    gl::BindFramebuffer(GL_FRAMEBUFFER, filteredFbo_);
    gl::Viewport(0, 0, sceneW_, sceneH_);
    gl::Enable(GL_SCISSOR_TEST);
    for (const PixelRect& r : refilter_) {
      gl::Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      CopySceneInto(r, filteredFbo_, sceneW_, sceneH_);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    gl::Viewport(0, 0, targetW_, targetH_);
    MarkPass(&PassTimes::post);
  }
  if (kept && coverQuad_ >= 0) {
    // The whole frame is hidden: the quads from the cover on, over nothing composed.
    if (drawQuads) DrawQuadRuns(quads, nullptr, static_cast<size_t>(coverQuad_));
    MarkPass(&PassTimes::quads);
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    return;
  }
  // With the frame kept, each area that changed takes the scene afresh, then the quads over it
  // (every quad's vertices serve all areas; the scissor keeps the pixels to the area). Areas may
  // overlap: each is copied and drawn over whole in turn, so no quad is blended there twice.
  for (size_t a = 0; a < (kept ? frameAreas_.size() : 1); ++a) {
    if (kept) {
      const PixelRect& r = frameAreas_[a];
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      if (filteredFbo_) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, filteredFbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
        if (sceneW_ == targetW_ && sceneH_ == targetH_)
          gl::BlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        else  // the whole of it stretched over the frame, the scissor keeping the area
          gl::BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
      } else {
        CopySceneInto(r, frameFbo_, targetW_, targetH_);
      }
      MarkPass(&PassTimes::post);
      if (!drawQuads) continue;
      gl::UseProgram(programs_->quad.id);
      gl::BindVertexArray(quadVao_);
      gl::Enable(GL_BLEND);
    }
    DrawQuadRuns(quads, kept ? &frameAreas_[a] : nullptr);
    MarkPass(&PassTimes::quads);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
  (void)e;
}

void GLRenderer::FillQuadBuffer(const std::vector<ScreenQuad>& quads) {
  // Two triangles a quad, 8 floats a vertex; consecutive quads of one texture share a draw call.
  std::vector<float>& v = quadVertices_;
  v.clear();
  for (const ScreenQuad& q : quads) {
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.xMax(), y1 = q.rect.yMax();
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.xMax(), v1 = q.uv.yMax();
    const Color c = q.color;
    const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                 {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& k : corners) v.insert(v.end(), {k[0], k[1], k[2], k[3], c.r, c.g, c.b, c.a});
  }
  gl::BindVertexArray(quadVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  const size_t bytes = v.size() * sizeof(float);
  if (bytes > quadVboBytes_) {
    quadVboBytes_ = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVboBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
  const GLsizei stride = 8 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
}

void GLRenderer::DrawQuadRuns(const std::vector<ScreenQuad>& quads, const PixelRect* area, size_t from) {
  size_t start = from;
  while (start < quads.size()) {
    size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
    if (area) {  // skip runs that miss the area
      const PixelRect& r = *area;
      bool touches = false;
      for (size_t i = start; i < end && !touches; ++i) {
        const Rect& q = quads[i].rect;
        touches = q.x < r.x1 && q.xMax() > r.x0 && q.y < r.y1 && q.yMax() > r.y0;
      }
      if (!touches) {
        start = end;
        continue;
      }
    }
    Upload(quads[start].texture);
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
    ++drawCalls_;
    start = end;
  }
}

}  // namespace tv
