// The GL renderer's start-up and shut-down, and the frame: Render draws the shadow map and the
// scene, EndFrame composes the frame, draws the screen quads over it and shows it. The passes
// themselves live in the gl_renderer_*.cpp files (see gl_renderer_internal.h).
#include "platform/render/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer_internal.h"
#include "platform/render/gl_target_internal.h"
#include "platform/render/light.h"
#include "platform/render/resources.h"

namespace tv {

namespace {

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

/// The options' render scale, or the TARVONA_RENDER_SCALE variable's when it gives one (0: pick).
float ChooseRenderScale(float asked) {
  if (const char* env = std::getenv("TARVONA_RENDER_SCALE"); env && *env) {
    const std::string v = env;
    char* end = nullptr;
    const float f = std::strtof(env, &end);
    if (v == "auto") return 0;
    if (end && *end == 0 && f >= 0.25f && f <= 1) return f;
    Log::Warning("TARVONA_RENDER_SCALE=" + v + " is not auto or a number from 0.25 to 1; ignored");
  }
  return std::isfinite(asked) && asked > 0 ? std::clamp(asked, 0.25f, 1.0f) : 0;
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
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= headless_ ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  std::string lastError;
  for (const gl_target::ContextAttempt& a : gl_target::ContextAttempts(options.preferGles)) {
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
  headless_ = options.headless || !gl_target::HasScreen();
  // Asked for a window where none can be shown (a terminal over ssh, a server): say so once,
  // or the game would run on with nothing to see.
  if (!options.headless && headless_)
    Log::Warning("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set): the game runs "
                 "offscreen and shows nothing; --headless with --screenshot makes pictures, Ctrl+C ends it");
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
  softwareRaster_ = IsSoftwareRenderer(glRenderer_);
  aa_ = ChooseAntiAliasing(options.antiAliasing, softwareRaster_);
  renderScale_ = ChooseRenderScale(options.renderScale);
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
  if (!headless_) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
      engine.screen().refreshRate = mode.refresh_rate;
  }
  engine.screen().fullScreen = options.fullScreen;
  if (!headless_ && options.fullScreen) SetFullScreen(true);
  Log::Info("renderer: " + glVersion_ + " on " + glRenderer_ + (headless_ ? " (offscreen)" : "") + ", " +
            antiAliasingName() + " anti-aliasing");
  return true;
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
// [SECTION] The frame

void GLRenderer::Render(Engine& e) {
  drawnThisFrame_ = drawUnseen_ || (screenshotPending_ && e.time().time + 1e-4f >= screenshotAt_);
  sceneDrawPending_ = false;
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
  if (!keepsScene() && !sceneChanged_) {
    // Drawn whole every time it is drawn: only if a screen quad over it changes, at the end of
    // the frame; else the frame shown stays as it is.
    sceneDrawPending_ = true;
    pendingLight_ = light;
    return;
  }
  DrawScene(e, light);
}

void GLRenderer::MarkPass(double PassTimes::*slot) {
  if (!timePasses_) return;
  gl::Finish();
  const auto now = std::chrono::steady_clock::now();
  passTimes_.*slot += std::chrono::duration<double, std::milli>(now - passStart_).count();
  passStart_ = now;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Read-back, screenshots, present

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
    swapWaits_ = SDL_GL_SetSwapInterval(want) == 0 && want == 1;
    if (want == 1 && !swapWaits_) Log::Warning("vertical sync not available: frames are paced by the clock");
    swapInterval_ = want;
  }
  e.screen().presentWaits = swapWaits_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl::BlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window_);  // without vertical sync the driver of the frames paces them
}

void GLRenderer::EndFrame(Engine& e) {
  e.screen().presented = false;
  if (!drawnThisFrame_) {
    FinishQuads();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  passStart_ = std::chrono::steady_clock::now();
  FinishQuads();  // sorted into lastFrameQuads(), which is what is drawn
  const bool shotDue = screenshotPending_ && e.time().time + 1e-4f >= screenshotAt_;
  firstUnfiltered_ = !firstFrameShown_ && !shotDue;
  ComposeFrame();
  MarkPass(&PassTimes::cpu);
  // A frame in which nothing on the screen changed is not drawn or shown: the picture up is this
  // frame's (a phone spends nothing on it, and the driver can wait for input).
  const bool changed = keepsScene() ? !frameAreas_.empty() : sceneChanged_ || quadsChanged_;
  if (!changed && firstFrameShown_ && !shotDue && !e.screen().exposed) return;
  e.screen().presented = true;
  e.screen().exposed = false;
  if (sceneDrawPending_) {
    sceneDrawPending_ = false;
    DrawScene(e, pendingLight_);
  }
  DrawScreenQuads(e);
  ResolveSamples();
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
  // So do a scene's first frames: the driver's shader compiles and the pictures the scene made
  // on its way in leave their work memory free but resident. Two seconds into a scene (unless
  // one came in meanwhile) it all goes back at once.
  if (e.scenesLoaded() != trimmedForScene_) {
    if (e.scenesLoaded() != sceneSeen_) {
      sceneSeen_ = e.scenesLoaded();
      sceneSeenAt_ = e.time().frameCount;
    } else if (e.time().frameCount - sceneSeenAt_ >= kTrimAfterFrames) {
      trimmedForScene_ = sceneSeen_;
      releasedBytes_ = size_t{1} << 20;
    }
  }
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
