// The start-up chain's scenes:
//   "Start"      the first scene: the ad controller for the whole process (its first ads wait
//                for the consent answer), SetupScene copies the stored volumes into Modules,
//                GDPRScript runs the consent step and leaves for "Trademark" after 1 s, turning
//                the screen to landscape (the game is laid out for 800 x 480)
//   "Trademark"  the Orvik logo splash over a dark backdrop and a band of light, then the menu
//                "GameMenu"
// Both stay cheap to open: no font, no table assets; the logo frames are made when the splash
// scene is built.
#include <algorithm>

#include "ads/consent/gdpr_script.h"
#include "assets/orvik_logo.h"
#include "flow/random_point.h"
#include "flow/scene_names.h"
#include "flow/setup_scene.h"
#include "flow/trademark_play.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "scenes/scenes.h"
#include "flow/modules.h"

namespace tv {

namespace {

/// The ink the logo sits on, also the clear colour round the splash.
const Color kInk(0.045f, 0.05f, 0.07f, 1);

void Camera2D(Engine& e) {
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->backgroundColor = kInk;
  cam->AddComponent<ResetAspect>();
}

/// A band of light across the whole width of the screen behind the logo, on a canvas that keeps
/// the design's height (480 units from top to bottom, like the logo's own place on the screen).
/// It is twice the 800-unit design width, so an 800 x 480 screen shows its middle half; on other
/// shapes ResizeAllUI widens or narrows it with the screen (an upright phone sees it end to end).
void BuildSplashBand(Engine& e) {
  GameObject* canvasObject = e.CreateObject("BandCanvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->matchWidthOrHeight = 1;
  canvas->sortingOrder = 1;  // over the backdrop
  GameObject* band = e.CreateObject("SplashBand", &canvasObject->transform());
  UIRect::Place(*band->AddComponent<UIRect>(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1600, 320));
  auto* image = band->AddComponent<Image>();
  image->sprite = MakeSplashBandTexture();  // shown once a launch: it goes with the scene
  image->raycastTarget = false;
  band->AddComponent<ResizeAllUI>();
}

/// Where the logo lies, in design units: 480 x 288 in the middle of the 800 x 480 design screen.
/// The splash stretches its frames over this rectangle scaled by the screen's own width and height
/// ratios, so on a screen of another shape the rectangle is narrowed or lowered in design units to
/// keep the logo its own shape, as large as the screen's shorter ratio allows.
Rect LogoPlace(Vec2 ratios) {
  if (!(ratios.x > 0) || !(ratios.y > 0)) return Rect{160, 96, 480, 288};
  const float scale = std::min(ratios.x, ratios.y);
  const float w = 480 * scale / ratios.x, h = 288 * scale / ratios.y;
  return Rect{400 - w / 2, 240 - h / 2, w, h};
}

}  // namespace

void BuildStartScene(Engine& e) {
  BuildAdController(e);
  Camera2D(e);
  GameObject* start = e.CreateObject("GameStart");
  start->AddComponent<SetupScene>();
  auto* gdpr = start->AddComponent<GDPRScript>();
  gdpr->orientationNow = ScreenOrientation::LandscapeLeft;
  gdpr->nextScene = scene_name::kTrademark;
}

void BuildTrademarkScene(Engine& e) {
  Camera2D(e);
  // The ink warming to a soft light behind the emblem, over the whole screen.
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* backdrop = e.CreateObject("Backdrop", &canvas->transform());
  UIRect::Stretch(*backdrop->AddComponent<UIRect>());
  auto* image = backdrop->AddComponent<Image>();
  image->sprite = MakeSplashBackdropTexture();  // shown once a launch: it goes with the scene
  image->raycastTarget = false;
  BuildSplashBand(e);

  const OrvikLogo logo = GetOrvikLogo();
  GameObject* splash = e.CreateObject("Trademark");
  auto* play = splash->AddComponent<TrademarkPlay>();
  play->location = LogoPlace(Modules::GetPercentageScenes());
  play->linkLevel = scene_name::kGameMenu;
  play->pathImage = kOrvikLogoPath;
  play->listAudio = {AudioAndTime(logo.rise, 0), AudioAndTime(logo.chime, kOrvikLogoFrames - 1)};
}

}  // namespace tv
