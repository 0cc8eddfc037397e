/*
 * Steps through a list of textures on the physics clock, then hands over to another scene.
 * FixedUpdate derives index from runTime and OnGUI draws that frame. A tap and the end of the
 * count both go through ChangeLevel, which sets activeClick; FixedUpdate then waits for the fade
 * to end before it loads linkLevel.
 */
#include "flow/trademark_play.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "flow/change_page_effect.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/gui.h"
#include "platform/render/resources.h"
#include "flow/modules.h"

namespace tv {

void TrademarkPlay::Start() {
  location = Modules::SetPercentageRect(location);
  if (!pathImage.empty())
    for (TexturePtr& t : Resources::LoadAllTextures(pathImage)) listImage.push_back(std::move(t));
  if (listImage.empty()) {
    engine().LoadScene(linkLevel);
    return;
  }
  bRun = true;
  runTime = 0;
  // With timeStart 0, timeMore 100, runSpeed 2 and 10 frames this is 120: steps 0 to 19 run the
  // frames, steps 20 to 119 hold the last.
  totalTime = timeStart + timeMore + static_cast<int>(listImage.size()) * runSpeed;
}

void TrademarkPlay::OnDestroy() {
  listImage.clear();
  if (!pathImage.empty()) Resources::RemoveAllUnder(pathImage);
}

void TrademarkPlay::Update() {
  const InputState* in = engine().Get<InputState>();
  if (!activeClick && in && in->pointerDown) ChangeLevel();
}

void TrademarkPlay::ChangeLevel() {
  // A request made while another page effect runs is dropped; past totalTime FixedUpdate asks
  // again on each step, so the exit still comes.
  if (Modules::EffectPageIsDone(&transform())) {
    Modules::EffectClosePage(&transform());
    activeClick = true;
    Log::Trace("TrademarkPlay cover started at step " + std::to_string(runTime));
  }
}

void TrademarkPlay::FixedUpdate() {
  if (activeClick) {
    const auto* fade = gameObject()->GetComponent<ChangePageEffect>();
    if (!fade || !fade->runEffect) {
      activeClick = false;
      // Ends the count before the checks below, so ChangeLevel is not called again once the cover
      // is done.
      bRun = false;
      Log::Trace("TrademarkPlay loads " + linkLevel + " at step " + std::to_string(runTime));
      runTime = 0;
      engine().LoadScene(linkLevel);
    }
  }
  if (!bRun) return;
  for (const AudioAndTime& a : listAudio)
    if (runTime == timeStart + a.timePlay * runSpeed && a.audioPlay)
      PlayClipAtPoint(engine(), a.audioPlay, transform().position(), Modules::volumeA);
  const int n = static_cast<int>(listImage.size());
  const int t = runTime;
  const int shown = index;
  // Integer division holds each frame for runSpeed steps: with timeStart 10 and runSpeed 2, step
  // 15 gives index 2.
  if (t >= timeStart && t < timeStart + n * runSpeed)
    index = (t - timeStart) / runSpeed;
  else if (t >= timeStart + n * runSpeed && t < totalTime)
    index = n - 1;
  else if (t >= totalTime)
    ChangeLevel();
  if (index != shown) Log::Trace("TrademarkPlay frame " + std::to_string(index) + " at step " + std::to_string(t));
  ++runTime;
}

void TrademarkPlay::OnGUI() {
  if (!bRun || listImage.empty()) return;
  const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(listImage.size()) - 1));
  GUI::depth = 0;  // behind the cover fade at -1
  GUI::DrawTexture(location, listImage[i]);
}

void TrademarkPlay::DumpState(nlohmann::json& out) const {
  auto& s = out["splash"];
  s["runTime"] = runTime;
  s["totalTime"] = totalTime;
  s["index"] = index;
  s["frames"] = listImage.size();
  s["bRun"] = bRun;
  s["activeClick"] = activeClick;
  s["linkLevel"] = linkLevel;
}

}  // namespace tv
