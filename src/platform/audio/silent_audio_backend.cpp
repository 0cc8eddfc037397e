/*
 * Keeps a map of voices in which being present means playing. Update counts the one-shots down and
 * erases those that run out, while loops stay until stopped.
 */
#include "platform/audio/silent_audio_backend_internal.h"

#include <algorithm>
#include <cmath>

namespace tv {

// NaN and both infinities become 0, since clamp alone would let NaN through.
float SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

VoiceId SilentAudioBackend::Play(const PlayRequest& request) {
  if (!request.clip || request.clip->samples() == 0) return kNoVoice;
  const VoiceId id = next_++;
  voices_[id] = {request.clip->length(), request.loop, false};
  return id;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const { return voices_.count(voice) != 0; }

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::Update(float dt) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.loop && !v.paused) v.remaining -= dt;
    // A one-second clip at steps of 0.4 goes 0.6, 0.2, -0.2 and is erased on the third.
    it = (!v.loop && v.remaining <= 0) ? voices_.erase(it) : std::next(it);
  }
}

}  // namespace tv
