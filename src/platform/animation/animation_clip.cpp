#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "platform/animation/animation_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tv {

namespace {

enum class Channel { PosX, PosY, PosZ, RotX, RotY, RotZ, ScaleX, ScaleY, ScaleZ, Active, Custom };

Channel ChannelOf(const std::string& p) {
  // Told by the prefix and the axis letter: every track asks this every frame it is sampled.
  static const std::pair<std::string_view, Channel> kGroups[] = {
      {"localPosition.", Channel::PosX}, {"localEulerAngles.", Channel::RotX}, {"localScale.", Channel::ScaleX}};
  const std::string_view v(p);
  if (v == "active") return Channel::Active;
  for (auto& [prefix, first] : kGroups) {
    if (v.size() != prefix.size() + 1 || !v.starts_with(prefix)) continue;
    const char axis = v.back();
    if (axis < 'x' || axis > 'z') return Channel::Custom;
    return static_cast<Channel>(static_cast<int>(first) + (axis - 'x'));
  }
  return Channel::Custom;
}

// The transform channels of one object gathered from all tracks, written once at the end so that
// animating one axis keeps the other two.
struct PendingPose {
  GameObject* target = nullptr;
  Vec3 pos{0}, rot{0}, scale{0};
  int posMask = 0, rotMask = 0, scaleMask = 0;

  void Commit() const {
    Transform& t = target->transform();
    if (posMask) t.SetLocalPosition(Merge(t.localPosition(), pos, posMask));
    if (rotMask) t.SetLocalEulerAngles(rotMask == 7 ? rot : Merge(t.localEulerAngles(), rot, rotMask));
    if (scaleMask) t.SetLocalScale(Merge(t.localScale(), scale, scaleMask));
  }
  static Vec3 Merge(Vec3 current, Vec3 animated, int mask) {
    for (int i = 0; i < 3; ++i)
      if (mask & (1 << i)) current[i] = animated[i];
    return current;
  }
};

void WarnUnknownProperty(const std::string& clip, const std::string& property) {
  static std::set<std::string> warned;
  if (warned.insert(property).second)
    Log::Warning("animation clip \"" + clip + "\" moves unknown property \"" + property + "\"; track skipped");
}

}  // namespace

AnimationClip& AnimationClip::Add(const std::string& path, const std::string& property, AnimationCurve curve) {
  length = std::max(length, curve.length());
  tracks.push_back({path, property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddVec3(const std::string& path, const std::string& property,
                                      const std::vector<Vec3Key>& keys) {
  static const char* const kAxis[] = {".x", ".y", ".z"};
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<Keyframe> k;
    k.reserve(keys.size());
    for (const Vec3Key& v : keys) k.push_back({v.time, v.value[axis], v.ease});
    Add(path, property + kAxis[axis], AnimationCurve(std::move(k)));
  }
  return *this;
}

GameObject* FindByPath(GameObject* root, const std::string& path) {
  GameObject* at = root;
  size_t begin = 0;
  while (at && begin < path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    if (end > begin) {
      // The child of that name (the first, as Transform::Find), without copying the name out.
      const std::string_view part(path.data() + begin, end - begin);
      GameObject* found = nullptr;
      for (Transform* child : at->transform().children())
        if (child->gameObject()->name() == part) {
          found = child->gameObject();
          break;
        }
      at = found;
    }
    begin = end + 1;
  }
  return at;
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
  if (!root) return;
  std::vector<PendingPose> poses;
  for (const AnimationTrack& track : tracks) {
    GameObject* target = FindByPath(root, track.path);
    if (!target || track.curve.empty()) continue;
    const float v = track.curve.Evaluate(time);
    const Channel ch = ChannelOf(track.property);
    if (ch == Channel::Custom) {
      if (const AnimationProperties::Setter* set = AnimationProperties::Find(track.property))
        (*set)(target, v);
      else
        WarnUnknownProperty(name, track.property);
      continue;
    }
    if (ch == Channel::Active) {
      target->SetActive(v > 0.5f);
      continue;
    }
    auto it = std::find_if(poses.begin(), poses.end(), [&](const PendingPose& p) { return p.target == target; });
    if (it == poses.end()) {
      poses.push_back({});
      it = poses.end() - 1;
      it->target = target;
    }
    const int i = static_cast<int>(ch);
    if (ch <= Channel::PosZ) {
      it->pos[i] = v;
      it->posMask |= 1 << i;
    } else if (ch <= Channel::RotZ) {
      it->rot[i - 3] = v;
      it->rotMask |= 1 << (i - 3);
    } else {
      it->scale[i - 6] = v;
      it->scaleMask |= 1 << (i - 6);
    }
  }
  for (const PendingPose& p : poses) p.Commit();
}

float WrapTime(float time, float length, WrapMode mode) {
  if (!(length > 0)) return 0;
  if (!std::isfinite(time)) return length;
  switch (mode) {
    case WrapMode::Loop: {
      float t = std::fmod(time, length);
      return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(std::fabs(time), 2 * length);
      return t > length ? 2 * length - t : t;
    }
    default: return std::clamp(time, 0.0f, length);
  }
}

}  // namespace tv
