// The post filter: the kept scene into the frame, through FXAA or copied as it is, over the areas
// that changed; the multisampled frame resolved into the frame.
#include <algorithm>
#include <cmath>

#include "platform/render/gl_renderer_internal.h"

namespace tv {

// ---------------------------------------------------------------------------------------------
// [SECTION] Post filter

void GLRenderer::CopySceneInto(const PixelRect& area, uint32_t target, int width, int height) {
  // `target` is bound, the scissor on the area. A scene drawn smaller than the target is always
  // taken through the filter's program, which scales it up (filtering its edges or not).
  const bool scaled = sceneW_ != width || sceneH_ != height;
  if ((filterFrame_ || scaled) && UseFxaaProgram()) {
    gl::Disable(GL_BLEND);
    gl::Uniform1i(programs_->fxaaFrame, 0);
    gl::Uniform2f(programs_->fxaaTexel, 1.0f / static_cast<float>(sceneW_), 1.0f / static_cast<float>(sceneH_));
    gl::Uniform2f(programs_->fxaaScale, static_cast<float>(sceneW_) / static_cast<float>(width),
                  static_cast<float>(sceneH_) / static_cast<float>(height));
    gl::Uniform1i(programs_->fxaaSmooth, filterFrame_ ? 1 : 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, sceneColor_);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    return;
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  if (scaled)  // no program: the whole scene stretched over the target (the scissor keeps the area)
    gl::BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  else
    gl::BlitFramebuffer(area.x0, area.y0, area.x1, area.y1, area.x0, area.y0, area.x1, area.y1, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target);
}

void GLRenderer::ComposeFrame() {
  frameAreas_.clear();
  filterFrame_ = false;
  coverQuad_ = -1;
  if (!keepsScene()) {
    // Drawn whole into the multisampled frame (or the frame), the quads over it: all that counts
    // is whether any quad changed.
    AddQuadChanges(frameAreas_);
    quadsChanged_ = !frameAreas_.empty();
    frameAreas_.clear();
    KeepQuads();
    return;
  }
  // The kept scene goes into the frame through FXAA (or copied as it is) where it was drawn
  // again, and where a screen quad changed; the quads are drawn over it there. FXAA reads up to
  // 5 pixels away (its blend along an edge reaches 4, filtered), so its output changes a little
  // beyond the redrawn area: the areas are grown by 6. A scene of the cameras' clears alone has
  // no edge to smooth, and the very first frame is shown before FXAA's first use (its shaders
  // cost about 10 ms to build on a software rasteriser): those are copied as they are, and the
  // frame after the first one filters the whole picture.
  const bool fxaa = aa_ == AntiAliasing::Fxaa;
  const bool filterWhole = fxaa && filterWholeNext_ && !firstUnfiltered_;
  filterFrame_ = fxaa && (sceneHasSurfaces_ || filterWhole) && !firstUnfiltered_;
  filterWholeNext_ = fxaa && sceneHasSurfaces_ && firstUnfiltered_;
  // With the filtered scene kept (at the scene's size), the filter's reach is in scene pixels.
  const bool keptFilter = filteredFbo_ != 0;
  if (filterWhole || !frameKept_) {
    frameAreas_.assign(1, PixelRect{0, 0, targetW_, targetH_});
  } else {
    for (const PixelRect& r : redraw_)
      frameAreas_.push_back(keptFilter ? SceneToFrame(r.Grown(fxaa ? 6 : 0, sceneW_, sceneH_))
                                       : SceneToFrame(r).Grown(fxaa ? 6 : 0, targetW_, targetH_));
    AddQuadChanges(frameAreas_);
  }
  MergeAreas(frameAreas_, 4, static_cast<long>(targetW_) * targetH_ / 100);
  // Under a quad that hides everything the frame is that quad and what lies over it: the scene
  // is composed again when it uncovers (the cover's change marks the whole frame then).
  coverQuad_ = frameAreas_.empty() ? -1 : CoveringQuad();
  if (coverQuad_ >= 0) frameAreas_.assign(1, PixelRect{0, 0, targetW_, targetH_});
  // The kept filtered scene is made again where the scene changed (all of it when the filter
  // changed its mind, or it is new); a frame under a cover leaves it for the frame it lifts.
  refilter_.clear();
  if (filteredFbo_ && !frameAreas_.empty()) {
    if (coverQuad_ >= 0) {
      filteredValid_ = false;
    } else if (filterWhole || !frameKept_ || !filteredValid_) {
      refilter_.assign(1, PixelRect{0, 0, sceneW_, sceneH_});
      filteredValid_ = true;
    } else {
      for (const PixelRect& r : redraw_) refilter_.push_back(r.Grown(fxaa ? 6 : 0, sceneW_, sceneH_));
      MergeAreas(refilter_, 4, static_cast<long>(sceneW_) * sceneH_ / 100);
    }
  }
  frameKept_ = true;
  quadsChanged_ = !frameAreas_.empty();
  KeepQuads();
}

void GLRenderer::KeepQuads() {
  keptQuads_.resize(lastFrame_.size());
  for (size_t i = 0; i < lastFrame_.size(); ++i) {
    const ScreenQuad& q = lastFrame_[i];
    keptQuads_[i] = {q.rect, q.uv, q.color, q.texture, q.texture ? q.texture->version() : 0u,
                     q.texture ? static_cast<int>(q.texture->filterMode) : -1};
  }
}

PixelRect GLRenderer::SceneToFrame(const PixelRect& r) const {
  if (sceneW_ == targetW_ && sceneH_ == targetH_) return r;
  // Scaled up, a scene pixel reaches the frame pixels its bilinear reads touch: one more around.
  const float sx = static_cast<float>(targetW_) / static_cast<float>(sceneW_);
  const float sy = static_cast<float>(targetH_) / static_cast<float>(sceneH_);
  const PixelRect f{static_cast<int>(std::floor(r.x0 * sx)), static_cast<int>(std::floor(r.y0 * sy)),
                    static_cast<int>(std::ceil(r.x1 * sx)), static_cast<int>(std::ceil(r.y1 * sy))};
  return f.Grown(static_cast<int>(std::ceil(std::max(sx, sy))) + 1, targetW_, targetH_);
}

void GLRenderer::ResolveSamples() {
  if (!msaaFbo_) return;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
  gl::BlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace tv
