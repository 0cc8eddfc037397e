// The scene: this frame's surfaces gathered from the mesh renderers, each drawn with the surface
// shader's variant it needs, one camera's opaque surfaces nearest first and its transparent ones
// after them.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer_internal.h"
#include "platform/render/light.h"
#include "platform/render/resources.h"

namespace tv {

namespace gl_render {

Vec3 ToLinear(Vec3 c) {
  auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return Vec3(f(c.r), f(c.g), f(c.b));
}

std::array<Vec3, 8> Corners(const Bounds& b) {
  std::array<Vec3, 8> c;
  for (int i = 0; i < 8; ++i)
    c[static_cast<size_t>(i)] = Vec3(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
  return c;
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Bounds out;
  bool first = true;
  for (const Vec3& c : Corners(local)) {
    const Vec3 w = Vec3(m * Vec4(c, 1));
    if (first) out.min = out.max = w;
    else out.Encapsulate(w);
    first = false;
  }
  return out;
}

}  // namespace gl_render

using gl_render::ToLinear;
using gl_render::TransformBounds;

// ---------------------------------------------------------------------------------------------
// [SECTION] Draw list

void GLRenderer::CollectDrawItems(Engine& e, std::vector<DrawItem>& items) {
  for (MeshRenderer* r : e.FindComponents<MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    MeshFilter* f = r->gameObject()->GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->vertices().empty() || f->mesh->subMeshCount() == 0) continue;
    DrawItem item;
    item.renderer = r;
    item.mesh = Upload(f->mesh);
    item.source = f->mesh.get();
    item.model = r->transform().localToWorld();
    item.normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    item.bounds = TransformBounds(f->mesh->bounds(), item.model);
    item.materials = &r->sharedMaterials;
    items.push_back(item);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The scene over the areas drawn again

void GLRenderer::DrawScene(Engine& e, const Light* light) {
  std::vector<DrawItem>& items = items_;
  gl::BindFramebuffer(GL_FRAMEBUFFER, SceneTarget());
  gl::Viewport(0, 0, targetW_, targetH_);
  const bool whole = redraw_.size() == 1 && redraw_[0].area() == static_cast<long>(targetW_) * targetH_;
  const int drawnBefore = drawCalls_;
  // Drawn again in several areas, the scene is drawn once over the box holding them all, its
  // pixels outside the areas kept by the stencil (1 in the areas, 0 elsewhere in the box): the
  // rasteriser skips their shading, and each surface's vertices are worked once, not once an area.
  PixelRect box;
  for (const PixelRect& r : redraw_) box.Add(r);
  auto scissor = [](const PixelRect& r) { gl::Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0); };
  const bool masked = !whole && redraw_.size() > 1;
  if (!whole) {
    gl::Enable(GL_SCISSOR_TEST);
    scissor(box);
  }
  if (masked) {
    gl::StencilMask(0xFF);
    gl::ClearStencil(0);
    gl::Clear(GL_STENCIL_BUFFER_BIT);
    gl::ClearStencil(1);
    for (const PixelRect& r : redraw_) {
      scissor(r);
      gl::Clear(GL_STENCIL_BUFFER_BIT);
    }
    gl::StencilMask(0);
    gl::StencilFunc(GL_EQUAL, 1, 0xFF);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
  for (Camera* cam : ourCameras_) {
    for (const PixelRect& r : redraw_) {  // a clear ignores the stencil: one an area
      if (!whole) scissor(r);
      ClearCamera(*cam);
    }
    if (!whole) scissor(box);
    if (masked) gl::Enable(GL_STENCIL_TEST);
    RenderCamera(e, *cam, light, items, redraw_);
    gl::Disable(GL_STENCIL_TEST);
  }
  if (ourCameras_.empty())
    for (const PixelRect& r : redraw_) {
      if (!whole) scissor(r);
      gl::ClearColor(0, 0, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  gl::StencilMask(0xFF);
  gl::Disable(GL_SCISSOR_TEST);
  // Whether the scene target holds any surface (or only the cameras' clears, as a start-up
  // scene's does): a picture of clears alone has no edge for FXAA to smooth.
  const bool drewSurfaces = drawCalls_ > drawnBefore;
  sceneHasSurfaces_ = whole ? drewSurfaces : (sceneHasSurfaces_ || drewSurfaces);
  // ... and on the scene while the GUI pass runs, before the frame is composed from it.
  gl::Flush();
  MarkPass(&PassTimes::scene);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Surfaces

void GLRenderer::DrawItemLit(const DrawItem& item, const Material& mat, int subMesh) {
  const auto& r = item.mesh->subMeshes[static_cast<size_t>(subMesh)];
  if (r.count == 0) return;
  int variant = kUnlitSurface;
  if (mat.lit()) {
    variant = !(shadowsOn_ && item.renderer->receiveShadows) ? kLitSurface
              : camera_.softShadows                         ? kSoftShadowSurface
                                                            : kHardShadowSurface;
  }
  SurfaceProgram* v = Surface(variant);
  if (!v) return;  // logged when it failed to link
  UseSurface(*v);
  gl::UniformMatrix4fv(v->model, 1, GL_FALSE, glm::value_ptr(item.model));
  gl::UniformMatrix3fv(v->normalMat, 1, GL_FALSE, glm::value_ptr(item.normalMat));
  gl::Uniform4f(v->uvst, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                mat.mainTextureOffset.y);
  const Vec3 c = ToLinear(Vec3(mat.color));
  gl::Uniform4f(v->color, c.r, c.g, c.b, mat.color.a);
  const Vec3 em = ToLinear(Vec3(mat.emission));
  gl::Uniform3f(v->emission, em.r, em.g, em.b);
  // Worked out once a surface, not once a pixel.
  const float power = std::exp2(1.0f + 7.0f * std::clamp(mat.smoothness, 0.0f, 1.0f));
  gl::Uniform1f(v->specPower, power);
  gl::Uniform1f(v->specular, std::max(0.0f, mat.specular) * (power + 8.0f) / 25.13f);
  gl::ActiveTexture(GL_TEXTURE0);
  Upload(mat.mainTexture);
  if (mat.doubleSided) gl::Disable(GL_CULL_FACE);
  else gl::Enable(GL_CULL_FACE);
  gl::BindVertexArray(item.mesh->vao);
  gl::DrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(r.offset) * sizeof(uint32_t)));
  ++drawCalls_;
}

void GLRenderer::ClearCamera(const Camera& cam) {
  gl::DepthMask(GL_TRUE);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    const Color bg = cam.backgroundColor;
    gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags == CameraClearFlags::Depth) {
    gl::Clear(GL_DEPTH_BUFFER_BIT);
  }
}

void GLRenderer::RenderCamera(Engine& e, Camera& cam, const Light* light, std::vector<DrawItem>& items,
                              const std::vector<PixelRect>& clip) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, SceneTarget());
  gl::Viewport(0, 0, targetW_, targetH_);
  gl::DepthMask(GL_TRUE);
  SetCameraUniforms(cam, light);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::FrontFace(GL_CW);  // the view flips Z, so outward faces wind clockwise on screen
  gl::CullFace(GL_BACK);
  gl::Disable(GL_BLEND);
  DrawOpaque(items, clip);
  DrawBlended();
  (void)e;
}

void GLRenderer::SetCameraUniforms(const Camera& cam, const Light* light) {
  const Mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  const Vec3 eye = cam.transform().position();
  CameraUniforms& u = camera_;
  ++cameraStamp_;  // every variant takes these values again when next used
  boundSurface_ = nullptr;
  u.viewProj = viewProj;
  u.eye = eye;
  const float amb = std::max(0.0f, RenderSettings::ambientIntensity);
  u.sky = ToLinear(Vec3(RenderSettings::ambientSkyColor)) * amb;
  u.ground = ToLinear(Vec3(RenderSettings::ambientGroundColor)) * amb;
  if (light) {
    u.lightDir = light->direction();
    u.lightColor = ToLinear(Vec3(light->color)) * std::max(0.0f, light->intensity);
    u.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  } else {
    u.lightDir = Vec3(0, -1, 0);
    u.lightColor = Vec3(0);
    u.shadowStrength = 0;
  }
  // Texel size in world units sets how far off the surface the shadow lookup starts.
  u.normalBias = shadowsOn_ ? shadowTexelWorld_ * (light ? light->shadowBias : 1.0f) : 0.0f;
  // The soft filter's four lookups sit 1/2048 of the map apart whatever its size (half a texel
  // of a 1024 map, each lookup filtering 2x2 texels): the penumbra keeps its width in the world.
  u.shadowTexel = std::max(0.5f / static_cast<float>(std::max(1, shadowSize_)), 1.0f / 2048.0f);
  u.softShadows = !(light && light->shadows == LightShadows::Hard);
}

void GLRenderer::DrawOpaque(const std::vector<DrawItem>& items, const std::vector<PixelRect>& clip) {
  const Vec3 eye = camera_.eye;
  // Opaque surfaces nearest first, so hidden pixels fail the depth test before they are shaded
  // (ties in the order they were found; std::sort with that tie-break needs no scratch memory).
  // Nearness is the box centre's: the table's box reaches under the eye, so its nearest point
  // would put it before the mat, the dish and the hand lying on it, shading their pixels twice.
  std::vector<const DrawItem*>& order = order_;
  order.clear();
  for (const DrawItem& it : items)  // what lies outside the areas drawn again cannot touch them
    for (const PixelRect& r : clip)
      if (it.screen.x0 < r.x1 && r.x0 < it.screen.x1 && it.screen.y0 < r.y1 && r.y0 < it.screen.y1) {
        order.push_back(&it);
        break;
      }
  auto nearest = [&](const DrawItem* it) { return glm::length(it->bounds.center() - eye); };
  std::sort(order.begin(), order.end(), [&](const DrawItem* a, const DrawItem* b) {
    const float da = nearest(a), db = nearest(b);
    return da != db ? da < db : a < b;
  });
  std::vector<Blended>& blended = blended_;
  blended.clear();
  for (const DrawItem* itp : order)
    for (size_t s = 0; s < itp->mesh->subMeshes.size(); ++s) {
      const DrawItem& it = *itp;
      const Material* m = it.MaterialFor(static_cast<int>(s));
      if (!m) continue;
      if (m->transparent()) {
        blended.push_back({&it, static_cast<int>(s), m, glm::length(it.bounds.center() - eye),
                           SortingLayer::GetLayerValueFromName(it.renderer->sortingLayerName)});
        continue;
      }
      DrawItemLit(it, *m, static_cast<int>(s));
    }
}

void GLRenderer::DrawBlended() {
  std::vector<Blended>& blended = blended_;
  // Transparent surfaces: those drawn over everything last, then by sorting layer and order, then
  // farthest first, then as found.
  std::sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
    const MeshRenderer* ra = a.item->renderer;
    const MeshRenderer* rb = b.item->renderer;
    if (ra->drawnOverEverything != rb->drawnOverEverything) return rb->drawnOverEverything;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (ra->sortingOrder != rb->sortingOrder) return ra->sortingOrder < rb->sortingOrder;
    if (a.mat->renderQueue != b.mat->renderQueue) return a.mat->renderQueue < b.mat->renderQueue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.item != b.item ? a.item < b.item : a.subMesh < b.subMesh;
  });
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  for (const Blended& b : blended) {
    if (b.item->renderer->drawnOverEverything) gl::Disable(GL_DEPTH_TEST);
    DrawItemLit(*b.item, *b.mat, b.subMesh);
  }
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

void GLRenderer::UseSurface(SurfaceProgram& v) {
  if (boundSurface_ != &v) {
    gl::UseProgram(v.program.id);
    boundSurface_ = &v;
  }
  if (v.cameraStamp == cameraStamp_) return;
  // This camera's and light's values, set once a variant per camera (a location of -1, for a
  // value the variant does without, is ignored by GL).
  v.cameraStamp = cameraStamp_;
  const CameraUniforms& c = camera_;
  gl::UniformMatrix4fv(v.viewProj, 1, GL_FALSE, glm::value_ptr(c.viewProj));
  gl::UniformMatrix4fv(v.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  gl::Uniform3f(v.camPos, c.eye.x, c.eye.y, c.eye.z);
  gl::Uniform3f(v.sky, c.sky.r, c.sky.g, c.sky.b);
  gl::Uniform3f(v.ground, c.ground.r, c.ground.g, c.ground.b);
  gl::Uniform3f(v.lightDir, c.lightDir.x, c.lightDir.y, c.lightDir.z);
  gl::Uniform3f(v.lightColor, c.lightColor.r, c.lightColor.g, c.lightColor.b);
  gl::Uniform1f(v.shadowStrength, c.shadowStrength);
  gl::Uniform1f(v.normalBias, c.normalBias);
  gl::Uniform2f(v.shadowTexel, c.shadowTexel, c.shadowTexel);
  gl::Uniform1i(v.tex, 0);
  gl::Uniform1i(v.shadowMap, 1);
}

}  // namespace tv
