#pragma once
// DolarMove: one banknote. It grows out of the wallet spot, glides to its place, and follows
// every new target position and scale it is given (across the mat, back to the wallet, into the
// table centre).
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

class AudioClip;

class DolarMove : public Component {
  TV_COMPONENT(DolarMove)
 public:
  Vec3 _curPos{0, 0, 0};    ///< target position
  Vec3 _curScale{1, 1, 1};  ///< target scale
  bool _withSound = false;  ///< play the landing sound on the next frame
  std::shared_ptr<AudioClip> _sound;

  void Start() override;
  void Update() override;

 private:
  float _speed = 5;  ///< approach rate per second
};

}  // namespace tv
