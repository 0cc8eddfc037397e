#pragma once
// What the GL renderer's files share: the GPU-side records of meshes, textures and shader
// programs, this frame's draw items as the GPU side holds them, and a few helpers of box maths.
//
// The renderer is one class over several files, one a concern (search for "[SECTION] " in each):
//   gl_renderer.cpp            start-up and shut-down; the frame (Render, EndFrame) with its passes
//                              in order; reading the frame back, screenshots, present
//   gl_renderer_resources.cpp  shader programs, render targets, uploads of meshes and textures
//   gl_renderer_shadow.cpp     the sun's shadow map, drawn again only where a caster moved
//   gl_renderer_scene.cpp      this frame's surfaces; one surface drawn with its variant; one
//                              camera's opaque then transparent surfaces; the scene over the
//                              areas drawn again
//   gl_renderer_redraw.cpp     the screen areas that changed since the kept scene was drawn,
//                              shadows falling on other surfaces included
//   gl_renderer_post.cpp       the kept scene into the frame through the anti-aliasing filter;
//                              multisample resolve
//   gl_renderer_quads.cpp      the UI and GUI quads over the frame
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_api_internal.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace tv {

// ---------------------------------------------------------------------------------------------
// [SECTION] GPU-side records

struct GLRenderer::GpuMesh {
  std::weak_ptr<Mesh> source;
  uint32_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  struct Range {
    GLsizei offset = 0, count = 0;
  };
  std::vector<Range> subMeshes;
};

struct GLRenderer::GpuTexture {
  std::weak_ptr<Texture2D> source;
  uint32_t version = 0;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  GLuint name = 0;
  GpuMemory memory;  // as last uploaded
};

struct Program {
  GLuint id = 0;
  bool tried = false;  // linking was attempted (id stays 0 when it failed)
  GLint Loc(const char* n) const { return gl::GetUniformLocation(id, n); }
};

// One variant of the surface shader (see gl_shaders_internal.h), linked when first drawn with.
struct SurfaceProgram {
  Program program;
  bool tried = false;  // linking was attempted (program.id stays 0 when it failed)
  uint64_t cameraStamp = 0;  // the camera whose uniforms it holds
  GLint model, normalMat, viewProj, lightViewProj, uvst, normalBias, tex, shadowMap, color, emission, lightDir,
      lightColor, sky, ground, camPos, specPower, specular, shadowStrength, shadowTexel;
};

/// The surface shader's variants: unlit, lit, lit with a shadow of one lookup, lit with soft shadows.
enum SurfaceVariant { kUnlitSurface, kLitSurface, kHardShadowSurface, kSoftShadowSurface, kSurfaceVariants };

struct GLRenderer::Programs {
  std::string header;  // the version line and precisions
  SurfaceProgram surfaces[kSurfaceVariants];
  Program depth, quad, fxaa;
  GLint depthMvp, quadScreen, quadTex, fxaaFrame, fxaaTexel, fxaaScale, fxaaSmooth;
};

struct GLRenderer::DrawItem {
  MeshRenderer* renderer = nullptr;
  GpuMesh* mesh = nullptr;
  const Mesh* source = nullptr;  // alive through the frame (the renderer's filter holds it)
  Mat4 model{1};
  glm::mat3 normalMat{1};
  Bounds bounds;  // world space
  PixelRect screen;  // pixels covered through this frame's cameras
  const std::vector<MaterialPtr>* materials = nullptr;  // the renderer's own, alive through the frame
  const Material* MaterialFor(int subMesh) const {
    if (!materials || materials->empty()) return nullptr;
    return (*materials)[std::min(static_cast<size_t>(subMesh), materials->size() - 1)].get();
  }
};

struct GLRenderer::Blended {
  const DrawItem* item;
  int subMesh;
  const Material* mat;
  float distance;
  int layer;
};

// A surface in the shadow map, and what it was drawn from: when any of it changes, the texels it
// covered and now covers are drawn again.
struct GLRenderer::ShadowCaster {
  const MeshRenderer* renderer = nullptr;
  const GpuMesh* mesh = nullptr;
  uint32_t meshVersion = 0;
  uint32_t subMeshes = 0;  // bit s: sub-mesh s is drawn
  Mat4 model{1};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // shadow-map texels covered, x1/y1 past the end
  const DrawItem* item = nullptr;      // this frame's, for drawing
  bool tight = false;  // the texels are those of the mesh's own outline, not of its box
  bool SameAs(const ShadowCaster& o) const {
    return mesh == o.mesh && meshVersion == o.meshVersion && subMeshes == o.subMeshes && model == o.model;
  }
};

namespace gl_render {

/// An sRGB colour in linear light.
Vec3 ToLinear(Vec3 c);
/// Links `p` from the two shader texts after `header`; false (logged) when it cannot be built.
bool Link(Program& p, const std::string& header, const char* vs, const char* fs);
/// Links `p` the first time it is asked for; false, then and after, when it cannot be built.
bool LinkOnce(Program& p, const std::string& header, const char* vs, const char* fs);
/// The eight corners of a box.
std::array<Vec3, 8> Corners(const Bounds& b);
/// The world box around a local box moved by `m`.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

}  // namespace gl_render
}  // namespace tv
