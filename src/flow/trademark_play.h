#pragma once
// TrademarkPlay: the logo splash, counted in physics steps. The frames are the textures the
// resource store holds under pathImage (appended to listImage in the store's order); each shows
// for runSpeed steps from step timeStart on, the last is held until totalTime, then a black cover
// fades in (Modules::EffectClosePage, 22 steps) and linkLevel loads. A tap starts the cover at
// once, only once. A splash without frames loads linkLevel on its first frame. The splash shows
// once: when it goes, its frames leave the store with it.
//
// Phases: waiting (before timeStart, frame 0 shown) -> frames -> holding the last frame
//         -> covering (activeClick) -> loading
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

/// A sound of the splash and the frame slot it plays at: step timeStart + timePlay x runSpeed.
struct AudioAndTime {
  AudioAndTime() = default;
  AudioAndTime(std::shared_ptr<AudioClip> audioInput, int timeInput) : audioPlay(std::move(audioInput)), timePlay(timeInput) {}
  std::shared_ptr<AudioClip> audioPlay;
  int timePlay = 0;
};

class TrademarkPlay : public Component {
  TV_COMPONENT(TrademarkPlay)
 public:
  /// Where the logo is drawn: design-space units, turned into screen pixels at start.
  Rect location{0, 0, 800, 480};
  /// Physics steps before the first frame advances.
  int timeStart = 0;
  /// Physics steps the last frame is held.
  int timeMore = 100;
  /// Physics steps per frame.
  int runSpeed = 2;
  /// The scene after the splash (the scene sets the menu's name).
  std::string linkLevel = "Menu";
  /// Resource path whose textures are the frames.
  std::string pathImage = "Textures/OrvikLogo";
  std::vector<TexturePtr> listImage;
  std::vector<AudioAndTime> listAudio;
  int runTime = 0;
  int totalTime = 1;
  bool bRun = false;
  int index = 0;
  /// The exit has been requested (the cover is fading in).
  bool activeClick = false;

  /// Requests the exit: starts the cover when no fade runs, and closes the tap path.
  void ChangeLevel();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnGUI() override;
  void OnDestroy() override;
  void DumpState(nlohmann::json& out) const override;
};

}  // namespace tv
