// The GL renderer's work, in the order of this file (search for "[SECTION] " and the name):
//
//   GPU-side records          meshes, textures, shader programs (and the surface shader's variants)
//                             and this frame's draw items as the GPU side holds them
//   Start-up and shut-down    the window and context, the shader programs, the shadow map texture
//   Render targets            the frame, the kept scene and post-filter targets, the multisampled one
//   Uploads                   meshes and textures sent to GL when new or changed; mip levels
//   Draw list and shadow map  this frame's surfaces; the sun's shadow map, drawn again only where a
//                             caster moved
//   Surfaces                  one surface drawn with its variant; one camera's opaque then
//                             transparent surfaces
//   The frame                 Render: the passes in order, each timed when asked
//   What to draw again        the screen areas that changed since the kept scene was drawn,
//                             shadows falling on other surfaces included
//   Screen quads, resolve, screenshots, present
//                             the anti-aliasing filter, the UI and GUI quads, multisample resolve,
//                             reading the frame back, showing it
#include "platform/render/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api_internal.h"
#include "platform/render/gl_shaders_internal.h"
#include "platform/render/mip_chain.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"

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
  GLint depthMvp, quadScreen, quadTex, fxaaFrame, fxaaTexel;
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

namespace {

Vec3 ToLinear(Vec3 c) {
  auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return Vec3(f(c.r), f(c.g), f(c.b));
}

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
  GLuint s = gl::CreateShader(type);
  const char* text = src.c_str();
  gl::ShaderSource(s, 1, &text, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

bool Link(Program& p, const std::string& header, const char* vs, const char* fs) {
  std::string error;
  const std::string common = shaders::kColorFunctions;
  GLuint v = Compile(GL_VERTEX_SHADER, header + common + vs, error);
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, header + common + fs, error) : 0;
  if (!v || !f) {
    Log::Error("shader compile failed: " + error);
    if (v) gl::DeleteShader(v);
    return false;
  }
  p.id = gl::CreateProgram();
  gl::AttachShader(p.id, v);
  gl::AttachShader(p.id, f);
  gl::LinkProgram(p.id);
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    Log::Error(std::string("shader link failed: ") + log);
    return false;
  }
  return true;
}

/// Links `p` the first time it is asked for; false, then and after, when it cannot be built.
bool LinkOnce(Program& p, const std::string& header, const char* vs, const char* fs) {
  if (!p.tried) {
    p.tried = true;
    if (!Link(p, header, vs, fs)) {
      if (p.id) gl::DeleteProgram(p.id);
      p.id = 0;
    }
  }
  return p.id != 0;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

/// The options' choice, or the TARVONA_ANTIALIASING variable's when it names one; "auto" picks
/// multisampling on a GPU and the post-process filter on a software rasteriser, where four
/// samples a pixel cost about half of every frame.
AntiAliasing ChooseAntiAliasing(AntiAliasing asked, bool software) {
  if (const char* env = std::getenv("TARVONA_ANTIALIASING"); env && *env) {
    const std::string v = env;
    if (v == "auto") asked = AntiAliasing::Auto;
    else if (v == "off" || v == "none") asked = AntiAliasing::Off;
    else if (v == "msaa") asked = AntiAliasing::Msaa;
    else if (v == "fxaa") asked = AntiAliasing::Fxaa;
    else Log::Warning("TARVONA_ANTIALIASING=" + v + " is not one of auto, msaa, fxaa, off; ignored");
  }
  if (asked != AntiAliasing::Auto) return asked;
  return software ? AntiAliasing::Fxaa : AntiAliasing::Msaa;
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Start-up and shut-down

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    for (auto& [k, m] : meshes_) {
      gl::DeleteVertexArrays(1, &m->vao);
      gl::DeleteBuffers(1, &m->vbo);
      gl::DeleteBuffers(1, &m->ibo);
    }
    for (auto& [k, t] : textures_) gl::DeleteTextures(1, &t->name);
    DestroyTargets();
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) gl::DeleteTextures(1, &shadowTex_);
    if (quadVao_) gl::DeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) gl::DeleteBuffers(1, &quadVbo_);
    if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
    if (programs_) {
      for (const SurfaceProgram& v : programs_->surfaces)
        if (v.program.id) gl::DeleteProgram(v.program.id);
      gl::DeleteProgram(programs_->depth.id);
      gl::DeleteProgram(programs_->quad.id);
      gl::DeleteProgram(programs_->fxaa.id);
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLRenderer::CreateContext(const RenderOptions& options) {
  struct Attempt {
    bool es;
    int major, minor;
  };
  std::vector<Attempt> attempts{{false, 3, 3}, {true, 3, 0}};
  if (options.preferGles) std::swap(attempts[0], attempts[1]);
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= headless_ ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  std::string lastError;
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn into our own targets
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (!window_) {
      lastError = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      gles_ = a.es;
      return true;
    }
    lastError = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  Log::Error("cannot create a GL context: " + lastError);
  return false;
}

// Full screen at the desktop's own resolution (no mode change). A window manager makes the window
// fill the screen; on a bare X server nothing would, so the window first takes the screen's place
// and size itself. Its own place and size are kept for leaving full screen.
void GLRenderer::SetFullScreen(bool on) {
  windowFullScreen_ = on;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("cannot change full screen: ") + SDL_GetError());
  // In full screen these only set what the window returns to; out of it they restore it.
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

bool GLRenderer::Init(Engine& engine, const RenderOptions& options) {
  headless_ = options.headless || !HasDisplay();
  drawUnseen_ = options.drawUnseenFrames || !headless_;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // With nobody to show a window to, SDL's offscreen driver gives an EGL surface of our own.
    if (headless_ && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
      return false;
    }
    ownsVideo_ = true;
  }
  if (!CreateContext(options)) return false;
  SDL_GL_MakeCurrent(window_, context_);
  const char* missing = nullptr;
  if (!gl::Load(&GetProc, &missing)) {
    Log::Error(std::string("GL entry point missing: ") + (missing ? missing : "?"));
    return false;
  }
  glVersion_ = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  glRenderer_ = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  if (!CreatePrograms()) return false;

  GLint maxSamples = 1;
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  aa_ = ChooseAntiAliasing(options.antiAliasing, IsSoftwareRenderer(glRenderer_));
  samples_ = aa_ == AntiAliasing::Msaa ? std::clamp(options.msaaSamples, 1, std::max(1, static_cast<int>(maxSamples))) : 1;
  if (aa_ == AntiAliasing::Msaa && samples_ <= 1) aa_ = AntiAliasing::Off;
  shadowSize_ = std::clamp(options.shadowMapSize, 0, 4096);

  white_ = Texture2D::Solid(Color(1, 1, 1, 1), "white");
  white_->filterMode = FilterMode::Point;

  gl::GenVertexArrays(1, &quadVao_);
  gl::GenBuffers(1, &quadVbo_);
  gl::GenVertexArrays(1, &emptyVao_);

  if (headless_) {
    engine.screen().width = std::max(1, options.width);
    engine.screen().height = std::max(1, options.height);
  }
  engine.screen().vSync = options.vSync;
  engine.screen().fullScreen = options.fullScreen;
  if (!headless_ && options.fullScreen) SetFullScreen(true);
  Log::Info("renderer: " + glVersion_ + " on " + glRenderer_ + (headless_ ? " (offscreen)" : "") + ", " +
            antiAliasingName() + " anti-aliasing");
  return true;
}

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

bool GLRenderer::CreatePrograms() {
  programs_ = std::make_unique<Programs>();
  programs_->header = gles_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
  // Each program is linked when a frame first needs it, so the first picture waits only for its
  // own (GL's first compile costs the most); the usual ones follow right after it (LinkUsual).
  return true;
}

bool GLRenderer::UseDepthProgram() {
  Programs& p = *programs_;
  const bool first = !p.depth.tried;
  if (!LinkOnce(p.depth, p.header, shaders::kDepthVertex, shaders::kDepthFragment)) return false;
  if (first) p.depthMvp = p.depth.Loc("uMVP");
  gl::UseProgram(p.depth.id);
  return true;
}

bool GLRenderer::UseQuadProgram() {
  Programs& p = *programs_;
  const bool first = !p.quad.tried;
  if (!LinkOnce(p.quad, p.header, shaders::kQuadVertex, shaders::kQuadFragment)) return false;
  if (first) {
    p.quadScreen = p.quad.Loc("uScreen");
    p.quadTex = p.quad.Loc("uTex");
  }
  gl::UseProgram(p.quad.id);
  return true;
}

bool GLRenderer::UseFxaaProgram() {
  Programs& p = *programs_;
  const bool first = !p.fxaa.tried;
  if (!LinkOnce(p.fxaa, p.header, shaders::kFullScreenVertex, shaders::kFxaaFragment)) return false;
  if (first) {
    p.fxaaFrame = p.fxaa.Loc("uFrame");
    p.fxaaTexel = p.fxaa.Loc("uTexel");
  }
  gl::UseProgram(p.fxaa.id);
  return true;
}

// What most scenes draw with, linked once the first picture is out (a shader that cannot be built
// shows in the log then, not first when a scene needs it).
void GLRenderer::LinkUsual() {
  UseDepthProgram();
  UseQuadProgram();
  UseFxaaProgram();
  Surface(kSoftShadowSurface);
  gl::UseProgram(0);
  boundSurface_ = nullptr;
}

SurfaceProgram* GLRenderer::Surface(int variant) {
  SurfaceProgram& v = programs_->surfaces[variant];
  if (!v.tried) {
    v.tried = true;
    const bool lit = variant != kUnlitSurface;
    const bool receive = variant == kHardShadowSurface || variant == kSoftShadowSurface;
    const std::string header = programs_->header + "#define LIT " + (lit ? "1" : "0") + "\n#define RECEIVE " +
                               (receive ? "1" : "0") + "\n#define SOFT " +
                               (variant == kSoftShadowSurface ? "1" : "0") + "\n";
    if (!Link(v.program, header, shaders::kSurfaceVertex, shaders::kSurfaceFragment)) {
      if (v.program.id) gl::DeleteProgram(v.program.id);
      v.program.id = 0;
      return nullptr;
    }
    const Program& s = v.program;
    v.model = s.Loc("uModel");
    v.normalMat = s.Loc("uNormalMat");
    v.viewProj = s.Loc("uViewProj");
    v.lightViewProj = s.Loc("uLightViewProj");
    v.uvst = s.Loc("uUVST");
    v.normalBias = s.Loc("uNormalBias");
    v.tex = s.Loc("uTex");
    v.shadowMap = s.Loc("uShadowMap");
    v.color = s.Loc("uColor");
    v.emission = s.Loc("uEmission");
    v.lightDir = s.Loc("uLightDir");
    v.lightColor = s.Loc("uLightColor");
    v.sky = s.Loc("uSky");
    v.ground = s.Loc("uGround");
    v.camPos = s.Loc("uCamPos");
    v.specPower = s.Loc("uSpecPower");
    v.specular = s.Loc("uSpec");
    v.shadowStrength = s.Loc("uShadowStrength");
    v.shadowTexel = s.Loc("uShadowTexel");
  }
  return v.program.id ? &v : nullptr;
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

GLRenderer* InstallGLRenderer(Engine& engine, const RenderOptions& options) {
  RegisterRenderAnimationProperties();
  auto r = std::make_unique<GLRenderer>();
  if (!r->Init(engine, options)) {
    Log::Error("GL renderer could not start");
    return nullptr;
  }
  GLRenderer* raw = r.get();
  engine.AddSubsystem(std::move(r));
  engine.Provide<Renderer>(raw);
  engine.Provide<GLRenderer>(raw);
  engine.Provide<ScreenDraw>(&raw->screenQuads());
  return raw;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Render targets

void GLRenderer::DestroyTargets() {
  if (msaaFbo_) gl::DeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) gl::DeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) gl::DeleteRenderbuffers(1, &msaaDepth_);
  if (frameFbo_) gl::DeleteFramebuffers(1, &frameFbo_);
  if (frameColor_) gl::DeleteTextures(1, &frameColor_);
  if (frameDepth_) gl::DeleteRenderbuffers(1, &frameDepth_);
  if (sceneFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) gl::DeleteTextures(1, &sceneColor_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = frameFbo_ = frameColor_ = frameDepth_ = sceneFbo_ = sceneColor_ = 0;
  sceneValid_ = false;
  frameKept_ = false;
  targetW_ = targetH_ = 0;
  frameReady_ = false;
}

void GLRenderer::EnsureTargets(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == targetW_ && height == targetH_ && frameFbo_) return;
  DestroyTargets();
  targetW_ = width;
  targetH_ = height;
  // The resolved frame: what the player sees, and what screenshots read.
  gl::GenTextures(1, &frameColor_);
  gl::BindTexture(GL_TEXTURE_2D, frameColor_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::GenRenderbuffers(1, &frameDepth_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl::GenFramebuffers(1, &frameFbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("frame target incomplete");
  if (samples_ <= 1) {
    // The scene is kept here from frame to frame (sharing the frame's depth) and only what changed
    // is drawn again; where it was, or a screen quad changed, FXAA filters it into the frame
    // (also kept) and the screen quads are drawn over it.
    auto colorTarget = [&](uint32_t& fbo, uint32_t& tex, bool depth) {
      gl::GenTextures(1, &tex);
      gl::BindTexture(GL_TEXTURE_2D, tex);
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      gl::GenFramebuffers(1, &fbo);
      gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
      gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
      if (depth) gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
      if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
      gl::DeleteFramebuffers(1, &fbo);
      fbo = 0;
      return false;
    };
    if (!colorTarget(sceneFbo_, sceneColor_, true)) {
      Log::Warning("scene target incomplete; drawing every frame whole, without anti-aliasing");
      aa_ = AntiAliasing::Off;
    }
  }
  if (samples_ > 1) {
    gl::GenRenderbuffers(1, &msaaColor_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    gl::GenRenderbuffers(1, &msaaDepth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    gl::GenFramebuffers(1, &msaaFbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("multisampled target incomplete; drawing without anti-aliasing");
      gl::DeleteFramebuffers(1, &msaaFbo_);
      msaaFbo_ = 0;
      samples_ = 1;
      aa_ = AntiAliasing::Off;
    }
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Uploads

GLRenderer::GpuMesh* GLRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot && slot->source.lock() != mesh) {  // a dead mesh's address reused
    gl::DeleteVertexArrays(1, &slot->vao);
    gl::DeleteBuffers(1, &slot->vbo);
    gl::DeleteBuffers(1, &slot->ibo);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->source = mesh;
    gl::GenVertexArrays(1, &slot->vao);
    gl::GenBuffers(1, &slot->vbo);
    gl::GenBuffers(1, &slot->ibo);
  }
  GpuMesh& g = *slot;
  if (g.version == mesh->version()) return &g;
  g.version = mesh->version();

  // Interleaved: position 3, normal 3, uv 2, colour 4 floats.
  const auto& pos = mesh->vertices();
  const auto& nor = mesh->normals();
  const auto& uv = mesh->uv();
  const auto& col = mesh->colors();
  std::vector<float> data;
  data.reserve(pos.size() * 12);
  for (size_t i = 0; i < pos.size(); ++i) {
    const Vec3 n = i < nor.size() ? nor[i] : Vec3(0, 1, 0);
    const Vec2 t = i < uv.size() ? uv[i] : Vec2(0);
    const Color c = i < col.size() ? col[i] : Color(1);
    data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
  }
  std::vector<uint32_t> indices;
  g.subMeshes.clear();
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const auto& tri = mesh->GetTriangles(s);
    const auto start = static_cast<GLsizei>(indices.size());
    // Vertices may have been cut back after the triangles were set: drop what points past them.
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
      if (tri[i] < pos.size() && tri[i + 1] < pos.size() && tri[i + 2] < pos.size())
        indices.insert(indices.end(), {tri[i], tri[i + 1], tri[i + 2]});
    g.subMeshes.push_back({start, static_cast<GLsizei>(indices.size()) - start});
  }
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  const GLint sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += static_cast<size_t>(sizes[a]) * sizeof(float);
  }
  gl::BindVertexArray(0);
  return &g;
}

uint32_t GLRenderer::Upload(const std::shared_ptr<Texture2D>& tex) {
  const std::shared_ptr<Texture2D>& t = tex ? tex : white_;
  auto& slot = textures_[t.get()];
  if (slot && slot->source.lock() != t) {
    gl::DeleteTextures(1, &slot->name);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    slot->source = t;
    gl::GenTextures(1, &slot->name);
  }
  GpuTexture& g = *slot;
  gl::BindTexture(GL_TEXTURE_2D, g.name);
  bool setParams = g.filter != t->filterMode || g.wrap != t->wrapMode;
  const bool alpha = t->format() == PixelFormat::Alpha8;
  const size_t bytes = t->byteCount();
  const Texture2D& source = *t;  // read only: a painted picture stays as painted
  if (g.version != t->version() && source.pixels().size() < bytes) {
    Log::Warning("texture '" + t->name() + "' holds fewer pixels than its size; not uploaded");
    g.version = t->version();
  } else if (g.version != t->version()) {
    g.version = t->version();
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alpha) {
      // One byte a texel, read by the shaders as white with that alpha.
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width(), t->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     source.pixels().data());
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     source.pixels().data());
    }
    if (t->filterMode == FilterMode::Trilinear) UploadMipLevels(source);
    t->gpuHandle = g.name;
    t->gpuVersion = g.version;
    setParams = true;
    // GL holds the picture now; one painted by code lets its CPU copy go (painted again, the same,
    // if anything reads it later).
    if (t->ReleasePixels()) releasedBytes_ += bytes;
  } else if (setParams && t->filterMode == FilterMode::Trilinear) {
    UploadMipLevels(source);  // switched to mipmapped filtering since the upload
  }
  if (setParams) {
    g.filter = t->filterMode;
    g.wrap = t->wrapMode;
    const GLint mag = g.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint min = g.filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : mag;
    const GLint wrap = g.wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return g.name;
}

void GLRenderer::UploadMipLevels(const Texture2D& t) {
  if (t.format() != PixelFormat::Rgba8) {
    gl::GenerateMipmap(GL_TEXTURE_2D);  // coverage alone: linear, as GL averages it
    return;
  }
  // Levels made ahead (on the thread that loaded the picture) are used as they are.
  if (std::vector<Texture2D::MipLevel> made = t.TakeMipLevels(); !made.empty()) {
    for (size_t i = 0; i < made.size(); ++i)
      gl::TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_SRGB8_ALPHA8, made[i].width, made[i].height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, made[i].rgba.data());
    return;
  }
  int w = t.width(), h = t.height();
  const uint8_t* src = t.pixels().data();
  std::vector<uint8_t> levels[2];
  for (int level = 1; w > 1 || h > 1; ++level) {
    std::vector<uint8_t>& dst = levels[level & 1];
    NextMipLevel(src, w, h, dst, w, h);
    gl::TexImage2D(GL_TEXTURE_2D, level, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    src = dst.data();
  }
}

void GLRenderer::ForgetDeadResources() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second->source.expired()) {
      gl::DeleteVertexArrays(1, &it->second->vao);
      gl::DeleteBuffers(1, &it->second->vbo);
      gl::DeleteBuffers(1, &it->second->ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->source.expired()) {
      gl::DeleteTextures(1, &it->second->name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Draw list and shadow map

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
  Bounds focus = scene;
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
  const Vec3 dir = light->direction();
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

  // What must be drawn again: everything when the projection changed, else the texels of every
  // caster that moved, came or went (where it was and where it is), in a few rectangles.
  const bool full = !shadowValid_ || lightViewProj_ != shadowDrawnWith_;
  std::vector<PixelRect>& changed = shadowChanged_;
  changed.clear();
  // A caster that moved, came or went changes the texels its own outline covers (where it was and
  // where it is); its box, turned to the light, would often cover twice as many. (The texels a
  // caster covered before are those it was given then: its mesh may be gone.)
  auto dirty = [&](ShadowCaster& c, bool now) {
    if (now && !c.tight) {
      const PixelRect r = TexelRect(*c.item->source, c.model);
      c.x0 = r.x0;
      c.y0 = r.y0;
      c.x1 = r.x1;
      c.y1 = r.y1;
      c.tight = true;
    }
    changed.push_back({c.x0, c.y0, c.x1, c.y1});
  };
  if (full) {
    changed.push_back({0, 0, shadowSize_, shadowSize_});
  } else {
    size_t i = 0, j = 0;
    while (i < casters_.size() || j < drawnCasters_.size()) {
      if (j == drawnCasters_.size() || (i < casters_.size() && casters_[i].renderer < drawnCasters_[j].renderer)) {
        dirty(casters_[i++], true);
      } else if (i == casters_.size() || drawnCasters_[j].renderer < casters_[i].renderer) {
        dirty(drawnCasters_[j++], false);
      } else {
        if (!casters_[i].SameAs(drawnCasters_[j])) {
          dirty(casters_[i], true);
          dirty(drawnCasters_[j], false);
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
  std::swap(casters_, drawnCasters_);
  shadowChangedAll_ = full;
  shadowTexelsDrawn_ = TotalArea(changed);
  if (changed.empty()) return true;  // nothing that casts has moved
  shadowValid_ = true;
  shadowDrawnWith_ = lightViewProj_;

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
  for (const PixelRect& d : changed) {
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
  return true;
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
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::FrontFace(GL_CW);  // the view flips Z, so outward faces wind clockwise on screen
  gl::CullFace(GL_BACK);
  gl::Disable(GL_BLEND);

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
  (void)e;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The frame

void GLRenderer::Render(Engine& e) {
  drawnThisFrame_ = drawUnseen_ || (screenshotPending_ && e.time().time + 1e-4f >= screenshotAt_);
  if (!drawnThisFrame_) return;
  SDL_GL_MakeCurrent(window_, context_);
  drawCalls_ = 0;
  passTimes_ = {};
  passStart_ = std::chrono::steady_clock::now();
  // The window decides the screen size; offscreen, the engine's screen does (scripts may set it).
  if (!headless_) {
    if (e.screen().fullScreen != windowFullScreen_) SetFullScreen(e.screen().fullScreen);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) {
      e.screen().width = w;
      e.screen().height = h;
    }
  }
  EnsureTargets(e.screen().width, e.screen().height);
  ForgetDeadResources();

  std::vector<DrawItem>& items = items_;
  items.clear();
  CollectDrawItems(e, items);
  const Light* light = nullptr;
  for (Light* l : e.FindComponents<Light>())
    if (l->isActiveAndEnabled()) {
      light = l;
      break;
    }
  const std::vector<Camera*> cameras = Camera::allCameras();
  Camera* shadowCam = Camera::main() ? Camera::main() : (cameras.empty() ? nullptr : cameras.front());
  // Cameras of another engine (tests run several) are not ours to draw.
  if (shadowCam && &shadowCam->engine() != &e) shadowCam = nullptr;
  MarkPass(&PassTimes::cpu);
  shadowsOn_ = RenderShadowMap(light, items, shadowCam);
  // The rasteriser starts on the shadow map now, while the areas to draw again are worked out.
  if (shadowTexelsDrawn_ > 0) gl::Flush();
  MarkPass(&PassTimes::shadow);

  ourCameras_.clear();
  for (Camera* cam : cameras)
    if (&cam->engine() == &e) ourCameras_.push_back(cam);
  FindRedrawAreas(light);
  MarkPass(&PassTimes::cpu);
  if (redraw_.empty()) return;  // the kept scene is this frame's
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

void GLRenderer::MarkPass(double PassTimes::*slot) {
  if (!timePasses_) return;
  gl::Finish();
  const auto now = std::chrono::steady_clock::now();
  passTimes_.*slot += std::chrono::duration<double, std::milli>(now - passStart_).count();
  passStart_ = now;
}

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

  const bool everything = !keepsScene() || !sceneValid_ || frame.value() != frameLook_ || shadowChangedAll_;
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

// ---------------------------------------------------------------------------------------------
// [SECTION] Screen quads, resolve, screenshots, present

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
  if (!keepsScene()) return;  // drawn into the multisampled frame, resolved after the quads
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
  keptQuads_.resize(lastFrame_.size());
  for (size_t i = 0; i < lastFrame_.size(); ++i) {
    const ScreenQuad& q = lastFrame_[i];
    keptQuads_[i] = {q.rect, q.uv, q.color, q.texture, q.texture ? q.texture->version() : 0u,
                     q.texture ? static_cast<int>(q.texture->filterMode) : -1};
  }
}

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
  // With the frame kept, each area that changed takes the scene afresh, then the quads over it
  // (every quad's vertices serve all areas; the scissor keeps the pixels to the area). Areas may
  // overlap: each is copied and drawn over whole in turn, so no quad is blended there twice.
  for (size_t a = 0; a < (kept ? frameAreas_.size() : 1); ++a) {
    if (kept) {
      const PixelRect& r = frameAreas_[a];
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      CopySceneInto(r);
      MarkPass(&PassTimes::post);
      if (!drawQuads) continue;
      gl::UseProgram(programs_->quad.id);
      gl::BindVertexArray(quadVao_);
      gl::Enable(GL_BLEND);
    }
    size_t start = 0;
    while (start < quads.size()) {
      size_t end = start + 1;
      while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
      if (kept) {  // skip runs that miss the area
        const PixelRect& r = frameAreas_[a];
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
    MarkPass(&PassTimes::quads);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
  (void)e;
}

bool GLRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!frameReady_) return false;
  SDL_GL_MakeCurrent(window_, context_);
  width = targetW_;
  height = targetH_;
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
  return true;
}

void GLRenderer::Finish() {
  SDL_GL_MakeCurrent(window_, context_);
  gl::Finish();
}

std::string GLRenderer::antiAliasingName() const {
  if (aa_ == AntiAliasing::Msaa) return std::to_string(samples_) + "x MSAA";
  return aa_ == AntiAliasing::Fxaa ? "FXAA" : "none";
}

bool GLRenderer::IsSoftwareRenderer(const std::string& name) {
  std::string n = name;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

uint32_t GLRenderer::SceneTarget() const { return msaaFbo_ ? msaaFbo_ : sceneFbo_ ? sceneFbo_ : frameFbo_; }

bool GLRenderer::RequestScreenshot(const std::string& path, float atSeconds) {
  if (path.empty()) return false;
  screenshotPath_ = path;
  screenshotAt_ = atSeconds;
  screenshotPending_ = true;
  screenshotWritten_ = false;
  return true;
}

void GLRenderer::Present(Engine& e) {
  if (headless_) return;
  const int want = e.screen().vSync ? 1 : 0;
  if (want != swapInterval_) {
    if (SDL_GL_SetSwapInterval(want) != 0 && want == 1) Log::Warning("vertical sync not available");
    swapInterval_ = want;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl::BlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window_);
  // Without vertical sync the target frame rate paces the loop.
  const int fps = e.screen().targetFrameRate;
  if (!e.screen().vSync && fps > 0) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto now = Clock::now();
    if (nextFrame_ < now - period) nextFrame_ = now;  // fell behind: start afresh
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
    nextFrame_ += period;
  }
}

void GLRenderer::EndFrame(Engine& e) {
  if (!drawnThisFrame_) {
    FinishQuads();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  passStart_ = std::chrono::steady_clock::now();
  FinishQuads();  // sorted into lastFrameQuads(), which is what is drawn
  firstUnfiltered_ = !firstFrameShown_ && !(screenshotPending_ && e.time().time + 1e-4f >= screenshotAt_);
  ComposeFrame();
  MarkPass(&PassTimes::cpu);
  DrawScreenQuads(e);
  if (msaaFbo_) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
    gl::BlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  frameReady_ = true;
  if (const GLenum err = gl::GetError(); err != GL_NO_ERROR && glErrorsReported_ < 5) {
    ++glErrorsReported_;
    Log::Warning("GL error 0x" + [&] { char b[16]; std::snprintf(b, sizeof b, "%04x", err); return std::string(b); }() +
                 " during frame " + std::to_string(e.time().frameCount));
  }
  if (screenshotPending_ && e.time().time + 1e-4f >= screenshotAt_) {
    screenshotPending_ = false;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (ReadFrame(px, w, h) && WritePng(screenshotPath_, w, h, px)) {
      screenshotWritten_ = true;
      Log::Info("screenshot written: " + screenshotPath_);
      Log::Trace("screenshot " + screenshotPath_);
    }
  }
  Present(e);
#if defined(__GLIBC__)
  // Pictures let go after their upload leave large holes in the heap: the system gets them back.
  if (releasedBytes_ >= (size_t{1} << 20)) {
    malloc_trim(0);
    releasedBytes_ = 0;
  }
#endif
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    Log::Trace("first frame shown");  // the start-up benchmark times launches to this line
    LinkUsual();
  }
}

}  // namespace tv
