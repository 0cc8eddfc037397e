#include "platform/audio/background_audio_backend.h"

#include <chrono>
#include <utility>

#include "platform/audio/background_audio_open_internal.h"
#include "platform/audio/silent_audio_backend_internal.h"
#include "platform/core/log.h"

namespace tv {

BackgroundAudioBackend::BackgroundAudioBackend(BackgroundOpen how, int startOnUpdate)
    : how_(std::move(how)), startOnUpdate_(startOnUpdate), current_(std::make_unique<SilentAudioBackend>()),
      name_("opening") {}

BackgroundAudioBackend::~BackgroundAudioBackend() {
  // The worker writes openError_ through a pointer, so it must finish before the members go; get()
  // waits for that.
  if (opening_.valid()) opening_.get();  // a device that opens this late closes at once
  current_.reset();  // the device closes before whatever `prepare` started is released
  if (prepared_ && how_.release) how_.release();
}

const char* BackgroundAudioBackend::name() const { return name_.c_str(); }

void BackgroundAudioBackend::Start() {
  if (started_) return;
  started_ = true;
  std::string error;
  if (how_.prepare && !how_.prepare(error)) {
    Adopt(nullptr, error);
    return;
  }
  prepared_ = true;
  opening_ = OpenAudioDevice(how_.open, &openError_);
}

void BackgroundAudioBackend::Adopt(std::unique_ptr<AudioBackend> device, const std::string& error) {
  settled_ = true;
  if (!device) {
    Log::Warning("audio: no sound device (" + (error.empty() ? std::string("none found") : error) +
                 "); the game plays in silence");
    name_ = current_->name();
    for (auto& [id, v] : voices_) v.request = {};
    return;
  }
  if (how_.describe)
    if (const std::string line = how_.describe(*device); !line.empty()) Log::Info(line);
  // The sounds the silent stand-in still times start on the device, as they stand now.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!current_->IsPlaying(v.inner)) {
      it = voices_.erase(it);
      continue;
    }
    v.inner = device->Play(v.request);
    if (v.inner != kNoVoice && v.paused) device->SetPaused(v.inner, true);
    v.request = {};
    it = v.inner == kNoVoice ? voices_.erase(it) : std::next(it);
  }
  current_ = std::move(device);
  name_ = current_->name();
}

void BackgroundAudioBackend::WaitUntilSettled() {
  Start();
  // A failed prepare has already settled and left opening_ invalid, and so does an earlier get(),
  // so calling this again does nothing.
  if (opening_.valid()) Adopt(opening_.get(), openError_);
}

VoiceId BackgroundAudioBackend::Play(const PlayRequest& request) {
  const VoiceId inner = current_->Play(request);
  if (inner == kNoVoice) return kNoVoice;
  const VoiceId id = next_++;
  Voice& v = voices_[id];
  v.inner = inner;
  // Once settled there is no later swap to replay the sound for, so no request is kept.
  if (!settled_) v.request = request;
  return id;
}

void BackgroundAudioBackend::Stop(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    current_->Stop(it->second.inner);
    voices_.erase(it);
  }
}

void BackgroundAudioBackend::StopAll() {
  current_->StopAll();
  voices_.clear();
}

bool BackgroundAudioBackend::IsPlaying(VoiceId voice) const {
  const auto it = voices_.find(voice);
  return it != voices_.end() && current_->IsPlaying(it->second.inner);
}

void BackgroundAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    if (!settled_) it->second.request.volume = SafeVolume(volume);
    current_->SetVolume(it->second.inner, volume);
  }
}

void BackgroundAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.paused = paused;
    current_->SetPaused(it->second.inner, paused);
  }
}

void BackgroundAudioBackend::ForgetFinished() {
  for (auto it = voices_.begin(); it != voices_.end();)
    it = current_->IsPlaying(it->second.inner) ? std::next(it) : voices_.erase(it);
}

void BackgroundAudioBackend::Update(float dt) {
  // With startOnUpdate_ at 2, the first call counts to 1 and the second starts the open; counting
  // then stops.
  if (!started_ && ++updates_ >= startOnUpdate_) Start();
  if (!settled_ && opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    Adopt(opening_.get(), openError_);
  current_->Update(dt);
  // This follows the time step, so a sound that ends in this frame leaves the map at once.
  ForgetFinished();
}

}  // namespace tv
