// The sun's shadow map: depth seen from the light, over what the camera can see of the surfaces
// that take shadows; drawn again only over the texels of casters that moved, came or went.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer_internal.h"
#include "platform/render/light.h"

namespace tv {

using gl_render::Corners;

// ---------------------------------------------------------------------------------------------
// [SECTION] Shadow map

// The shadow map is made for the first frame that has a light casting shadows (the start-up
// scenes have none: 2 MB less to clear before their first picture).
bool GLRenderer::EnsureShadowMap() {
  if (shadowTex_) return shadowSize_ > 0;
  // Shadow map: depth texture compared in the sampler (hardware-filtered PCF). 16 bits of depth
  // over the light's short range draw the same shadows as 24 (in half the memory).
  gl::GenTextures(1, &shadowTex_);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
  const int ss = std::max(1, shadowSize_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, ss, ss, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::GenFramebuffers(1, &shadowFbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("shadow map unavailable; drawing without shadows");
    shadowSize_ = 0;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return shadowSize_ > 0;
}

PixelRect GLRenderer::TexelRect(const Bounds& b) const {
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& k : Corners(b)) {
    const Vec4 q = lightViewProj_ * Vec4(k, 1);
    const Vec2 t = (Vec2(q) / q.w * 0.5f + 0.5f) * static_cast<float>(shadowSize_);
    lo = glm::min(lo, t);
    hi = glm::max(hi, t);
  }
  lo = glm::clamp(lo, Vec2(-8), Vec2(static_cast<float>(shadowSize_ + 8)));
  hi = glm::clamp(hi, Vec2(-8), Vec2(static_cast<float>(shadowSize_ + 8)));
  return PixelRect{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                   static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y))}
      .Grown(2, shadowSize_, shadowSize_);
}

PixelRect GLRenderer::TexelRect(const Mesh& mesh, const Mat4& model) const {
  const std::vector<Vec3>& v = mesh.vertices();
  if (v.empty()) return {};
  const Mat4 m = lightViewProj_ * model;  // orthographic: w stays 1
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : v) {
    const Vec2 q = Vec2(m * Vec4(p, 1));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const float n = static_cast<float>(shadowSize_);
  lo = glm::clamp((lo * 0.5f + 0.5f) * n, Vec2(-8), Vec2(n + 8));
  hi = glm::clamp((hi * 0.5f + 0.5f) * n, Vec2(-8), Vec2(n + 8));
  return PixelRect{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                   static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y))}
      .Grown(2, shadowSize_, shadowSize_);
}

bool GLRenderer::RenderShadowMap(const Light* light, const std::vector<DrawItem>& items, const Camera* cam) {
  if (!light || light->shadows == LightShadows::None || shadowSize_ <= 0 || !EnsureShadowMap()) return false;
  Bounds focus;
  if (!ShadowFocus(items, cam, focus)) return false;
  FitShadowProjection(*light, items, focus);
  GatherShadowCasters(items);
  const bool full = FindShadowChanges();
  std::swap(casters_, drawnCasters_);
  shadowChangedAll_ = full;
  shadowTexelsDrawn_ = TotalArea(shadowChanged_);
  if (shadowChanged_.empty()) return true;  // nothing that casts has moved
  shadowValid_ = true;
  shadowDrawnWith_ = lightViewProj_;
  DrawShadowCasters(full);
  return true;
}

bool GLRenderer::ShadowFocus(const std::vector<DrawItem>& items, const Camera* cam, Bounds& focus) const {
  // What the shadow map must cover: the receivers the camera can see (up to the scene's far edge).
  Bounds scene;
  bool anyReceiver = false, anyCaster = false;
  for (const DrawItem& it : items) {
    const Material* m = it.MaterialFor(0);
    if (it.renderer->receiveShadows && m && m->lit()) {
      if (!anyReceiver) scene = it.bounds;
      else {
        scene.Encapsulate(it.bounds.min);
        scene.Encapsulate(it.bounds.max);
      }
      anyReceiver = true;
    }
    anyCaster = anyCaster || it.renderer->castShadows;
  }
  if (!anyReceiver || !anyCaster) return false;
  focus = scene;
  if (cam) {
    const Vec3 eye = cam->transform().position();
    float reach = 0;
    for (const Vec3& c : Corners(scene)) reach = std::max(reach, glm::length(c - eye));
    const float farD = std::min(cam->farClipPlane, reach);
    Bounds frustum;
    bool first = true;
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    for (float d : {cam->nearClipPlane, farD})
      for (Vec2 p : {Vec2(0, 0), Vec2(w, 0), Vec2(0, h), Vec2(w, h)}) {
        const Vec3 q = cam->ScreenToWorldPoint(Vec3(p, d));
        if (first) frustum.min = frustum.max = q;
        else frustum.Encapsulate(q);
        first = false;
      }
    Bounds cut{glm::max(scene.min, frustum.min), glm::min(scene.max, frustum.max)};
    if (glm::all(glm::lessThan(cut.min, cut.max))) focus = cut;
  }
  return true;
}

void GLRenderer::FitShadowProjection(const Light& light, const std::vector<DrawItem>& items, const Bounds& focus) {
  const Vec3 dir = light.direction();
  const Vec3 up = std::abs(dir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Looking from the world's origin: the view stays as it is while the focus moves.
  const Mat4 view = glm::lookAt(-dir, Vec3(0), up);
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& c : Corners(focus)) {
    const Vec3 v = Vec3(view * Vec4(c, 1));
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  for (const DrawItem& it : items)  // casters between the light and the focus still cast
    if (it.renderer->castShadows)
      for (const Vec3& c : Corners(it.bounds)) hi.z = std::max(hi.z, Vec3(view * Vec4(c, 1)).z);
  // The map's edges and depth range go out in whole steps, so a receiver or caster moving about
  // (the bowl lifted aside, a seed in the air, the hand) keeps the projection, and with it the
  // rest of the map, as it was. The edges' step is a power of two, 1/32 to 1/16 of the extent.
  const float side = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
  const float grid = std::exp2(std::ceil(std::log2(side))) / 32.0f;
  lo.x = std::floor(lo.x / grid) * grid;
  lo.y = std::floor(lo.y / grid) * grid;
  hi.x = std::ceil(hi.x / grid) * grid;
  hi.y = std::ceil(hi.y / grid) * grid;
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  const float step = std::max(1e-3f, 0.25f * extent);
  hi.z = std::ceil(hi.z / step + 1e-4f) * step;
  lo.z = std::floor(lo.z / step - 1e-4f) * step;
  const float pad = 0.02f * extent;
  const Mat4 proj = glm::ortho(lo.x - pad, hi.x + pad, lo.y - pad, hi.y + pad, -hi.z - pad, -lo.z + pad);
  lightViewProj_ = proj * view;
  shadowTexelWorld_ = extent / static_cast<float>(shadowSize_);
}

void GLRenderer::GatherShadowCasters(const std::vector<DrawItem>& items) {
  // This frame's casters, each with the texels it covers.
  casters_.clear();
  for (const DrawItem& it : items) {
    if (!it.renderer->castShadows) continue;
    ShadowCaster c;
    c.renderer = it.renderer;
    c.mesh = it.mesh;
    c.meshVersion = it.mesh->version;
    c.model = it.model;
    c.item = &it;
    for (size_t sm = 0; sm < it.mesh->subMeshes.size() && sm < 32; ++sm) {
      const Material* m = it.MaterialFor(static_cast<int>(sm));
      if (m && m->shader != ShaderKind::UnlitTransparent && it.mesh->subMeshes[sm].count > 0) c.subMeshes |= 1u << sm;
    }
    if (!c.subMeshes) continue;
    const PixelRect r = TexelRect(it.bounds);
    c.x0 = r.x0;
    c.y0 = r.y0;
    c.x1 = r.x1;
    c.y1 = r.y1;
    casters_.push_back(c);
  }
  std::sort(casters_.begin(), casters_.end(),
            [](const ShadowCaster& x, const ShadowCaster& y) { return x.renderer < y.renderer; });
}

bool GLRenderer::FindShadowChanges() {
  // What must be drawn again: everything when the projection changed, else the texels of every
  // caster that moved, came or went (where it was and where it is), in a few rectangles.
  const bool full = !shadowValid_ || lightViewProj_ != shadowDrawnWith_;
  std::vector<PixelRect>& changed = shadowChanged_;
  changed.clear();
  if (full) {
    changed.push_back({0, 0, shadowSize_, shadowSize_});
  } else {
    size_t i = 0, j = 0;
    while (i < casters_.size() || j < drawnCasters_.size()) {
      if (j == drawnCasters_.size() || (i < casters_.size() && casters_[i].renderer < drawnCasters_[j].renderer)) {
        MarkCasterChanged(casters_[i++], true);
      } else if (i == casters_.size() || drawnCasters_[j].renderer < casters_[i].renderer) {
        MarkCasterChanged(drawnCasters_[j++], false);
      } else {
        if (!casters_[i].SameAs(drawnCasters_[j])) {
          MarkCasterChanged(casters_[i], true);
          MarkCasterChanged(drawnCasters_[j], false);
        } else if (drawnCasters_[j].tight) {  // as it was: so are the texels it covers
          casters_[i].x0 = drawnCasters_[j].x0;
          casters_[i].y0 = drawnCasters_[j].y0;
          casters_[i].x1 = drawnCasters_[j].x1;
          casters_[i].y1 = drawnCasters_[j].y1;
          casters_[i].tight = true;
        }
        ++i;
        ++j;
      }
    }
    MergeAreas(changed, 6, static_cast<long>(shadowSize_) * shadowSize_ / 256);
  }
  return full;
}

// A caster that moved, came or went changes the texels its own outline covers (where it was and
// where it is); its box, turned to the light, would often cover twice as many. (The texels a
// caster covered before are those it was given then: its mesh may be gone.)
void GLRenderer::MarkCasterChanged(ShadowCaster& c, bool now) {
  if (now && !c.tight) {
    const PixelRect r = TexelRect(*c.item->source, c.model);
    c.x0 = r.x0;
    c.y0 = r.y0;
    c.x1 = r.x1;
    c.y1 = r.y1;
    c.tight = true;
  }
  shadowChanged_.push_back({c.x0, c.y0, c.x1, c.y1});
}

void GLRenderer::DrawShadowCasters(bool full) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::Viewport(0, 0, shadowSize_, shadowSize_);
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  // Only the faces turned to the light, as a camera there would see them (one-sided surfaces
  // cast from their seen side; two-sided ones from both): half the bowl's faces need no drawing.
  gl::FrontFace(GL_CCW);
  gl::CullFace(GL_BACK);
  bool culling = true;
  gl::Enable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(1.5f, 3.0f);
  const bool depthReady = UseDepthProgram();
  for (const PixelRect& d : shadowChanged_) {
    if (!full) {
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
    }
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    for (const ShadowCaster& c : drawnCasters_) {
      if (!depthReady) break;
      if (c.x1 <= d.x0 || c.x0 >= d.x1 || c.y1 <= d.y0 || c.y0 >= d.y1) continue;  // outside what is redrawn
      const DrawItem& it = *c.item;
      const Mat4 mvp = lightViewProj_ * it.model;
      gl::UniformMatrix4fv(programs_->depthMvp, 1, GL_FALSE, glm::value_ptr(mvp));
      gl::BindVertexArray(it.mesh->vao);
      for (size_t sm = 0; sm < it.mesh->subMeshes.size() && sm < 32; ++sm) {
        if (!(c.subMeshes & (1u << sm))) continue;
        const Material* m = it.MaterialFor(static_cast<int>(sm));
        if (const bool cull = !(m && m->doubleSided); cull != culling) {
          culling = cull;
          if (cull) gl::Enable(GL_CULL_FACE);
          else gl::Disable(GL_CULL_FACE);
        }
        const auto& r = it.mesh->subMeshes[sm];
        gl::DrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<size_t>(r.offset) * sizeof(uint32_t)));
        ++drawCalls_;
      }
    }
  }
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_CULL_FACE);
}

}  // namespace tv
