#pragma once
// ChangeSpeedAni: before its first frame sets the playback speed of one clip of a clip player.
#include <memory>

#include "platform/animation/animation_clip.h"
#include "platform/core/component.h"

namespace tv {

class Animation;

class ChangeSpeedAni : public Component {
  TV_COMPONENT(ChangeSpeedAni)
 public:
  Animation* ani = nullptr;
  std::shared_ptr<const AnimationClip> aniClip;
  float speedAni = 1;
  void Start() override;
};

}  // namespace tv
