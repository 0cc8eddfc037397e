#pragma once
// Ready-made clips for the looks the scenes use again and again. Each returns a plain clip that
// scene code may extend with more tracks.
#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"

namespace tv {

/// Scale from 0 up past 1 (by `overshoot`) and back to 1: a box popping open. When `alphaProperty`
/// is given ("Image.color.a"), that property fades from 0 to 1 over the first half.
std::shared_ptr<AnimationClip> MakePopOpenClip(const std::string& name, float duration = 0.3f,
                                               float overshoot = 0.1f, const std::string& path = "",
                                               const std::string& alphaProperty = "");
/// Scale from 1 down to 0 (with the alpha property, if given, fading out): a box closing.
std::shared_ptr<AnimationClip> MakePopCloseClip(const std::string& name, float duration = 0.25f,
                                                const std::string& path = "", const std::string& alphaProperty = "");
/// A pressed button: scale dips to `depth` times `restScale` and comes back.
std::shared_ptr<AnimationClip> MakePressClip(const std::string& name, float duration = 0.2f, float depth = 0.85f,
                                             Vec3 restScale = Vec3(1), const std::string& path = "");
/// A wobble around a rest pose: `cycles` swings of the position by `offset` and of the Euler angles
/// by `degrees`, dying away over `duration`, ending exactly at the rest pose.
std::shared_ptr<AnimationClip> MakeShakeClip(const std::string& name, float duration, int cycles, Vec3 offset,
                                             Vec3 degrees, Vec3 restPosition = Vec3(0),
                                             Vec3 restEuler = Vec3(0), const std::string& path = "");
/// One float property from `from` to `to` (a fade: "Image.color.a", 1 to 0).
std::shared_ptr<AnimationClip> MakeFadeClip(const std::string& name, const std::string& property, float from,
                                            float to, float duration, const std::string& path = "",
                                            Ease ease = Ease::Smooth);
/// A one-key clip that holds a scale (a hidden box: 0).
std::shared_ptr<AnimationClip> MakeHoldScaleClip(const std::string& name, Vec3 scale, const std::string& path = "");

}  // namespace tv
