// What to draw again: the screen areas that changed since the kept scene was drawn (a surface
// moved, came, went or changed its look), shadows falling on other surfaces included.
#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer_internal.h"
#include "platform/render/light.h"
#include "platform/render/resources.h"

namespace tv {

using gl_render::Corners;

// ---------------------------------------------------------------------------------------------
// [SECTION] What to draw again

namespace {

/// The pixels a box covers on the screen through `viewProj`, a little grown; the whole screen
/// when part of it is behind the eye.
PixelRect ScreenRect(const Bounds& b, const Mat4& viewProj, int width, int height) {
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& c : Corners(b)) {
    const Vec4 q = viewProj * Vec4(c, 1);
    if (q.w <= 1e-5f) return {0, 0, width, height};
    const Vec2 n = Vec2(q) / q.w;
    lo = glm::min(lo, n);
    hi = glm::max(hi, n);
  }
  const Vec2 size(static_cast<float>(width), static_cast<float>(height));
  const Vec2 a = glm::clamp((lo * 0.5f + 0.5f) * size, Vec2(-1), size + 1.0f);
  const Vec2 z = glm::clamp((hi * 0.5f + 0.5f) * size, Vec2(-1), size + 1.0f);
  return PixelRect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                   static_cast<int>(std::ceil(z.x)), static_cast<int>(std::ceil(z.y))}
      .Grown(2, width, height);
}

}  // namespace

void GLRenderer::FindRedrawAreas(const Light* light) {
  const PixelRect whole{0, 0, targetW_, targetH_};
  redraw_.clear();
  // Everything else that decides the pixels: when any of it changes, the whole scene is drawn.
  Fingerprint frame;
  frame.Add(targetW_);
  frame.Add(targetH_);
  frame.Add(shadowsOn_);
  frame.Add(lightViewProj_);
  frame.Add(shadowTexelWorld_);
  frame.Add(RenderSettings::ambientSkyColor);
  frame.Add(RenderSettings::ambientGroundColor);
  frame.Add(RenderSettings::ambientIntensity);
  frame.Add(light);
  if (light) {
    frame.Add(light->direction());
    frame.Add(light->color);
    frame.Add(light->intensity);
    frame.Add(light->shadowStrength);
    frame.Add(light->shadowBias);
    frame.Add(light->shadows);
  }
  viewProjs_.clear();
  for (const Camera* cam : ourCameras_) {
    viewProjs_.push_back(cam->projectionMatrix() * cam->worldToCameraMatrix());
    frame.Add(viewProjs_.back());
    frame.Add(cam->transform().position());
    frame.Add(cam->clearFlags);
    frame.Add(cam->backgroundColor);
  }

  // Every surface with what decides its look and where it is on the screen.
  tracked_.clear();
  for (DrawItem& it : items_) {
    Fingerprint f;
    f.Add(it.mesh);
    f.Add(it.mesh->version);
    f.Add(it.model);
    f.Add(it.renderer->receiveShadows);
    f.Add(it.renderer->sortingLayerName);
    f.Add(it.renderer->sortingOrder);
    for (size_t sm = 0; sm < it.mesh->subMeshes.size(); ++sm) {
      const Material* m = it.MaterialFor(static_cast<int>(sm));
      f.Add(m);
      if (!m) continue;
      f.Add(m->shader);
      f.Add(m->color);
      f.Add(m->mainTexture.get());
      f.Add(m->mainTexture ? m->mainTexture->version() : 0u);
      f.Add(m->mainTexture ? m->mainTexture->filterMode : FilterMode::Point);
      f.Add(m->mainTextureScale);
      f.Add(m->mainTextureOffset);
      f.Add(m->smoothness);
      f.Add(m->specular);
      f.Add(m->emission);
      f.Add(m->doubleSided);
      f.Add(m->renderQueue);
    }
    it.screen = {};
    for (const Mat4& vp : viewProjs_) it.screen.Add(ScreenRect(it.bounds, vp, targetW_, targetH_));
    tracked_.push_back({it.renderer, f.value(), it.screen});
  }
  AddChangedAreas(tracked_, drawnTracked_, redraw_);
  std::swap(tracked_, drawnTracked_);

  const bool anew = !sceneValid_ || frame.value() != frameLook_ || shadowChangedAll_;
  sceneChanged_ = anew || !redraw_.empty() || shadowTexelsDrawn_ > 0;
  const bool everything = !keepsScene() || anew;
  frameLook_ = frame.value();
  sceneValid_ = true;
  if (everything) {
    redraw_.assign(1, whole);
    return;
  }
  if (shadowsOn_) AddShadowChangeOnScreen(redraw_);
  // A few rectangles (the scene is drawn once over them all, the stencil keeping the rest): each
  // costs a clear, and two are drawn as one where that adds no more than 1/200 of the screen.
  MergeAreas(redraw_, 12, static_cast<long>(targetW_) * targetH_ / 200);
}

void GLRenderer::AddShadowChangeOnScreen(std::vector<PixelRect>& areas) const {
  for (const PixelRect& t : shadowChanged_) AddShadowChangeOnScreen(t.Grown(3, shadowSize_, shadowSize_), areas);
}

template <typename AddFace>
bool GLRenderer::FacesInColumn(const DrawItem& it, Vec2 lo, Vec2 hi, bool cullBackFaces, AddFace&& add) const {
  // Meshes of many faces (the bowl, the plate) would cost more here than they save: their box.
  constexpr size_t kMostFaces = 256;
  const Mesh& mesh = *it.source;
  size_t faces = 0;
  for (int s = 0; s < mesh.subMeshCount(); ++s) faces += mesh.GetTriangles(s).size() / 3;
  if (faces > kMostFaces) return false;
  const std::vector<Vec3>& v = mesh.vertices();
  const std::vector<Vec3>& normals = mesh.normals();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const Material* m = it.MaterialFor(s);
    const bool cull = cullBackFaces && m && !m->doubleSided && normals.size() == v.size();
    const std::vector<uint32_t>& tri = mesh.GetTriangles(s);
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
      if (tri[i] >= v.size() || tri[i + 1] >= v.size() || tri[i + 2] >= v.size()) continue;
      std::array<Vec3, 3> w;
      for (size_t k = 0; k < 3; ++k) w[k] = Vec3(it.model * Vec4(v[tri[i + k]], 1));
      if (cull) {
        // The face's own normal, turned to the side its vertex normals give as outward.
        Vec3 face = glm::cross(w[1] - w[0], w[2] - w[0]);
        const Vec3 outward = it.normalMat * (normals[tri[i]] + normals[tri[i + 1]] + normals[tri[i + 2]]);
        if (glm::dot(face, outward) < 0) face = -face;
        bool seen = false;
        for (const Camera* cam : ourCameras_) seen = seen || glm::dot(face, cam->transform().position() - w[0]) > 0;
        if (!seen) continue;
      }
      ClipTriangleToColumn(w, lightViewProj_, lo, hi, clipped_);
      if (!clipped_.empty()) add(clipped_);
    }
  }
  return true;
}

void GLRenderer::AddShadowChangeOnScreen(const PixelRect& t, std::vector<PixelRect>& areas) const {
  // For each receiver that looks up these texels (grown a little, for the filter's reach): the
  // column of light through them, cut to the receiver's heights and box.
  const float n = static_cast<float>(shadowSize_);
  const Mat4 toWorld = glm::inverse(lightViewProj_);
  std::array<Vec3, 4> from, along;  // the column's four edges, from the light's near plane to far
  for (size_t k = 0; k < 4; ++k) {
    const float x = (k & 1 ? t.x1 : t.x0) / n * 2 - 1, y = (k & 2 ? t.y1 : t.y0) / n * 2 - 1;
    const Vec4 a = toWorld * Vec4(x, y, -1, 1), b = toWorld * Vec4(x, y, 1, 1);
    from[k] = Vec3(a) / a.w;
    along[k] = Vec3(b) / b.w - from[k];
  }
  const Vec2 lo(static_cast<float>(t.x0) / n * 2 - 1, static_cast<float>(t.y0) / n * 2 - 1);
  const Vec2 hi(static_cast<float>(t.x1) / n * 2 - 1, static_cast<float>(t.y1) / n * 2 - 1);
  bool perspective = !ourCameras_.empty();
  for (const Camera* cam : ourCameras_) perspective = perspective && !cam->orthographic;
  const Vec2 screen(static_cast<float>(targetW_), static_cast<float>(targetH_));
  for (const DrawItem& it : items_) {
    if (!it.renderer->receiveShadows) continue;
    const PixelRect r = TexelRect(it.bounds);
    if (r.x1 <= t.x0 || r.x0 >= t.x1 || r.y1 <= t.y0 || r.y0 >= t.y1) continue;
    // A surface of few faces (a table top, a box): only its faces turned to a camera, each cut
    // by the column, can show the change. On the screen they make a slanted shape (the light
    // comes from the side), covered by a few rows rather than by its box.
    std::vector<Vec2>& points = facePoints_;
    std::vector<size_t>& ends = faceEnds_;
    points.clear();
    ends.clear();
    bool behindEye = false;
    auto addFace = [&](const std::vector<Vec3>& face) {
      for (const Mat4& vp : viewProjs_) {
        for (const Vec3& p : face) {
          const Vec4 q = vp * Vec4(p, 1);
          behindEye = behindEye || q.w <= 1e-5f;
          points.push_back((Vec2(q) / std::max(q.w, 1e-5f) * 0.5f + 0.5f) * screen);
        }
        ends.push_back(points.size());
      }
    };
    if (FacesInColumn(it, lo, hi, perspective, addFace)) {
      if (behindEye) areas.push_back({0, 0, targetW_, targetH_});
      else CoverPolygons(points, ends, kShadowRows, 2, targetW_, targetH_, areas);
      continue;
    }
    Bounds hit;
    bool first = true;
    auto add = [&](const Vec3& p) {
      if (first) hit.min = hit.max = p;
      hit.Encapsulate(p);
      first = false;
    };
    for (size_t k = 0; k < 4; ++k) {
      const Vec3& a = from[k];
      const Vec3& d = along[k];
      if (std::abs(d.y) < 1e-4f * glm::length(d)) {  // light along the ground: the whole column
        add(a);
        add(a + d);
        continue;
      }
      for (float h : {it.bounds.min.y, it.bounds.max.y}) add(a + d * std::clamp((h - a.y) / d.y, 0.0f, 1.0f));
    }
    hit.min = glm::max(hit.min, it.bounds.min);
    hit.max = glm::min(hit.max, it.bounds.max);
    if (hit.min.x > hit.max.x || hit.min.y > hit.max.y || hit.min.z > hit.max.z) continue;
    PixelRect area;
    for (const Mat4& vp : viewProjs_) area.Add(ScreenRect(hit, vp, targetW_, targetH_));
    areas.push_back(area);
  }
}

void GLRenderer::RedrawWhole() {
  sceneValid_ = false;
  shadowValid_ = false;
  frameKept_ = false;
}

}  // namespace tv
