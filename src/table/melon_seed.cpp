#include "table/melon_seed.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "flow/modules.h"
#include "table/game_main.h"
#include "table/table_protocol.h"
#include "table/table_tuning.h"

namespace tv {

void MelonSeed::OnCollisionEnter(const Collision& c) {
  AudioSystem* audio = engine().Get<AudioSystem>();
  auto click = [&] {
    if (audio && _audioVi) audio->PlayClipAtPoint(_audioVi, transform().position(), Modules::volumeB * kSeedClickVolume);
  };
  if (c.tag() == table::kTagBowl) {
    if (GameMain::isAvailibleShock) click();
    // Outside the test above, so the seed is stopped even when no click sounds.
    if (_rigid) _rigid->SetVelocity(Vec3(0));  // a seed that hits the bowl falls straight back
  }
  if (c.tag() == table::kTagPlate && GameMain::isAvailibleShock) click();
}

void MelonSeed::OnCollisionStay(const Collision& c) {
  if (c.tag() == table::kTagPlate && !isStay) isStay = true;
}

}  // namespace tv
