#pragma once
// ChangeScene: a timed scene changer. It plays its object's intro clip, and when the clip has
// ended and timeMore seconds more have passed (or on a tap, whichever comes first, once) it
// covers the screen with the black fade and then loads Modules::nameNextScene. Without a clip
// player or a clip only a tap leaves.
#include <memory>

#include "platform/animation/animation_clip.h"
#include "platform/core/component.h"

namespace tv {

class Animation;

class ChangeScene : public Component {
  TV_COMPONENT(ChangeScene)
 public:
  /// The clip player of this object (looked up at start).
  Animation* ani = nullptr;
  /// The clip whose length times the change (set in the scene).
  std::shared_ptr<AnimationClip> aniRun;
  /// Seconds waited after the clip's length.
  float timeMore = 3;
  /// The clip's length, kept at start.
  float time = 0;
  bool activeClick = false;

  /// Starts the cover, once, when no fade runs.
  void ChangeLevel();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  bool loading_ = false;
};

}  // namespace tv
