// The demo scene drawn offscreen: the picture must show lit surfaces, shadows where the sun is
// blocked, the background where nothing stands, and the GUI pass on top.
#include <gtest/gtest.h>

#include <utility>

#include <cstdlib>
#include <filesystem>
#include <functional>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/demo_scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gui.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace tv {
namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // row 0 at the top, as PNG stores it
  // Pixel at screen coordinates (origin bottom-left, like the engine's).
  Vec3 At(Vec2 screen) const {
    const int x = std::clamp(static_cast<int>(screen.x), 0, w - 1);
    const int y = std::clamp(h - 1 - static_cast<int>(screen.y), 0, h - 1);
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return Vec3(p[0], p[1], p[2]);
  }
  /// Sum of the three channels: brightness that also counts saturated colours (red felt).
  float Bright(Vec2 s) const {
    const Vec3 c = At(s);
    return c.r + c.g + c.b;
  }
};

// Run with desktop GL 3.3 core (false) and with GL ES 3.0 (true): one shader dialect serves both.
class GLRenderTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    RenderOptions o;
    o.headless = true;
    o.width = 800;
    o.height = 480;
    o.preferGles = GetParam();
    renderer = InstallGLRenderer(engine, o);
    ASSERT_NE(renderer, nullptr) << "no offscreen GL context";
    ASSERT_EQ(renderer->gles(), GetParam()) << renderer->glVersion();
    scene = BuildRenderDemoScene(engine);
    engine.Awaken();
  }
  Picture Shoot(const std::string& name) {
    // One file per dialect: the two run at the same time.
    const std::string path = std::string(TARVONA_BINARY_DIR) + "/" + (GetParam() ? "gles_" : "gl_") + name;
    std::filesystem::remove(path);
    EXPECT_TRUE(renderer->RequestScreenshot(path, 0.03f));
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(renderer->screenshotWritten());
    Picture pic;
    int n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 4);
    if (!data) {
      ADD_FAILURE() << "screenshot not readable: " << path;
      return pic;
    }
    pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
    stbi_image_free(data);
    return pic;
  }
  Vec2 ScreenOf(Vec3 world) const { return Vec2(Camera::main()->WorldToScreenPoint(world)); }
  /// The ball's shadow on the felt is an ellipse around the point where the sun's ray through the
  /// ball's centre meets the mat, stretched along the light's way across the ground: a point inside
  /// it on the side away from the ball, and one on the lit felt just past its far end.
  struct ShadowSpots {
    Vec2 inShadow, onLitFelt;
  };
  ShadowSpots BallShadowSpots() const {
    const Vec3 sun = scene.light->GetComponent<Light>()->direction();
    const Vec3 ball = scene.sphere->transform().position();
    const float r = scene.sphereRadius;
    const float matTop = 0.02f;
    const Vec3 centre = ball + sun * ((matTop - ball.y) / sun.y);
    const Vec3 along = glm::normalize(Vec3(sun.x, 0, sun.z));
    const float halfLength = r / -sun.y;
    return {ScreenOf(centre + along * (0.4f * halfLength)), ScreenOf(centre + along * (halfLength + 0.5f * r))};
  }

  Engine engine;
  GLRenderer* renderer = nullptr;
  RenderDemoScene scene;
};

TEST_P(GLRenderTest, DemoSceneShowsLightShadowBackgroundAndGui) {
  const Picture pic = Shoot(GetParam() ? "render_demo_gles.png" : "render_demo.png");
  ASSERT_EQ(pic.w, 800);
  ASSERT_EQ(pic.h, 480);

  const Vec3 sun = scene.light->GetComponent<Light>()->direction();
  const Vec3 ball = scene.sphere->transform().position();
  const float r = scene.sphereRadius;
  // The ball's side facing the sun against its side turned away (both seen by the camera).
  const Vec3 camPos = scene.camera->transform().position();
  const Vec3 toCam = glm::normalize(camPos - ball);
  const Vec3 litSide = ball + glm::normalize(-sun + toCam) * r * 0.9f;
  const Vec3 darkSide = ball + glm::normalize(sun + toCam * 1.2f) * r * 0.9f;
  EXPECT_GT(pic.Bright(ScreenOf(litSide)), pic.Bright(ScreenOf(darkSide)) + 120);

  const auto [inShadow, onLitFelt] = BallShadowSpots();
  const Vec2 ballOnScreen = ScreenOf(ball);
  const float ballPixels = glm::length(ScreenOf(ball + Vec3(r, 0, 0)) - ballOnScreen);
  ASSERT_GT(glm::length(inShadow - ballOnScreen), ballPixels * 1.1f) << "the ball hides its own shadow";
  const float shadowB = pic.Bright(inShadow), litB = pic.Bright(onLitFelt);
  EXPECT_LT(shadowB, litB * 0.65f) << "shadow " << shadowB << " lit " << litB;

  // The lit side of the ball is brighter than its shadow on the ground.
  EXPECT_GT(pic.Bright(ScreenOf(litSide)), shadowB + 150);

  // Nothing at the top of the picture beyond the table: the camera's clear colour.
  const Color bg = Camera::main()->backgroundColor;
  const Vec3 top = pic.At(Vec2(400, 475));
  EXPECT_NEAR(top.r, bg.r * 255, 2);
  EXPECT_NEAR(top.g, bg.g * 255, 2);
  EXPECT_NEAR(top.b, bg.b * 255, 2);

  // The GUI badge (top-left origin rectangle) drawn over the 3D picture, blended at its alpha.
  const Rect b = scene.badgeRect;
  const Vec3 badge = pic.At(Vec2(b.x + b.width / 2, 480 - (b.y + b.height / 2)));
  EXPECT_NEAR(badge.r, scene.badgeColor.r * 255, 25);
  EXPECT_NEAR(badge.g, scene.badgeColor.g * 255, 25);
  EXPECT_NEAR(badge.b, scene.badgeColor.b * 255, 40);
}

TEST_P(GLRenderTest, ShadowsFollowTheCastersFlag) {
  // With the ball no longer casting, the felt where its shadow was is as bright as past it.
  scene.sphere->GetComponent<MeshRenderer>()->castShadows = false;
  const Picture pic = Shoot("render_demo_noshadow.png");
  const ShadowSpots spots = BallShadowSpots();
  const float where = pic.Bright(spots.inShadow);
  const float past = pic.Bright(spots.onLitFelt);
  EXPECT_GT(where, past * 0.85f);
}

TEST_P(GLRenderTest, HardShadowsDarkenTheFeltAsSoftOnesDo) {
  // One lookup instead of four (a shader of its own): the ball's shadow is still on the felt.
  scene.light->GetComponent<Light>()->shadows = LightShadows::Hard;
  const Picture pic = Shoot("render_demo_hard.png");
  const ShadowSpots spots = BallShadowSpots();
  const float shadow = pic.Bright(spots.inShadow);
  const float lit = pic.Bright(spots.onLitFelt);
  EXPECT_LT(shadow, lit * 0.65f) << "shadow " << shadow << " lit " << lit;
}

/// A textured panel in the GUI pass whose place the test moves.
class TestPanel : public Component {
  TV_COMPONENT(TestPanel)
 public:
  Rect rect{300, 200, 120, 60};
  TexturePtr texture;
  void OnGUI() override { GUI::DrawTexture(rect, texture); }
};

// Frame after frame only what changed is drawn again (the scene, the shadow map and the frame with
// its screen quads are kept); the picture must be the one a whole redraw gives, and a frame where
// nothing changed draws nothing.
TEST_P(GLRenderTest, DrawingOnlyWhatChangedGivesTheWholeFramePicture) {
  auto* panel = engine.CreateObject("Panel")->AddComponent<TestPanel>();
  panel->texture = Texture2D::Solid(Color(0.2f, 0.6f, 0.3f, 0.8f), "panel");
  auto frame = [&] {
    engine.RunFrame(1.0f / 60);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadFrame(px, w, h));
    return px;
  };
  auto wholeFrame = [&] {
    renderer->RedrawWhole();
    return frame();
  };
  auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return static_cast<long>(std::max(a.size(), b.size()));
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::abs(a[i] - b[i]) > 2;
    return n;
  };
  const long pixels = 800L * 480L;
  auto showSurfaces = [&](bool on) {
    for (MeshRenderer* r : engine.FindComponents<MeshRenderer>()) r->SetEnabled(on);
  };
  // The very first frame is shown before FXAA is first used; the next one filters it all.
  const std::vector<uint8_t> first = frame();
  const std::vector<uint8_t> second = frame();
  if (renderer->antiAliasing() == AntiAliasing::Fxaa) {
    EXPECT_EQ(renderer->pixelsRedrawn(), 0) << "the scene is kept";
    EXPECT_EQ(renderer->pixelsComposed(), pixels) << "the whole frame is filtered";
    EXPECT_GT(differing(first, second), 0) << "the edges are smoothed in the second frame";
  }
  const std::vector<uint8_t> still = frame();
  EXPECT_EQ(differing(still, second), 0);
  EXPECT_EQ(renderer->pixelsRedrawn(), 0) << "nothing moved";
  EXPECT_EQ(renderer->shadowTexelsDrawn(), 0);
  EXPECT_EQ(renderer->pixelsComposed(), 0);
  EXPECT_EQ(differing(still, wholeFrame()), 0);

  struct Change {
    const char* what;
    bool part;  // only some of the picture is drawn again (the bowl reaches the light's bounds)
    std::function<void()> make;
    bool quadOnly = false;  // the scene stays as it was; only some of the frame is composed again
  } changes[] = {
      {"a caster moves", true,
       [&] { scene.sphere->transform().SetPosition(scene.sphere->transform().position() + Vec3(0.35f, 0, 0.15f)); }},
      {"a colour changes", true,
       [&] { scene.sphere->GetComponent<MeshRenderer>()->material()->color = Color(0.2f, 0.5f, 0.9f, 1); }},
      {"a caster goes", false, [&] { scene.bowl->SetActive(false); }},
      {"a caster comes back", false, [&] { scene.bowl->SetActive(true); }},
      // Screen quads alone: the scene stays as it is, the frame changes where the quad was and is.
      {"a screen quad moves", false, [&] { panel->rect.x += 170; }, true},
      // Where it was and where it is cross: two areas that overlap, the translucent quad still
      // blended once over the scene there.
      {"a screen quad turns from wide to tall", false,
       [&] {
         panel->rect = Rect{100, 200, 600, 30};
         engine.RunFrame(1.0f / 60);
         panel->rect = Rect{380, 20, 30, 440};
       },
       true},
      {"a screen quad's texture changes", false,
       [&] {
         panel->texture->SetPixel(0, 0, Color(0.9f, 0.1f, 0.1f, 1));
         panel->texture->Apply();
       },
       true},
      {"a screen quad goes", false, [&] { scene.badge->SetActive(false); }, true},
      {"a screen quad comes back", false, [&] { scene.badge->SetActive(true); }, true},
      // A frame of the cameras' clears alone (a start-up scene's) is copied, not filtered; what
      // is drawn over it later must still match.
      {"every surface goes", false, [&] { showSurfaces(false); }},
      {"the surfaces come back", false, [&] { showSurfaces(true); }},
      {"a caster moves over the kept clear frame", true,
       [&] { scene.sphere->transform().SetPosition(scene.sphere->transform().position() - Vec3(0.35f, 0, 0.15f)); }},
  };
  for (const Change& c : changes) {
    c.make();
    const std::vector<uint8_t> part = frame();
    if (c.part && renderer->antiAliasing() != AntiAliasing::Msaa) {
      EXPECT_GT(renderer->pixelsRedrawn(), 0) << c.what;
      EXPECT_LT(renderer->pixelsRedrawn(), pixels) << c.what << ": only around the change";
    }
    if (c.quadOnly && renderer->antiAliasing() != AntiAliasing::Msaa) {
      EXPECT_EQ(renderer->pixelsRedrawn(), 0) << c.what;
      EXPECT_GT(renderer->pixelsComposed(), 0) << c.what;
      EXPECT_LT(renderer->pixelsComposed(), pixels / 4) << c.what << ": only around the quad";
    }
    EXPECT_EQ(differing(part, wholeFrame()), 0) << c.what;
  }
  // Without a surface the picture really is the clears (and the screen quads over them).
  showSurfaces(false);
  const std::vector<uint8_t> clearsOnly = frame();
  showSurfaces(true);
  EXPECT_GT(differing(clearsOnly, frame()), pixels / 10);
}

TEST_P(GLRenderTest, WindowlessScreenFollowsTheEngineScreenSize) {
  engine.screen().width = 320;
  engine.screen().height = 200;
  engine.RunFrame(1.0f / 60);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadFrame(px, w, h));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(px.size(), static_cast<size_t>(320 * 200 * 4));
}

TEST_P(GLRenderTest, UnwritableScreenshotPathFailsWithoutCrashing) {
  ASSERT_TRUE(renderer->RequestScreenshot("/nonexistent-dir/x/shot.png", 0));
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(renderer->screenshotWritten());
}


// A hand-made scene for the paths 3D text takes: an alpha-blended, unlit, textured mesh over an
// opaque one, transparent surfaces blended from back to front whatever their creation order,
// and faces wound away from the camera culled.
class GLBlendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    RenderOptions o;
    o.headless = true;
    o.width = 320;
    o.height = 200;
    o.msaaSamples = 1;
    renderer = InstallGLRenderer(engine, o);
    ASSERT_NE(renderer, nullptr);
    GameObject* c = engine.CreateObject("Main Camera");
    c->SetTag("MainCamera");
    cam = c->AddComponent<Camera>();
    cam->backgroundColor = Color(0, 0, 0, 1);
  }
  // A square of side 2 at (x, y, z), facing the camera (which looks along +Z) unless `away`.
  GameObject* Quad(Vec3 at, MaterialPtr m, bool away = false) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles(away ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
    GameObject* o = engine.CreateObject("quad");
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>(std::move(m));
    return o;
  }
  Vec3 Pixel(Vec3 world) {
    engine.Awaken();
    engine.RunFrame(1.0f / 60);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadFrame(px, w, h));
    const Vec3 s = cam->WorldToScreenPoint(world);
    const uint8_t* p = &px[(static_cast<size_t>(s.y) * w + static_cast<size_t>(s.x)) * 4];
    return Vec3(p[0], p[1], p[2]);
  }
  Engine engine;
  GLRenderer* renderer = nullptr;
  Camera* cam = nullptr;
};

MaterialPtr Flat(Color c, ShaderKind k = ShaderKind::Unlit) { return std::make_shared<Material>(k, c); }

TEST_F(GLBlendTest, TexturedTransparentTextMeshBlendsOverWhatIsBehind) {
  Quad(Vec3(0, 0, 10), Flat(Color(0, 0, 1, 1)))->transform().SetLocalScale(Vec3(10));  // blue wall behind
  // Glyph atlas stand-in: left texel empty, right texel half covered.
  auto atlas = std::make_shared<Texture2D>(2, 1);
  atlas->SetPixel(0, 0, Color(1, 1, 1, 0));
  atlas->SetPixel(1, 0, Color(1, 1, 1, 128 / 255.0f));
  atlas->filterMode = FilterMode::Point;
  atlas->Apply();
  auto text = Flat(Color(1, 0, 0, 1), ShaderKind::UnlitTransparent);
  text->mainTexture = atlas;
  Quad(Vec3(0, 0, 5), text);
  const Vec3 empty = Pixel(Vec3(-0.5f, 0, 5));
  const Vec3 covered = Pixel(Vec3(0.5f, 0, 5));
  EXPECT_NEAR(empty.r, 0, 2);
  EXPECT_NEAR(empty.b, 255, 2);
  EXPECT_NEAR(covered.r, 128, 3);
  EXPECT_NEAR(covered.b, 127, 3);
}

// A one-byte-a-texel (alpha only) picture draws as white with that alpha, exactly as the same
// coverage in RGBA does, with and without mipmap levels (which GL makes for it).
TEST_F(GLBlendTest, AnAlphaOnlyPictureDrawsAsItsWhiteRgbaTwin) {
  Quad(Vec3(0, 0, 10), Flat(Color(0, 0, 1, 1)))->transform().SetLocalScale(Vec3(10));  // blue wall behind
  const struct {
    PixelFormat format;
    FilterMode filter;
    float y;
  } rows[] = {{PixelFormat::Rgba8, FilterMode::Point, -2.2f},
              {PixelFormat::Alpha8, FilterMode::Point, 0},
              {PixelFormat::Alpha8, FilterMode::Trilinear, 2.2f}};
  for (const auto& r : rows) {
    // Left texel empty, right texel half covered; a trilinear one is 64 x 32 of the same halves.
    // The alpha-only ones are given a colour: it is dropped.
    const int w = r.filter == FilterMode::Point ? 2 : 64, h = r.filter == FilterMode::Point ? 1 : 32;
    auto atlas = std::make_shared<Texture2D>(w, h, "coverage", r.format);
    const Color ink = r.format == PixelFormat::Rgba8 ? Color(1, 1, 1, 1) : Color(0.2f, 0.3f, 0.4f, 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) atlas->SetPixel(x, y, Color(ink.r, ink.g, ink.b, x < w / 2 ? 0 : 128 / 255.0f));
    atlas->filterMode = r.filter;
    atlas->Apply();
    auto text = Flat(Color(1, 0, 0, 1), ShaderKind::UnlitTransparent);
    text->mainTexture = atlas;
    Quad(Vec3(0, r.y, 5), text);
  }
  for (const auto& r : rows) {
    SCOPED_TRACE(r.y);
    const Vec3 empty = Pixel(Vec3(-0.5f, r.y, 5));
    const Vec3 covered = Pixel(Vec3(0.5f, r.y, 5));
    EXPECT_NEAR(empty.r, 0, 2);
    EXPECT_NEAR(empty.b, 255, 2);
    EXPECT_NEAR(covered.r, 128, 3) << "white under the red tint, half covered";
    EXPECT_NEAR(covered.g, 0, 2);
    EXPECT_NEAR(covered.b, 127, 3);
  }
}

// An alpha-only picture holds one byte a pixel and reads back as white with that alpha.
TEST(TextureFormat, AlphaOnlyKeepsOneByteAPixelAndReadsAsWhite) {
  Texture2D rgba(4, 3), alpha(4, 3, "a", PixelFormat::Alpha8);
  EXPECT_EQ(rgba.bytesPerPixel(), 4);
  EXPECT_EQ(alpha.bytesPerPixel(), 1);
  EXPECT_EQ(std::as_const(rgba).pixels().size(), 48u);
  EXPECT_EQ(std::as_const(alpha).pixels().size(), 12u);
  alpha.SetPixel(3, 2, Color(0.1f, 0.2f, 0.3f, 0.6f));
  alpha.SetPixel(9, 9, Color(0, 0, 0, 0));  // outside: ignored
  EXPECT_EQ(std::as_const(alpha).pixels()[11], 153);
  const Color c = alpha.GetPixel(3, 2);
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.g, 1.0f);
  EXPECT_EQ(c.b, 1.0f);
  EXPECT_NEAR(c.a, 0.6f, 0.5f / 255);
  EXPECT_EQ(alpha.GetPixel(0, 0).a, 1.0f) << "made opaque white, as an RGBA picture is";
  alpha.PrepareMipLevels();
  EXPECT_TRUE(alpha.TakeMipLevels().empty()) << "GL makes an alpha picture's levels";
}

TEST_F(GLBlendTest, TransparentSurfacesBlendFarthestFirst) {
  Quad(Vec3(0, 0, 10), Flat(Color(0, 0, 1, 1)));
  Quad(Vec3(0, 0, 3), Flat(Color(0, 1, 0, 0.5f), ShaderKind::UnlitTransparent));  // nearer, made first
  Quad(Vec3(0, 0, 4), Flat(Color(1, 0, 0, 0.5f), ShaderKind::UnlitTransparent));
  const Vec3 c = Pixel(Vec3(0, 0, 3));
  // red over blue, then green over that
  EXPECT_NEAR(c.r, 64, 3);
  EXPECT_NEAR(c.g, 128, 3);
  EXPECT_NEAR(c.b, 64, 3);
}

TEST_F(GLBlendTest, SortingLayerAndOrderOverruleDistance) {
  SortingLayer::SetLayers({"Back", "Default", "Front"});
  Quad(Vec3(0, 0, 10), Flat(Color(0, 0, 1, 1)))->transform().SetLocalScale(Vec3(10));
  // Nearer green on the back layer, farther red on the front layer: red is blended last.
  Quad(Vec3(-1, 0, 3), Flat(Color(0, 1, 0, 0.5f), ShaderKind::UnlitTransparent))
      ->GetComponent<MeshRenderer>()->sortingLayerName = "Back";
  Quad(Vec3(-1, 0, 4), Flat(Color(1, 0, 0, 0.5f), ShaderKind::UnlitTransparent))
      ->GetComponent<MeshRenderer>()->sortingLayerName = "Front";
  // Same layer: a higher order wins over distance as well.
  Quad(Vec3(1, 0, 3), Flat(Color(0, 1, 0, 0.5f), ShaderKind::UnlitTransparent))
      ->GetComponent<MeshRenderer>()->sortingOrder = -1;
  Quad(Vec3(1, 0, 4), Flat(Color(1, 0, 0, 0.5f), ShaderKind::UnlitTransparent));
  for (float x : {-0.6f, 0.6f}) {
    const Vec3 c = Pixel(Vec3(x, 0, 3));
    EXPECT_NEAR(c.r, 128, 3) << x;  // green over blue, then red over that
    EXPECT_NEAR(c.g, 64, 3) << x;
    EXPECT_NEAR(c.b, 64, 3) << x;
  }
  SortingLayer::SetLayers({});
  EXPECT_EQ(SortingLayer::layers(), (std::vector<std::string>{"Default"}));
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Front"), 0);
}

TEST_F(GLBlendTest, WritingDrawnOverEverythingShowsThroughWhatLiesNearer) {
  Quad(Vec3(0, 0, 10), Flat(Color(0, 0, 1, 1)))->transform().SetLocalScale(Vec3(10));
  // A white box set down over two red labels, the right one drawn over everything.
  Quad(Vec3(0, 0, 4), Flat(Color(1, 1, 1, 1)))->transform().SetLocalScale(Vec3(4, 2, 1));
  Quad(Vec3(-1.5f, 0, 6), Flat(Color(1, 0, 0, 1), ShaderKind::UnlitTransparent))->transform().SetLocalScale(Vec3(0.5f));
  Quad(Vec3(1.5f, 0, 6), Flat(Color(1, 0, 0, 1), ShaderKind::UnlitTransparent))
      ->GetComponent<MeshRenderer>()->drawnOverEverything = true;
  const Vec3 hidden = Pixel(Vec3(-1.5f, 0, 4));
  const Vec3 shown = Pixel(Vec3(1.5f, 0, 4));
  EXPECT_NEAR(hidden.g, 255, 2);  // the box in front
  EXPECT_NEAR(shown.r, 255, 2);
  EXPECT_NEAR(shown.g, 0, 2);
  // Opaque surfaces after it still test depth: the box hides the blue wall.
  EXPECT_NEAR(Pixel(Vec3(0, 0, 4)).b, 255, 2);
}

TEST_F(GLBlendTest, FacesWoundAwayAreCulledUnlessDoubleSided) {
  Quad(Vec3(-1.5f, 0, 6), Flat(Color(1, 1, 1, 1)), true);
  auto both = Flat(Color(1, 1, 1, 1));
  both->doubleSided = true;
  Quad(Vec3(1.5f, 0, 6), both, true);
  EXPECT_NEAR(Pixel(Vec3(-1.5f, 0, 6)).g, 0, 2);
  EXPECT_NEAR(Pixel(Vec3(1.5f, 0, 6)).g, 255, 2);
}

TEST_F(GLBlendTest, APaintedTextureLetsItsCopyGoOnceUploadedAndStillShowsAndReads) {
  // Left half red, right half green, painted by code; a plainly made one keeps its pixels.
  auto paint = Texture2D::Painted(2, 1, "halves", [](Texture2D& t) {
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(1, 0, Color(0, 1, 0, 1));
  });
  paint->filterMode = FilterMode::Point;
  auto plain = std::make_shared<Texture2D>(1, 1);
  plain->SetPixel(0, 0, Color(0, 0, 1, 1));
  plain->Apply();
  for (auto [tex, x] : {std::pair{paint, -1.2f}, std::pair{plain, 1.2f}}) {
    auto m = Flat(Color(1, 1, 1, 1));
    m->mainTexture = tex;
    Quad(Vec3(x, 0, 6), m);
  }
  const Vec3 left = Pixel(Vec3(-1.7f, 0, 6)), right = Pixel(Vec3(-0.7f, 0, 6));
  EXPECT_NEAR(left.r, 255, 2);
  EXPECT_NEAR(right.g, 255, 2);
  EXPECT_NEAR(Pixel(Vec3(1.2f, 0, 6)).b, 255, 2);
  EXPECT_FALSE(paint->painted()) << "its CPU copy went after the upload";
  EXPECT_TRUE(plain->painted());
  EXPECT_EQ(paint->GetPixel(1, 0), Color(0, 1, 0, 1)) << "painted again when read";
  EXPECT_EQ(plain->GetPixel(0, 0), Color(0, 0, 1, 1));
  renderer->RedrawWhole();
  EXPECT_NEAR(Pixel(Vec3(-0.7f, 0, 6)).g, 255, 2) << "not uploaded again, still shown";
}

TEST(GLRendererStart, NoGLContextGivesNullAndALoggedError) {
  // SDL's dummy video driver can make no GL context: the app must learn it and fall back.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Engine engine;
  RenderOptions o;
  o.headless = true;
  EXPECT_EQ(InstallGLRenderer(engine, o), nullptr);
  Log::SetSink(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(engine.Get<Renderer>(), nullptr);
  EXPECT_EQ(engine.Get<ScreenDraw>(), nullptr);
  // The null renderer then takes its place.
  ASSERT_NE(InstallNullRenderer(engine), nullptr);
  EXPECT_NE(engine.Get<ScreenDraw>(), nullptr);
  EXPECT_FALSE(engine.Get<Renderer>()->RequestScreenshot("x.png", 0));
}

TEST(GLRendererStart, OffscreenRunCanDrawOnlyTheScreenshotFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Engine engine;
  RenderOptions o;
  o.headless = true;
  o.drawUnseenFrames = false;
  GLRenderer* r = InstallGLRenderer(engine, o);
  ASSERT_NE(r, nullptr);
  BuildRenderDemoScene(engine);
  engine.Awaken();
  const std::string path = std::string(TARVONA_BINARY_DIR) + "/render_demo_late.png";
  std::filesystem::remove(path);
  r->RequestScreenshot(path, 0.2f);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  for (int i = 0; i < 6; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(r->ReadFrame(px, w, h)) << "nothing drawn before the screenshot is due";
  for (int i = 0; i < 12; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(r->screenshotWritten());
  ASSERT_TRUE(r->ReadFrame(px, w, h));
  // The picture is the scene: the clear colour at the top, the lit table in the lower middle.
  const Color bg = Camera::main()->backgroundColor;
  const uint8_t* top = &px[(static_cast<size_t>(h - 3) * w + w / 2) * 4];
  EXPECT_NEAR(top[0], bg.r * 255, 2);
  const uint8_t* table = &px[(static_cast<size_t>(h / 6) * w + w / 2) * 4];
  EXPECT_GT(table[0], top[0] + 60);
}

INSTANTIATE_TEST_SUITE_P(Dialects, GLRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("GLES3") : std::string("GL33"); });

}  // namespace
}  // namespace tv
