#pragma once
// MelonSeed: one of the four seeds. It clicks when it strikes the bowl or the plate under the
// covered bowl, stops dead on touching the bowl, and reports once it has rested on the plate.
#include <memory>

#include "platform/core/component.h"

namespace tv {

class AudioClip;
class Rigidbody;

class MelonSeed : public Component {
  TV_COMPONENT(MelonSeed)
 public:
  Rigidbody* _rigid = nullptr;
  std::shared_ptr<AudioClip> _audioVi;
  /// The seed has rested on the plate; set once, never cleared.
  bool isStay = false;

  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;
};

}  // namespace tv
