#include "table/melon_seed.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "storage/modules.h"
#include "table/game_main.h"

namespace tv {

void MelonSeed::OnCollisionEnter(const Collision& c) {
  AudioSystem* audio = engine().Get<AudioSystem>();
  auto click = [&] {
    if (audio && _audioVi) audio->PlayClipAtPoint(_audioVi, transform().position(), Modules::volumeB * 0.5f);
  };
  if (c.tag() == "Bowl") {
    if (GameMain::isAvailibleShock) click();
    if (_rigid) _rigid->SetVelocity(Vec3(0));  // a seed that hits the bowl falls straight back
  }
  if (c.tag() == "Plate" && GameMain::isAvailibleShock) click();
}

void MelonSeed::OnCollisionStay(const Collision& c) {
  if (c.tag() == "Plate" && !isStay) isStay = true;
}

}  // namespace tv
