#pragma once
// ChangeEffect: the page overlay of the table and the menu. A full-screen UI image animated by a
// state machine: scenes play its opening animation when they start and leave through ChangePage,
// which plays the closing animation and loads the next scene a quarter of a second later (the
// empty name ends the application).
#include <string>

#include "platform/core/component.h"

namespace tv {

class Animator;

class ChangeEffect : public Component {
  TV_COMPONENT(ChangeEffect)
 public:
  /// The overlay's state machine (triggers "OpenPage", "ClosePage", "BlurOpen", "BlurClose";
  /// resting state "ChangePageBlurOpenIdle").
  Animator* EffectAni = nullptr;

  void OpenPage();
  void ClosePage(bool alowADS);
  /// Leaves the scene: the closing animation (when alowFade), then the scene 0.25 s later.
  void ChangePage(const std::string& nameLevel, bool showADS, bool alowFade);
  /// Changes at once: loads the named scene, or ends the application for "".
  void ChangePage(const std::string& nameLevel);
  Routine WaitClosedADS(std::string nameLevel);
  Routine WaitClosedADS();
  void OpenBlur();
  void CloseBlur();
  /// The overlay is at rest: its image is disabled, or its animation rests in the open state.
  bool IsDone();

 private:
  void Fire(const char* trigger);
};

}  // namespace tv
