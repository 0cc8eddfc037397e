/*
 * Notes each request that carries a clip, then passes it to the inner backend, whose voice id goes
 * back to the caller.
 */
#include "platform/audio/recording_audio_backend.h"

#include <cstdio>

#include "platform/audio/silent_audio_backend_internal.h"
#include "platform/core/log.h"

namespace tv {

// name_ is built from inner_, so inner_ must stay declared before it: members are initialized in
// declaration order.
RecordingAudioBackend::RecordingAudioBackend(std::unique_ptr<AudioBackend> inner)
    : inner_(inner ? std::move(inner) : std::make_unique<SilentAudioBackend>()),
      name_(std::string("recording+") + inner_->name()) {}

VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
  if (!request.clip) return kNoVoice;
  PlayRecord r{request.clip->name(), request.volume, request.gain, request.pan,
               request.loop,         request.atPoint, request.position};
  // Recorded before the inner backend answers, so a sound it refuses is listed too.
  plays_.push_back(r);
  char volume[32];
  std::snprintf(volume, sizeof volume, "%g", static_cast<double>(request.volume));
  Log::Trace("sound " + r.clip + " volume " + volume);
  return inner_->Play(request);
}

}  // namespace tv
