/*
 * Eases a banknote towards a target pose: Start takes the pose it was built with as the target,
 * overwriting earlier values, and Update closes part of the remaining gap each frame.
 */
#include "table/dolar_move.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/services/random.h"
#include "flow/modules.h"
#include "table/table_tuning.h"

namespace tv {

void DolarMove::Start() {
  // Remember where and how big the note was made, then start it small at the wallet spot.
  Transform& t = transform();
  _curPos = t.position();
  _curScale = t.localScale();
  gameObject()->SetActive(false);
  t.SetPosition(kWalletSpot);
  t.SetLocalScale(Vec3(0));
  gameObject()->SetActive(true);
  t.SetEulerAngles(Vec3(90, Random::Range(0, 360), 0));
}

void DolarMove::Update() {
  if (_withSound && _sound) {
    if (AudioSystem* audio = engine().Get<AudioSystem>())
      audio->PlayClipAtPoint(_sound, kTableCentre, Modules::volumeA * kNoteSoundVolume);
    // Cleared even without an audio system; a request with no clip stays pending.
    _withSound = false;
  }
  Transform& t = transform();
  // At rate 5, a 0.02 s frame closes a tenth of the gap; the clamp stops frames over 0.2 s
  // overshooting.
  const float k = std::clamp(engine().time().deltaTime * _speed, 0.0f, 1.0f);
  t.SetPosition(t.position() + (_curPos - t.position()) * k);
  t.SetLocalScale(t.localScale() + (_curScale - t.localScale()) * k);
}

}  // namespace tv
