// The game's first seconds as a player meets them, through the program's own set-up: the first
// scene, the consent step, the Orvik logo splash counted in physics steps, then the menu.
#include <gtest/gtest.h>

#include "assets/orvik_logo.h"
#include "flow/change_page_effect.h"
#include "flow/trademark_play.h"
#include "platform/render/resources.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"
#include "flow/modules.h"
#include "support/start_rig.h"

namespace tv::testing {
namespace {

constexpr int kStartSteps = 50;  // the first scene leaves after 1 s of 0.02 s steps
constexpr int kFadeSteps = 22;

TrademarkPlay* Splash(Game& g) { return g.engine().FindComponent<TrademarkPlay>(); }

/// Runs single physics steps until the scene is `name`; the number of steps taken, or -1.
int StepsUntilScene(Game& g, const std::string& name, int limit = 1000) {
  for (int i = 0; i < limit; ++i) {
    if (g.scene() == name) return i;
    g.Steps(1);
  }
  return -1;
}

TEST(StartChain, ADefaultLaunchReachesTheMenuInTheStepsTheChainGives) {
  Game g("not-required");
  ASSERT_EQ(g.scene(), "Start");
  EXPECT_EQ(StepsUntilScene(g, "Trademark"), kStartSteps);
  g.Steps(1);  // the splash's step 0
  ASSERT_NE(Splash(g), nullptr);
  EXPECT_EQ(Splash(g)->listImage.size(), static_cast<size_t>(kOrvikLogoFrames));
  EXPECT_EQ(Splash(g)->linkLevel, "GameMenu");
  const std::weak_ptr<Texture2D> frame = Splash(g)->listImage.front();
  const int totalTime = 100 + 2 * kOrvikLogoFrames;
  EXPECT_EQ(Splash(g)->totalTime, totalTime);
  // The cover starts on the step whose count is totalTime, fades over the 22 steps after it, and
  // the splash loads the menu on the next step.
  const int splashSteps = 1 + StepsUntilScene(g, "GameMenu");
  EXPECT_EQ(splashSteps, totalTime + 1 + kFadeSteps + 1);
  EXPECT_EQ(g.Dump()["orientation"], "LandscapeLeft");
  // Shown once a launch, the logo's frames go with the splash: from the store and from memory.
  g.Steps(1);
  EXPECT_TRUE(Resources::LoadAllTextures(kOrvikLogoPath).empty());
  EXPECT_TRUE(frame.expired());
}

TEST(StartChain, TheLogoSoundsPlayOnItsFirstAndLastFrame) {
  Game g("not-required", "", "Trademark");
  g.Steps(1);
  const auto first = g.sounds();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].atPoint);
  g.Steps(2 * (kOrvikLogoFrames - 1) - 1);
  EXPECT_EQ(g.sounds().size(), 1u) << "nothing between the first and the last frame";
  g.Steps(1);
  ASSERT_EQ(g.sounds().size(), 2u);
  EXPECT_NE(g.sounds()[1].clip, first[0].clip);
  EXPECT_EQ(Splash(g)->index, kOrvikLogoFrames - 1);
}

/// A splash scene of the test's own: `frames` plain textures, a sound at `soundSlot`, the rest as
/// given; it leaves for the light "ListApp" scene.
void AddTestSplash(Game& g, int frames, int timeStart, int soundSlot) {
  g.engine().RegisterScene("TestSplash", [=](Engine& e) {
    auto* play = e.CreateObject("Trademark")->AddComponent<TrademarkPlay>();
    play->pathImage = "";
    for (int i = 0; i < frames; ++i) play->listImage.push_back(Texture2D::Solid(Color(1, 1, 1, 1)));
    play->timeStart = timeStart;
    play->linkLevel = "ListApp";
    if (soundSlot >= 0) play->listAudio = {AudioAndTime(GetOrvikLogo().rise, soundSlot)};
  });
  ASSERT_TRUE(g.engine().LoadSceneNow("TestSplash"));
}

TEST(StartChain, OneFrameAtDefaultsIsDrawnAtOnceAndFadesAtStep102) {
  Game g("not-required", "", "ListApp");
  AddTestSplash(g, 1, 0, 0);
  g.Steps(1);
  TrademarkPlay* s = Splash(g);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->bRun);
  EXPECT_EQ(s->index, 0);
  EXPECT_EQ(s->totalTime, 102);
  EXPECT_EQ(g.sounds().size(), 1u) << "timePlay 0 plays on the first step";
  g.Steps(101);  // steps 1..101
  EXPECT_FALSE(s->activeClick);
  g.Steps(1);  // step 102
  EXPECT_TRUE(s->activeClick);
  EXPECT_EQ(StepsUntilScene(g, "ListApp"), kFadeSteps + 1);
}

TEST(StartChain, AWaitBeforeTheFramesShowsFrameZeroAndTheSoundComesAtTimeStart) {
  Game g("not-required", "", "ListApp");
  AddTestSplash(g, 3, 10, 0);
  g.Steps(5);
  TrademarkPlay* s = Splash(g);
  EXPECT_TRUE(s->bRun);
  EXPECT_EQ(s->index, 0);
  EXPECT_TRUE(g.sounds().empty());
  g.Steps(5);  // steps 5..9
  EXPECT_TRUE(g.sounds().empty());
  g.Steps(1);  // step 10 = timeStart
  EXPECT_EQ(g.sounds().size(), 1u);
  g.Steps(2);  // steps 11, 12
  EXPECT_EQ(s->index, 1);
  EXPECT_EQ(s->totalTime, 10 + 100 + 6);
}

/// Steps from a first tap at splash step 10 until the menu, with `moreTaps` quick taps after it.
int StepsFromTapToMenu(int moreTaps) {
  Game g("not-required", "", "Trademark");
  g.Steps(10);
  g.input().Down(Vec2(400, 240));
  g.Steps(1);
  EXPECT_TRUE(Splash(g)->activeClick);
  EXPECT_NE(g.engine().Find("Trademark")->GetComponent<ChangePageEffect>(), nullptr) << "the cover runs";
  g.input().Up(Vec2(400, 240));
  g.Steps(1);
  for (int i = 0; i < moreTaps; ++i) {
    g.input().Down(Vec2(300 + 10 * i, 200));
    g.Steps(1);
    g.input().Up(Vec2(300 + 10 * i, 200));
    g.Steps(1);
    EXPECT_TRUE(Splash(g)->activeClick);
  }
  return 2 + 2 * moreTaps + StepsUntilScene(g, "GameMenu");
}

TEST(StartChain, TwoQuickTapsStartOneFade) {
  const int once = StepsFromTapToMenu(0);
  EXPECT_LE(once, kFadeSteps + 3);
  EXPECT_EQ(StepsFromTapToMenu(2), once) << "later taps neither restart nor lengthen the cover";
}

TEST(StartChain, ASplashWithoutFramesLoadsTheMenuOnItsFirstFrameWithoutAFade) {
  Game g("not-required", "", "ListApp");
  g.engine().RegisterScene("EmptySplash", [](Engine& e) {
    auto* play = e.CreateObject("Trademark")->AddComponent<TrademarkPlay>();
    play->pathImage = "Textures/NothingHere";
    play->linkLevel = "ListApp";
  });
  ASSERT_TRUE(g.engine().LoadSceneNow("EmptySplash"));
  g.Steps(1);
  EXPECT_EQ(g.scene(), "ListApp");
}

TEST(StartChain, StoredVolumesOfZeroSurviveIntoModules) {
  struct Case {
    bool stored;
    float value, expected;
  };
  for (const Case c : {Case{true, 0, 0}, Case{true, 0.4f, 0.4f}, Case{false, 0, 1}}) {
    Game g("not-required");
    if (c.stored) {
      g.engine().Get<PrefStore>()->SetFloat("audioBackground", c.value);
      g.engine().Get<PrefStore>()->SetFloat("audioAction", c.value);
    }
    Modules::volumeA = Modules::volumeB = 0.77f;
    g.Steps(1);
    EXPECT_FLOAT_EQ(Modules::volumeA, c.expected);
    EXPECT_FLOAT_EQ(Modules::volumeB, c.expected);
    EXPECT_EQ(Modules::nameNextScene, "Trademark");
  }
}

TEST(StartChain, TheLogoFramesStandUnderTheirPathInDisplayOrder) {
  GetOrvikLogo();
  const auto frames = Resources::LoadAllTextures(kOrvikLogoPath);
  ASSERT_GE(frames.size(), 24u);
  EXPECT_EQ(frames.size(), static_cast<size_t>(kOrvikLogoFrames));
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], GetOrvikLogo().frames[i]) << i;
}

// The band of light behind the logo keeps the design's height and reaches across the whole
// screen: ResizeAllUI stretches it with wider screens and narrows it on squarer ones.
TEST(StartChain, TheSplashBandReachesAcrossTheScreenAtEveryLandscapeShape) {
  struct Case {
    int w, h;
    float scaleX;  // of the band, after its first frame
  };
  for (const Case c : {Case{800, 480, 1}, Case{1920, 1080, 1.0625f}, Case{1024, 768, 0.75f}}) {
    Game g("not-required", "", "ListApp");
    g.engine().screen().width = c.w;
    g.engine().screen().height = c.h;
    ASSERT_TRUE(g.engine().LoadSceneNow("Trademark"));
    g.Steps(1);
    GameObject* band = g.engine().Find("SplashBand");
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->transform().localScale().x, c.scaleX, 1e-5) << c.w << "x" << c.h;
    EXPECT_EQ(band->transform().localScale().y, 1);
    Rect r;
    ASSERT_TRUE(g.engine().Get<UISystem>()->ScreenRect(band, r));
    EXPECT_LE(r.x, 0) << c.w << "x" << c.h;
    EXPECT_GE(r.xMax(), static_cast<float>(c.w)) << c.w << "x" << c.h;
    // Centred, and as tall a share of the screen as on the design screen (320 of 480).
    EXPECT_NEAR(r.x + r.width / 2, c.w / 2.0f, 0.5f);
    EXPECT_NEAR(r.height / static_cast<float>(c.h), 320.0f / 480.0f, 1e-3) << c.w << "x" << c.h;
  }
}

// The logo keeps its own shape on every screen: 5 wide for 3 high, centred, as large as the
// screen's shorter side allows (at 800 x 480 exactly the design's 480 x 288).
TEST(StartChain, TheLogoKeepsItsShapeAtEveryScreenShape) {
  struct Case {
    int w, h;
    float width;  // of the logo on the screen, in pixels
  } cases[] = {{800, 480, 480}, {1920, 1080, 1080}, {2340, 1080, 1080}, {1024, 768, 614.4f}, {480, 640, 288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    Game g("not-required", "", "ListApp");
    g.engine().screen().width = c.w;
    g.engine().screen().height = c.h;
    ASSERT_TRUE(g.engine().LoadSceneNow("Trademark"));
    g.Steps(1);
    const Rect r = g.engine().FindComponent<TrademarkPlay>()->location;
    EXPECT_NEAR(r.width, c.width, 0.01f);
    EXPECT_NEAR(r.width / r.height, 480.0f / 288.0f, 1e-4);
    EXPECT_NEAR(r.x + r.width / 2, c.w / 2.0f, 0.01f);
    EXPECT_NEAR(r.y + r.height / 2, c.h / 2.0f, 0.01f);
  }
}

}  // namespace
}  // namespace tv::testing
