#pragma once
// The two renderers (GL and null) share this face: the screen-quad list the UI and the GUI pass
// draw into, the GUI pass itself, and screenshot requests. engine.Get<Renderer>() finds the one
// installed; engine.Get<ScreenDraw>() the quad sink.
#include <string>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/render/screen_quads.h"

namespace tv {

class Engine;

/// How the GL renderer smooths the edges of the 3D scene.
enum class AntiAliasing {
  /// Multisampling on a real GPU; on a software rasteriser (where samples cost most of a frame)
  /// the post-process filter. The TARVONA_ANTIALIASING variable (auto, msaa, fxaa, off) overrides it.
  Auto,
  Off,
  Msaa,  ///< msaaSamples samples a pixel
  Fxaa,  ///< a filter over the finished frame along its sharp edges
};

struct RenderOptions {
  int width = 800;   ///< window (or offscreen picture) size in pixels
  int height = 480;
  /// Open the window filling the screen (the size above is then the one it returns to). Offscreen,
  /// nothing changes.
  bool fullScreen = false;
  /// No window: render into an offscreen surface (SDL's offscreen video driver when there is no
  /// display). Frames are never presented, screenshots still work.
  bool headless = false;
  bool vSync = true;
  std::string title = "Tarvona";
  /// Ask for OpenGL ES 3.0 first (phones); otherwise desktop OpenGL 3.3 core first. Either way
  /// the other is tried when the first cannot be made.
  bool preferGles = false;
  AntiAliasing antiAliasing = AntiAliasing::Auto;
  /// Samples of the multisampled frame when multisampling is chosen (1 = none).
  int msaaSamples = 4;
  /// Shadow map edge in texels (0 = no shadows). 1024 keeps the table's shadows as crisp as 2048
  /// did with a quarter of the memory (4 MB instead of 16) and of the texels to draw.
  int shadowMapSize = 1024;
  /// Offscreen only: false draws just the frames a screenshot needs (a long headless run with one
  /// screenshot at its end then costs one drawn frame). Windowed, every frame is drawn.
  bool drawUnseenFrames = true;
};

class Renderer : public Subsystem {
 public:
  /// Writes what the player sees to a PNG at the first frame whose game time has reached
  /// `atSeconds`. False when this renderer has no pixels.
  virtual bool RequestScreenshot(const std::string& path, float atSeconds) = 0;
  /// True once a requested screenshot has been written (false if it failed or is pending).
  virtual bool screenshotWritten() const { return false; }
  /// True when this renderer produces pixels.
  virtual bool hasPixels() const = 0;

  /// The quad sink offered as engine.Get<ScreenDraw>().
  ScreenQuadList& screenQuads() { return quads_; }
  /// Screen quads of the last finished frame, in drawing order.
  const std::vector<ScreenQuad>& lastFrameQuads() const { return lastFrame_; }

  void BeginGui(Engine& e) override;
  void EndGui(Engine& e) override;

 protected:
  /// Closes the frame's quad list: sorted into lastFrameQuads(), the list emptied.
  void FinishQuads();
  ScreenQuadList quads_;
  std::vector<ScreenQuad> lastFrame_;
};

/// Renders nothing; the quad list, the GUI pass and the camera maths work as with GL.
class NullRenderer : public Renderer {
 public:
  bool RequestScreenshot(const std::string& path, float atSeconds) override;
  bool hasPixels() const override { return false; }
  void EndFrame(Engine&) override { FinishQuads(); }
};

class GLRenderer;

/// Opens the window (or the offscreen surface) and installs the GL renderer; nullptr with a
/// logged error when GL cannot start (the caller then installs the null renderer).
GLRenderer* InstallGLRenderer(Engine& engine, const RenderOptions& options);
NullRenderer* InstallNullRenderer(Engine& engine);

/// Makes "MeshRenderer.enabled" and "MeshRenderer.material.color.r/g/b/a" animatable (both
/// renderers' installers do it).
void RegisterRenderAnimationProperties();

}  // namespace tv
