// The GL renderer's resources: the shader programs (each linked when a frame first needs it), the
// render targets, and the meshes and textures sent to GL when new or changed.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/gl_renderer_internal.h"
#include "platform/render/gl_target_internal.h"
#include "platform/render/gl_shaders_internal.h"
#include "platform/render/mip_chain.h"

namespace tv {

namespace {

// Gives back the shader's name, or 0 with the driver's message in `error`. A failed shader is
// deleted here, so the caller has nothing to free for a 0. The message is cut to what fits in 2048
// bytes, its end mark included.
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

}  // namespace

namespace gl_render {

// Both stages get the same text in front of their own: the header first, because GLSL wants
// `#version` before anything else, then the shared colour functions. When linking fails, `p.id`
// still names the broken program; LinkOnce and Surface delete it and set it back to 0, and a new
// caller has to do the same.
bool Link(Program& p, const std::string& header, const char* vs, const char* fs) {
  std::string error;
  const std::string common = shaders::kColorFunctions;
  GLuint v = Compile(GL_VERTEX_SHADER, header + common + vs, error);
  // The fragment stage is compiled only if the vertex stage was, so `error` holds the message of
  // the one that failed. At most the vertex shader is left to delete below.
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
  // The shaders stay attached, so GL only marks them here and frees them together with the
  // program. This is done before the link status is read, so both outcomes are covered.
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

// `tried` is set before linking, so a program that cannot be built costs one attempt and one log
// entry, not one a frame. Later calls only look at `id`, which is 0 after a failure.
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

}  // namespace gl_render

using gl_render::Link;
using gl_render::LinkOnce;

// ---------------------------------------------------------------------------------------------
// [SECTION] Shader programs

bool GLRenderer::CreatePrograms() {
  programs_ = std::make_unique<Programs>();
  // GLSL ES gives fragment shaders no default precision for floats or for shadow samplers, so both
  // are declared for the ES header; desktop GLSL needs neither. Every program's text starts with
  // this string, and Surface appends its switches to it.
  programs_->header = gles_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
  // Each program is linked when a frame first needs it, so the first picture waits only for its
  // own (GL's first compile costs the most); the usual ones follow right after it (LinkUsual).
  return true;
}

bool GLRenderer::UseDepthProgram() {
  // Returns with the program in use, or false with GL's current program untouched. The quad and
  // FXAA versions below follow the same pattern.
  Programs& p = *programs_;
  // Read before LinkOnce, which sets `tried`: asked afterwards it would be false even on the first
  // call, and the uniform locations would not be looked up. They stay fixed once a program is
  // linked, so one lookup serves every later frame.
  const bool first = !p.depth.tried;
  if (!LinkOnce(p.depth, p.header, shaders::kDepthVertex, shaders::kDepthFragment)) return false;
  if (first) p.depthMvp = p.depth.Loc("uMVP");
  gl::UseProgram(p.depth.id);
  return true;
}

// On false, DrawScreenQuads leaves the quads out but still brings the kept scene into the frame,
// so a broken quad shader costs the UI and not the picture.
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

// On false, CopySceneInto falls back to a framebuffer blit: the scene appears unfiltered,
// stretched if its size differs from the target's.
bool GLRenderer::UseFxaaProgram() {
  Programs& p = *programs_;
  const bool first = !p.fxaa.tried;
  if (!LinkOnce(p.fxaa, p.header, shaders::kFullScreenVertex, shaders::kFxaaFragment)) return false;
  if (first) {
    p.fxaaFrame = p.fxaa.Loc("uFrame");
    p.fxaaTexel = p.fxaa.Loc("uTexel");
    p.fxaaScale = p.fxaa.Loc("uScale");
    p.fxaaSmooth = p.fxaa.Loc("uSmooth");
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
  // Each Use call above left its program current. GL's binding and the renderer's own note of the
  // bound surface program are cleared together, so that the two agree for the next draw.
  gl::UseProgram(0);
  boundSurface_ = nullptr;
}

// Gives the variant's program without putting it in use, or null when it cannot be built.
// `variant` indexes the array directly, so it must be one of the SurfaceVariant values below
// kSurfaceVariants.
SurfaceProgram* GLRenderer::Surface(int variant) {
  SurfaceProgram& v = programs_->surfaces[variant];
  if (!v.tried) {
    v.tried = true;
    // The variants share one source and differ in three switches. kHardShadowSurface, for
    // instance, gets LIT 1, RECEIVE 1, SOFT 0, and kUnlitSurface gets 0 for all three. They come
    // after the version line, as GLSL demands.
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
    // A variant may not use every uniform, and the compiler drops unused ones. GL then reports
    // location -1 and ignores values sent to it, so the same list can be looked up for all
    // variants.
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

// ---------------------------------------------------------------------------------------------
// [SECTION] Render targets

void GLRenderer::DestroyTargets() {
  // Names of 0 mean the target was not made in this setup; `sceneDepth_`, for one, stays 0 while
  // the scene shares the frame's depth. The shadow map is not among these targets, so it outlives
  // a change of window size.
  if (msaaFbo_) gl::DeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) gl::DeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) gl::DeleteRenderbuffers(1, &msaaDepth_);
  if (frameFbo_) gl::DeleteFramebuffers(1, &frameFbo_);
  if (frameColor_) gl::DeleteTextures(1, &frameColor_);
  if (frameDepth_) gl::DeleteRenderbuffers(1, &frameDepth_);
  if (sceneFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) gl::DeleteTextures(1, &sceneColor_);
  if (sceneDepth_) gl::DeleteRenderbuffers(1, &sceneDepth_);
  if (filteredFbo_) gl::DeleteFramebuffers(1, &filteredFbo_);
  if (filteredColor_) gl::DeleteTextures(1, &filteredColor_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = frameFbo_ = frameColor_ = frameDepth_ = sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  filteredFbo_ = filteredColor_ = 0;
  // New targets start with undefined contents, so everything that claims a kept picture is
  // withdrawn along with the old ones. If `frameKept_` stayed set, ComposeFrame would fill only
  // the changed areas and leave garbage in the rest.
  filteredValid_ = false;
  sceneValid_ = false;
  frameKept_ = false;
  targetW_ = targetH_ = sceneW_ = sceneH_ = 0;
  frameReady_ = false;
}

// The factor applies to each side of the scene. The order of the tests matters: multisampling
// overrides a chosen scale, and a chosen scale overrides the automatic one for software
// rasterisers.
float GLRenderer::SceneScaleFor(int width, int height) const {
  if (samples_ > 1) return 1;  // samples resolve only into a target of their own size
  if (renderScale_ > 0) return renderScale_;
  if (!softwareRaster_) return 1;
  const double pixels = static_cast<double>(width) * height;
  // The pixel count goes with the square of the scale, hence the root: a frame with four times the
  // allowed pixels gets 0.5 a side. The cap at 1 keeps small frames at their own size. A zero size
  // would divide by zero, but EnsureTargets raises both sides to at least 1 first.
  return static_cast<float>(std::min(1.0, std::sqrt(RenderOptions::kSoftwareScenePixels / pixels)));
}

// Meant to be asked again with the current size: if nothing changed it returns at once and the
// kept pictures survive. Any new size throws all targets away and builds the set that `samples_`
// calls for, either a kept scene or a multisampled frame, besides the frame itself.
void GLRenderer::EnsureTargets(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == targetW_ && height == targetH_ && frameFbo_) return;
  DestroyTargets();
  targetW_ = width;
  targetH_ = height;
  const float scale = SceneScaleFor(width, height);
  // Rounded a side at a time, 1920x1080 at 0.5 becomes 960x540. The lower bound stops a tiny frame
  // from rounding to 0, and the upper one stops a chosen scale above 1 from making the scene
  // larger than the frame.
  sceneW_ = std::clamp(static_cast<int>(std::lround(width * scale)), 1, width);
  sceneH_ = std::clamp(static_cast<int>(std::lround(height * scale)), 1, height);
  const bool scaled = sceneW_ != width || sceneH_ != height;
  if (scaled)
    Log::Info("renderer: the scene is drawn at " + std::to_string(sceneW_) + "x" + std::to_string(sceneH_) +
              " and scaled up into the " + std::to_string(width) + "x" + std::to_string(height) + " frame");
  // The resolved frame: what the player sees, and what screenshots read.
  gl::GenTextures(1, &frameColor_);
  gl::BindTexture(GL_TEXTURE_2D, frameColor_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and GL's default minifying filter expects mip levels; without
  // this setting it would count as incomplete when sampled.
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
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneW_, sceneH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // Linear filtering lets the post filter read between texels and scale the scene up. Clamping
      // at the edges keeps reads past the border from bringing in the opposite side of the
      // picture.
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      gl::GenFramebuffers(1, &fbo);
      gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
      gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
      // The frame's depth buffer fits only a scene of the same size. The filtered copy asks for no
      // depth at all, since it is filled with depth testing off.
      if (depth && scaled) {  // a smaller scene has a depth of its own
        gl::GenRenderbuffers(1, &sceneDepth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, sceneW_, sceneH_);
      }
      if (depth)
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                    scaled ? sceneDepth_ : frameDepth_);
      if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
      // The name goes back to 0 because other code tests it to learn whether the target exists.
      // The texture is left to the caller.
      gl::DeleteFramebuffers(1, &fbo);
      fbo = 0;
      return false;
    };
    // Without a kept scene the sizes are set back to the frame's, so nothing later works with the
    // reduced size for a scene drawn at full size.
    if (!colorTarget(sceneFbo_, sceneColor_, true)) {
      Log::Warning("scene target incomplete; drawing every frame whole, without anti-aliasing");
      aa_ = AntiAliasing::Off;
      sceneW_ = width;  // drawn straight into the frame
      sceneH_ = height;
    } else if ((aa_ == AntiAliasing::Fxaa || scaled) && !colorTarget(filteredFbo_, filteredColor_, false)) {
      // The filtered copy only saves work. With `filteredFbo_` at 0, DrawScreenQuads runs the
      // filter from the scene straight into each changed area of the frame.
      if (filteredColor_) gl::DeleteTextures(1, &filteredColor_);
      filteredColor_ = 0;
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
      // With `msaaFbo_` at 0, drawing goes to the plain frame and ResolveSamples returns early.
      // `samples_` drops to 1 for good, so later target builds do not try multisampling again.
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
  // The table is keyed by raw address and keeps a weak reference, so it does not hold meshes
  // alive. Records sit behind unique_ptr: the returned pointer, which draw items carry, stays good
  // while other meshes are added.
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
  // An unchanged mesh costs only the lookup. After a change the same GL names are refilled, so
  // pointers to the record remain usable.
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
    // Attribute lists may be shorter than the positions. Missing entries become an upward normal,
    // texture coordinate 0 and white, and surplus ones are ignored, so every vertex fills its 12
    // floats.
    const Vec3 n = i < nor.size() ? nor[i] : Vec3(0, 1, 0);
    const Vec2 t = i < uv.size() ? uv[i] : Vec2(0);
    const Color c = i < col.size() ? col[i] : Color(1);
    data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
  }
  std::vector<uint32_t> indices;
  g.subMeshes.clear();
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const auto& tri = mesh->GetTriangles(s);
    // All sub-meshes share one index buffer, and a range counts indices, not bytes. Sub-meshes of
    // 4 and 2 whole triangles give {0, 12} and {12, 6}. One whose triangles are all dropped still
    // gets an entry with count 0, so positions in the list match the sub-mesh numbers that
    // materials are chosen by.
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
  // A vertex array object remembers its index buffer, so this has to happen while `g.vao` is
  // bound, and the array is unbound at the end so that later buffer bindings cannot alter it.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  const GLint sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    gl::EnableVertexAttribArray(a);
    // The byte offsets come out as 0, 12, 24 and 32 within a stride of 48. The sizes must follow
    // the order in which the floats were packed above.
    gl::VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += static_cast<size_t>(sizes[a]) * sizeof(float);
  }
  gl::BindVertexArray(0);
  return &g;
}

uint32_t GLRenderer::Upload(const std::shared_ptr<Texture2D>& tex) {
  // No texture means the shared white one, so a draw without a picture shows its plain colour
  // through the same shader.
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
  // Bound even when nothing needs uploading: DrawQuadRuns relies on this call to select its
  // texture. It binds to whichever texture unit is active, so the caller picks the unit first.
  gl::BindTexture(GL_TEXTURE_2D, g.name);
  bool setParams = g.filter != t->filterMode || g.wrap != t->wrapMode;
  const bool alpha = t->format() == PixelFormat::Alpha8;
  const size_t bytes = t->byteCount();
  const Texture2D& source = *t;  // read only: a painted picture stays as painted
  if (g.version != t->version() && source.pixels().size() < bytes) {
    Log::Warning("texture '" + t->name() + "' holds fewer pixels than its size; not uploaded");
    // The version is noted although nothing was sent, so the warning appears once for each version
    // and not on every draw.
    g.version = t->version();
  } else if (g.version != t->version()) {
    g.version = t->version();
    // GL assumes rows padded to 4 bytes by default. A one-byte picture 5 texels wide would then be
    // read 8 bytes a row and come out skewed.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alpha && gl_target::HasTextureSwizzle()) {
      // One byte a texel, read by the shaders as white with that alpha.
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width(), t->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     source.pixels().data());
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else if (alpha) {
      // No swizzle (WebGL 2): the same texels spelled out as white with that alpha.
      std::vector<uint8_t> rgba(source.pixels().size() * 4, 255);
      for (size_t i = 0; i < source.pixels().size(); ++i) rgba[i * 4 + 3] = source.pixels()[i];
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
      // The sRGB format makes GL turn the colours into linear light as they are sampled; alpha is
      // left as stored.
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     source.pixels().data());
    }
    if (t->filterMode == FilterMode::Trilinear) UploadMipLevels(source);
    const size_t texel = alpha && gl_target::HasTextureSwizzle() ? 1 : 4;
    const size_t base = static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * texel;
    // A full mip chain adds about a third: 256x256 at 4 bytes is 262144 bytes, counted as 349525
    // with its levels.
    g.memory = {t->name(), t->width(), t->height(), t->filterMode == FilterMode::Trilinear,
                t->filterMode == FilterMode::Trilinear ? base * 4 / 3 : base};
    t->gpuHandle = g.name;
    t->gpuVersion = g.version;
    // Forced even when the record's filter and wrap already match. A fresh GL texture has GL's own
    // defaults, which expect mip levels, so a bilinear one would otherwise be incomplete.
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

// Fills levels 1 and up of the texture bound at the moment, so Upload calls it after binding and
// after level 0. The chain must reach 1x1, or mipmapped sampling treats the texture as incomplete.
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
  // Two buffers take turns, because each level is made from the one before: level 1 goes into
  // `levels[1]`, level 2 reads that and writes `levels[0]`, and so on. With a single buffer the
  // source would be overwritten while being read.
  std::vector<uint8_t> levels[2];
  for (int level = 1; w > 1 || h > 1; ++level) {
    std::vector<uint8_t>& dst = levels[level & 1];
    NextMipLevel(src, w, h, dst, w, h);
    gl::TexImage2D(GL_TEXTURE_2D, level, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    src = dst.data();
  }
}

// Largest first. Records whose picture is gone but not yet cleared, and those that were never
// filled, are left out.
std::vector<GLRenderer::GpuMemory> GLRenderer::heldTextures() const {
  std::vector<GpuMemory> out;
  for (const auto& [key, t] : textures_)
    if (!t->source.expired() && t->memory.bytes > 0) out.push_back(t->memory);
  std::sort(out.begin(), out.end(), [](const GpuMemory& a, const GpuMemory& b) { return a.bytes > b.bytes; });
  return out;
}

std::vector<GLRenderer::GpuMemory> GLRenderer::heldTargets() const {
  std::vector<GpuMemory> out;
  // A name of 0 is skipped, so a depth buffer shared by scene and frame is counted once. Sizes are
  // worked out from the formats, not asked of GL: 800x600 with 4 samples at 4 bytes gives 7680000
  // bytes.
  auto add = [&](uint32_t id, const char* name, int w, int h, size_t texel) {
    if (id) out.push_back({name, w, h, false, static_cast<size_t>(w) * static_cast<size_t>(h) * texel});
  };
  add(frameColor_, "frame colour", targetW_, targetH_, 4);
  add(frameDepth_, "frame depth", targetW_, targetH_, 4);
  add(sceneColor_, "kept scene colour", sceneW_, sceneH_, 4);
  add(sceneDepth_, "scene depth", sceneW_, sceneH_, 4);
  add(filteredColor_, "filtered scene", sceneW_, sceneH_, 4);
  add(msaaColor_, "multisampled colour", targetW_, targetH_, 4 * static_cast<size_t>(samples_));
  add(msaaDepth_, "multisampled depth", targetW_, targetH_, 4 * static_cast<size_t>(samples_));
  add(shadowTex_, "shadow map", shadowSize_, shadowSize_, 2);
  return out;
}

// The records have no destructors that free GL names, so the names are deleted before each record
// is erased. It needs the GL context current, and `erase` hands back the next position because the
// erased one can no longer be advanced.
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

}  // namespace tv
