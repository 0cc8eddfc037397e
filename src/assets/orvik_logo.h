#pragma once
// The studio logo of Orvik, animated: a gold ring draws itself round a four-pointed star, the
// word ORVIK rises letter by letter, two rules open beneath it and a shine sweeps across; the
// last frame is the finished logo. Frames are RGBA with a clear background, so the splash scene
// shows its own backdrop round them.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/render/texture.h"

namespace tv {

/// Resource path the frames are registered under (".../logo_00" onwards, in display order).
inline constexpr const char* kOrvikLogoPath = "Textures/OrvikLogo";
inline constexpr int kOrvikLogoFrames = 32;
inline constexpr int kOrvikLogoWidth = 480;
inline constexpr int kOrvikLogoHeight = 288;

/// Frame `index` (0 .. kOrvikLogoFrames - 1) of the animation.
TexturePtr MakeOrvikLogoFrame(int index);

/// The splash's backdrop: dark ink warming towards a soft light behind the emblem (opaque, dithered).
TexturePtr MakeSplashBackdropTexture(int width = 640, int height = 384);

/// A band of warm light across the splash, behind the logo, with a thin gold line near its top and
/// bottom edges (kSplashBandLine of its half height from the middle); brightest in the middle,
/// it fades out towards both ends. Clear round the light.
inline constexpr float kSplashBandLine = 0.875f;
TexturePtr MakeSplashBandTexture(int width = 512, int height = 256);

struct OrvikLogo {
  std::vector<TexturePtr> frames;
  std::shared_ptr<AudioClip> rise, chime;
};

/// The logo, registered in the resource store under kOrvikLogoPath (again on every call, so a
/// cleared store gets it back). Its frames are made on the first call and are the same on later
/// calls while anyone (the store among them) still holds them; once nobody does they are let go
/// and a later call makes them anew.
OrvikLogo GetOrvikLogo();

}  // namespace tv
