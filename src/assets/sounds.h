#pragma once
// The table's sounds, synthesised at start-up as 44.1 kHz mono PCM: porcelain ticks, the bowl's
// clack and whoosh, the twist's scrape, the hand's tap, paper swishes, short jingles and a gentle
// pentatonic loop for the table music.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tv {

inline constexpr int kSynthRate = 44100;

std::shared_ptr<AudioClip> MakeSeedClickSound();
std::shared_ptr<AudioClip> MakeBowlOpenSound();
std::shared_ptr<AudioClip> MakeBowlCloseSound();
/// The bowl set down on the felt beside the plate (two variants, 0 and 1).
std::shared_ptr<AudioClip> MakeBowlOnFeltSound(int variant);
std::shared_ptr<AudioClip> MakeTwistSound();
std::shared_ptr<AudioClip> MakeHandTapSound();
std::shared_ptr<AudioClip> MakeNoteMoveSound();
std::shared_ptr<AudioClip> MakeNoteLandSound();
/// Rising jingles (variant 0 or 1).
std::shared_ptr<AudioClip> MakeWinJingle(int variant);
/// Falling jingles (variant 0 or 1).
std::shared_ptr<AudioClip> MakeLoseJingle(int variant);
/// A seamless loop of `seconds` (8..16) of plucked pentatonic melody over a soft drone.
std::shared_ptr<AudioClip> MakeTableMusic(float seconds = 12);
/// The studio logo's swell (its first frame) and its closing chord (its last frame).
std::shared_ptr<AudioClip> MakeLogoRiseSound();
std::shared_ptr<AudioClip> MakeLogoChimeSound();

}  // namespace tv
