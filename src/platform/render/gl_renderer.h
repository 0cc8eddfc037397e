#pragma once
// The OpenGL renderer (desktop GL 3.3 core or GL ES 3.0, one shader dialect).
//
// One frame:
//   Render    size check → shadow map of the sun (depth only, from the light; only the parts
//             where a caster moved are drawn again) → for each camera: clear, opaque surfaces,
//             then transparent ones from back to front, into the multisampled frame (MSAA) or
//             the scene target (FXAA) or the frame itself (no anti-aliasing)
//   BeginGui / EndGui   open and close the GUI pass (GUI::DrawTexture → screen quads)
//   EndFrame  nothing changed on the screen (no surface, shadow or screen quad): stop, the frame
//             up stays (Screen::presented false). Else, for each area of the frame that changed:
//             the kept scene into it (FXAA, or a copy), then the screen quads (UI, then GUI) over
//             it → resolve the samples → screenshot if one is due → present (windowed)
// Without a kept scene (MSAA, no anti-aliasing) the scene is drawn whole, and only when it
// changed, or at the end of the frame when a screen quad did.
//
// Nothing is allocated per frame once the lists have grown to the scene's size.
//
// Colours are worked in linear light: textures are sRGB and decoded on sampling, the shaders
// encode their output back to sRGB.
//
// The class is written over several files, one a pass (gl_renderer_shadow.cpp, _scene, _redraw,
// _post, _quads) and one for its resources; gl_renderer_internal.h lists them.
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/changed_area.h"
#include "platform/render/renderer.h"

struct SDL_Window;

namespace tv {

class Mesh;
struct Bounds;
class Texture2D;
class Camera;
class Light;
class MeshRenderer;
class Material;
struct SurfaceProgram;

class GLRenderer : public Renderer {
 public:
  GLRenderer();
  ~GLRenderer() override;

  /// Makes the window and the context; false (logged) on failure.
  bool Init(Engine& engine, const RenderOptions& options);

  bool RequestScreenshot(const std::string& path, float atSeconds) override;
  bool screenshotWritten() const override { return screenshotWritten_; }
  bool hasPixels() const override { return true; }

  /// The last finished frame as RGBA bytes, row 0 at the bottom; false before the first frame.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  /// "OpenGL 4.5 (Core Profile) Mesa..." / "OpenGL ES 3.2 Mesa..." and the renderer's name.
  const std::string& glVersion() const { return glVersion_; }
  const std::string& glRendererName() const { return glRenderer_; }
  bool gles() const { return gles_; }
  /// Waits until the GPU has finished every frame drawn so far.
  void Finish();
  /// How edges are smoothed (chosen at start from the options and what GL reports).
  AntiAliasing antiAliasing() const { return aa_; }
  /// "4x MSAA", "FXAA" or "none".
  std::string antiAliasingName() const;
  /// True for a software rasteriser (llvmpipe, softpipe, SwiftShader...).
  static bool IsSoftwareRenderer(const std::string& rendererName);
  /// Shadow-map texels cleared and drawn again in the last frame (0 when no caster moved).
  long shadowTexelsDrawn() const { return shadowTexelsDrawn_; }
  /// The 3D scene's size in pixels (the frame's unless it is drawn smaller: RenderOptions::renderScale).
  int sceneWidth() const { return sceneW_; }
  int sceneHeight() const { return sceneH_; }
  /// Scene pixels drawn again in the last frame (all of them with multisampling).
  long pixelsRedrawn() const { return TotalArea(redraw_); }
  /// Pixels of the last frame copied from the scene afresh, with the screen quads drawn over them.
  long pixelsComposed() const { return TotalArea(frameAreas_); }
  /// Forgets the kept scene and shadow map: the next frame draws both whole.
  void RedrawWhole();
  /// Draw calls of the last frame (3D surfaces and quad batches).
  int drawCalls() const { return drawCalls_; }

  /// What one picture or target holds in GL (its texels at the driver's sizes, every level).
  struct GpuMemory {
    std::string name;
    int width = 0, height = 0;
    bool mipmapped = false;
    size_t bytes = 0;
  };
  /// The pictures GL holds now, and the render targets (the frame, the kept scene, depth, the
  /// shadow map), for the memory bench.
  std::vector<GpuMemory> heldTextures() const;
  std::vector<GpuMemory> heldTargets() const;

  /// Milliseconds each pass of the last frame took, the GPU's work included (each pass waits for
  /// the rasteriser to finish, so only benchmarks switch this on).
  struct PassTimes {
    double cpu = 0;     ///< gathering the surfaces, finding what changed
    double shadow = 0;  ///< the shadow map
    double scene = 0;   ///< the 3D surfaces
    double post = 0;    ///< the scene into the frame (anti-aliasing filter or copy)
    double quads = 0;   ///< the screen quads (UI and GUI) over it
  };
  void SetPassTiming(bool on) { timePasses_ = on; }
  const PassTimes& passTimes() const { return passTimes_; }

  void Render(Engine& e) override;
  void EndFrame(Engine& e) override;

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Programs;
  struct DrawItem;
  struct Blended;
  struct ShadowCaster;

  bool CreateContext(const RenderOptions& options);
  void SetFullScreen(bool on);
  bool CreatePrograms();
  bool UseDepthProgram();
  bool UseQuadProgram();
  bool UseFxaaProgram();
  void LinkUsual();
  bool EnsureShadowMap();
  /// The surface shader's variant (linked on first use), nullptr when it cannot be built.
  SurfaceProgram* Surface(int variant);
  /// Binds the variant and gives it this camera's values if it lacks them.
  void UseSurface(SurfaceProgram& v);
  void EnsureTargets(int width, int height);
  void DestroyTargets();
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  uint32_t Upload(const std::shared_ptr<Texture2D>& tex);
  /// Levels 1 and smaller of the bound texture, made from its pixels on the CPU.
  void UploadMipLevels(const Texture2D& t);
  void ForgetDeadResources();
  void CollectDrawItems(Engine& e, std::vector<DrawItem>& items);
  /// The sun's shadow map, drawn again where a caster changed; false when nothing takes shadows.
  bool RenderShadowMap(const Light* light, const std::vector<DrawItem>& items, const Camera* cam);
  /// The box the shadow map covers (the receivers, cut to what `cam` sees); false when nothing
  /// receives or casts a shadow.
  bool ShadowFocus(const std::vector<DrawItem>& items, const Camera* cam, Bounds& focus) const;
  /// The light's projection over `focus` (lightViewProj_), in whole steps so small moves keep it.
  void FitShadowProjection(const Light& light, const std::vector<DrawItem>& items, const Bounds& focus);
  /// This frame's casters into casters_, sorted by renderer.
  void GatherShadowCasters(const std::vector<DrawItem>& items);
  /// The texels to draw again into shadowChanged_; true when that is the whole map.
  bool FindShadowChanges();
  void MarkCasterChanged(ShadowCaster& c, bool now);
  /// The casters (drawnCasters_) into the shadow map over shadowChanged_.
  void DrawShadowCasters(bool full);
  /// The scene over redraw_: each camera's clear, then its surfaces.
  void DrawScene(Engine& e, const Light* light);
  /// The camera's clear (colour and depth, or depth, or none) within the scissor.
  static void ClearCamera(const Camera& cam);
  /// The camera's surfaces, those that touch one of the `clip` areas.
  void RenderCamera(Engine& e, Camera& cam, const Light* light, std::vector<DrawItem>& items,
                    const std::vector<PixelRect>& clip);
  /// The camera's and light's values every surface variant takes (camera_).
  void SetCameraUniforms(const Camera& cam, const Light* light);
  /// Opaque surfaces touching `clip`, nearest first; the transparent ones into blended_.
  void DrawOpaque(const std::vector<DrawItem>& items, const std::vector<PixelRect>& clip);
  /// blended_, in the order transparent surfaces are drawn.
  void DrawBlended();
  void DrawItemLit(const DrawItem& item, const Material& mat, int subMesh);
  /// The scene's pixels to draw again this frame, into redraw_ (the whole frame when the view,
  /// the light or the size changed, nothing when nothing did).
  void FindRedrawAreas(const Light* light);
  /// Where the shadow-map texels drawn again this frame fall on the screen.
  void AddShadowChangeOnScreen(std::vector<PixelRect>& areas) const;
  void AddShadowChangeOnScreen(const PixelRect& texels, std::vector<PixelRect>& areas) const;
  /// For a receiver of few faces: calls add(corners) for each face (turned to a camera, when
  /// `cullBackFaces`) cut by the light's column lo..hi, where any of it lies in the column;
  /// false for many faces.
  template <typename AddFace>
  bool FacesInColumn(const DrawItem& it, Vec2 lo, Vec2 hi, bool cullBackFaces, AddFace&& add) const;
  /// The shadow-map texels a box covers, a little grown.
  PixelRect TexelRect(const Bounds& b) const;
  PixelRect TexelRect(const Mesh& mesh, const Mat4& model) const;
  /// The kept scene into `target` (bound, `width` x `height`) over `area` (the scissor's):
  /// through FXAA when this frame filters, else copied as it is (scaled up to the target's size).
  void CopySceneInto(const PixelRect& area, uint32_t target, int width, int height);
  /// The areas of the kept frame to compose again (frameAreas_): where the scene or a screen quad
  /// changed; and whether the scene goes in filtered.
  void ComposeFrame();
  /// Adds where this frame's screen quads differ from those the kept frame was drawn with.
  void AddQuadChanges(std::vector<PixelRect>& areas) const;
  /// A rectangle of scene pixels as the frame pixels it reaches.
  PixelRect SceneToFrame(const PixelRect& r) const;
  /// Keeps this frame's screen quads as the ones the frame shown was drawn with.
  void KeepQuads();
  bool keepsScene() const { return sceneFbo_ != 0; }
  /// The screen quads over the frame; with the frame kept, over the scene copied into each of
  /// frameAreas_ afresh.
  void DrawScreenQuads(Engine& e);
  /// This frame's quads into the quad vertex buffer, bound for drawing.
  void FillQuadBuffer(const std::vector<ScreenQuad>& quads);
  /// The quads from `from` on, a draw call for each run of one texture (those missing `area`
  /// skipped, if given).
  void DrawQuadRuns(const std::vector<ScreenQuad>& quads, const PixelRect* area, size_t from = 0);
  /// The multisampled frame into the frame, when there is one.
  void ResolveSamples();
  /// The last of this frame's screen quads that hides the whole frame (opaque, edge to edge: a
  /// fade at full strength), or -1. Under it nothing needs composing: a scene's first frame,
  /// hidden by the fade it opens with, draws its scene then and composes it in the next frame.
  int CoveringQuad() const;
  uint32_t SceneTarget() const;
  void Present(Engine& e);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool headless_ = false;
  bool windowFullScreen_ = false;  ///< what the window was last told (it follows Screen::fullScreen)
  struct {
    int x = 0, y = 0, w = 800, h = 480;
  } windowed_;  ///< the window's place and size before it went full screen
  bool drawUnseen_ = true;
  bool drawnThisFrame_ = false;
  bool gles_ = false;
  bool ownsVideo_ = false;
  AntiAliasing aa_ = AntiAliasing::Off;
  int samples_ = 1;
  int shadowSize_ = 2048;
  int swapInterval_ = -1;
  std::string glVersion_, glRenderer_;

  // Render targets: the multisampled frame or the kept scene (before FXAA), the finished frame
  // (read by screenshots), the shadow map.
  int targetW_ = 0, targetH_ = 0;
  /// The 3D scene's own size: the frame's, or smaller to keep the frame's cost (renderScale).
  int sceneW_ = 0, sceneH_ = 0;
  uint32_t sceneDepth_ = 0;  // the scene's depth when it is smaller than the frame (else the frame's)
  float renderScale_ = 0;    // as asked: 0 picks by the rasteriser
  bool softwareRaster_ = false;
  /// The scene's scale for a frame of width x height (1 with multisampling).
  float SceneScaleFor(int width, int height) const;
  uint32_t msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  uint32_t sceneFbo_ = 0, sceneColor_ = 0;
  // The kept scene filtered (at the scene's size), kept too: where only screen quads changed (a
  // fade over the whole screen, a text) the frame copies it (scaled up) rather than filtering
  // the scene again, and a scene drawn smaller is filtered at its own size, not the frame's.
  // Made when the scene is filtered or scaled on its way in.
  uint32_t filteredFbo_ = 0, filteredColor_ = 0;
  bool filteredValid_ = false;
  std::vector<PixelRect> refilter_;  // this frame's areas of it to make again
  uint32_t frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
  uint32_t shadowFbo_ = 0, shadowTex_ = 0;
  bool frameReady_ = false;

  std::unique_ptr<Programs> programs_;
  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<const Texture2D*, std::unique_ptr<GpuTexture>> textures_;
  std::shared_ptr<Texture2D> white_;
  uint32_t quadVao_ = 0, quadVbo_ = 0, emptyVao_ = 0;
  size_t quadVboBytes_ = 0;
  size_t releasedBytes_ = 0;  // CPU copies of pictures let go since the heap was last trimmed
  // The heap is trimmed once a scene has run this many frames (its first ones made the most).
  static constexpr long kTrimAfterFrames = 120;
  long sceneSeen_ = -1, sceneSeenAt_ = 0, trimmedForScene_ = -1;

  // Per-frame lists, kept to reuse their memory.
  std::vector<DrawItem> items_;
  std::vector<const DrawItem*> order_;
  std::vector<Blended> blended_;
  std::vector<float> quadVertices_;

  // The shadow map as last drawn: its projection and every caster in it (by renderer).
  std::vector<ShadowCaster> casters_, drawnCasters_;
  Mat4 shadowDrawnWith_{0};
  bool shadowValid_ = false;
  long shadowTexelsDrawn_ = 0;
  std::vector<PixelRect> shadowChanged_;  // texels drawn again in the last frame
  bool shadowChangedAll_ = false;  // ... or all of them

  // The kept scene: every surface's fingerprint and screen rectangle as drawn, and the rest.
  std::vector<TrackedDraw> tracked_, drawnTracked_;
  std::vector<Camera*> ourCameras_;
  std::vector<Mat4> viewProjs_;
  uint64_t frameLook_ = 0;
  bool sceneValid_ = false;
  std::vector<PixelRect> redraw_;  // this frame's

  // The kept frame (the filtered scene with the screen quads over it): the quads it was drawn
  // with, and where this frame differs from it.
  struct KeptQuad {
    Rect rect, uv;
    Color color{1};
    TexturePtr texture;  // held, so a new texture cannot take its address unseen
    uint32_t version = 0;
    int filter = 0;
  };
  std::vector<KeptQuad> keptQuads_;
  bool frameKept_ = false;
  std::vector<PixelRect> frameAreas_;
  mutable std::vector<Vec3> clipped_;  // scratch for a face cut by the light's column
  mutable std::vector<Vec2> facePoints_;  // ... and for those faces on the screen
  mutable std::vector<size_t> faceEnds_;
  /// Rows that cover a flat receiver's share of a shadow change on the screen.
  static constexpr int kShadowRows = 4;

  // The camera being drawn, with its light: what every surface variant takes once a camera.
  struct CameraUniforms {
    Mat4 viewProj{1};
    Vec3 eye{0}, sky{0}, ground{0}, lightDir{0, -1, 0}, lightColor{0};
    float shadowStrength = 0, normalBias = 0, shadowTexel = 0;
    bool softShadows = true;
  };
  CameraUniforms camera_;
  uint64_t cameraStamp_ = 0;
  SurfaceProgram* boundSurface_ = nullptr;  // the variant in use since the camera's start

  // This frame's sun, for the lit passes.
  Mat4 lightViewProj_{1};
  float shadowTexelWorld_ = 0;  // world size of one shadow-map texel
  bool shadowsOn_ = false;
  int drawCalls_ = 0;
  int glErrorsReported_ = 0;
  bool timePasses_ = false;
  PassTimes passTimes_;
  std::chrono::steady_clock::time_point passStart_{};
  /// With pass timing on: waits for the GPU and adds the time since the last mark to `slot`.
  void MarkPass(double PassTimes::*slot);

  std::string screenshotPath_;
  float screenshotAt_ = 0;
  bool screenshotPending_ = false;
  bool screenshotWritten_ = false;
  bool firstFrameShown_ = false;
  bool sceneHasSurfaces_ = false;  // the scene target holds more than the cameras' clears
  bool firstUnfiltered_ = false;   // this frame is the first, shown before FXAA's first use
  bool filterWholeNext_ = false;   // the last frame was shown unfiltered: filter it all now
  bool filterFrame_ = false;       // this frame's scene goes into the frame through FXAA

  // Whether this frame shows anything new: the scene (or its shadows) changed, a screen quad did.
  bool sceneChanged_ = false;
  bool quadsChanged_ = false;
  /// Drawn whole each time (no kept scene): its drawing waits for the end of the frame, where a
  /// changed screen quad calls for it (with this light) or nothing does.
  bool sceneDrawPending_ = false;
  const Light* pendingLight_ = nullptr;
  int coverQuad_ = -1;  // this frame's CoveringQuad(), when the frame is kept
  bool swapWaits_ = false;  // the swap interval is 1: presenting waits for the display
};

}  // namespace tv
