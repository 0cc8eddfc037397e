// The post filter: the kept scene into the frame, through FXAA or copied as it is, over the areas
// that changed; the multisampled frame resolved into the frame.
#include <algorithm>

#include "platform/render/gl_renderer_internal.h"

namespace tv {

// ---------------------------------------------------------------------------------------------
// [SECTION] Post filter

void GLRenderer::CopySceneInto(const PixelRect& area) {
  // The frame target is bound, the scissor on the area.
  if (filterFrame_ && UseFxaaProgram()) {
    gl::Disable(GL_BLEND);
    gl::Uniform1i(programs_->fxaaFrame, 0);
    gl::Uniform2f(programs_->fxaaTexel, 1.0f / static_cast<float>(targetW_), 1.0f / static_cast<float>(targetH_));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, sceneColor_);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    return;
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  gl::BlitFramebuffer(area.x0, area.y0, area.x1, area.y1, area.x0, area.y0, area.x1, area.y1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

void GLRenderer::ComposeFrame() {
  frameAreas_.clear();
  filterFrame_ = false;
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
  if (filterWhole || !frameKept_) {
    frameAreas_.assign(1, PixelRect{0, 0, targetW_, targetH_});
  } else {
    for (const PixelRect& r : redraw_) frameAreas_.push_back(r.Grown(fxaa ? 6 : 0, targetW_, targetH_));
    AddQuadChanges(frameAreas_);
  }
  MergeAreas(frameAreas_, 4, static_cast<long>(targetW_) * targetH_ / 100);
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

void GLRenderer::ResolveSamples() {
  if (!msaaFbo_) return;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
  gl::BlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace tv
