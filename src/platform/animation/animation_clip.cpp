/*
 * Turns a clip's curves into changes on a tree of game objects. Add and AddVec3 build the list of
 * tracks, each naming an object by path and one property. SampleAnimation evaluates every usable
 * track at one time: custom properties and the active flag are applied at once, while position,
 * rotation and scale are gathered per object and written last. Looking up paths and properties is
 * costly, so Bind stores the results in a ClipBinding, and Holds decides whether they may be
 * reused for the next sample.
 */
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

// The order carries meaning: x, y, z run together within position (0 to 2), rotation (3 to 5) and
// scale (6 to 8). ChannelOf adds the axis to a group's first value, and SampleAnimation subtracts
// 3 or 6 to get the axis back.
enum class Channel { PosX, PosY, PosZ, RotX, RotY, RotZ, ScaleX, ScaleY, ScaleZ, Active, Custom };

Channel ChannelOf(const std::string& p) {
  // Told by the prefix and the axis letter: every track asks this every frame it is sampled.
  static const std::pair<std::string_view, Channel> kGroups[] = {
      {"localPosition.", Channel::PosX}, {"localEulerAngles.", Channel::RotX}, {"localScale.", Channel::ScaleX}};
  const std::string_view v(p);
  if (v == "active") return Channel::Active;
  for (auto& [prefix, first] : kGroups) {
    // The name must be exactly one character longer than the prefix, so "localScale.xy" matches no
    // group and ends up as Custom.
    if (v.size() != prefix.size() + 1 || !v.starts_with(prefix)) continue;
    const char axis = v.back();
    if (axis < 'x' || axis > 'z') return Channel::Custom;
    // For "localScale.y" this is 6 + 1 = 7, which is ScaleY.
    return static_cast<Channel>(static_cast<int>(first) + (axis - 'x'));
  }
  return Channel::Custom;
}

// The transform channels of one object gathered from all tracks, written once at the end so that
// animating one axis keeps the other two.
struct PendingPose {
  GameObject* target = nullptr;
  Vec3 pos{0}, rot{0}, scale{0};
  // Bits 0, 1 and 2 stand for x, y and z; a set bit means that some track supplied that axis.
  int posMask = 0, rotMask = 0, scaleMask = 0;

  void Commit() const {
    Transform& t = target->transform();
    if (posMask) t.SetLocalPosition(Merge(t.localPosition(), pos, posMask));
    // With all three axes animated (mask 7) the current angles are not needed, so they are not
    // read back.
    if (rotMask) t.SetLocalEulerAngles(rotMask == 7 ? rot : Merge(t.localEulerAngles(), rot, rotMask));
    if (scaleMask) t.SetLocalScale(Merge(t.localScale(), scale, scaleMask));
  }
  // Takes the animated value where the axis bit is set: mask 5 replaces x and z and keeps the
  // current y.
  static Vec3 Merge(Vec3 current, Vec3 animated, int mask) {
    for (int i = 0; i < 3; ++i)
      if (mask & (1 << i)) current[i] = animated[i];
    return current;
  }
};

// Sampling runs every frame, so each property name is reported once per run. The set is shared by
// all clips, and the message names the first clip that met the property.
void WarnUnknownProperty(const std::string& clip, const std::string& property) {
  static std::set<std::string> warned;
  if (warned.insert(property).second)
    Log::Warning("animation clip \"" + clip + "\" moves unknown property \"" + property + "\"; track skipped");
}

}  // namespace

AnimationClip& AnimationClip::Add(const std::string& path, const std::string& property, AnimationCurve curve) {
  // The clip lasts as long as its longest curve. The length has to be read before the curve is
  // moved into the track below.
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

// Walks down one name at a time and gives nullptr as soon as a child is missing. An empty path
// means the root itself, and empty parts are skipped, so "a//b" finds the same object as "a/b".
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

namespace {

void Bind(const AnimationClip& clip, GameObject* root, ClipBinding& b) {
  b.clip = &clip;
  b.root = root;
  b.tracks = clip.tracks.data();
  b.trackCount = clip.tracks.size();
  // These two version numbers record the state of the object tree and of the property registry at
  // binding time; Holds compares them to notice that either has changed since.
  b.tree = GameObject::TreeVersion();
  b.properties = AnimationProperties::Version();
  b.bound.assign(clip.tracks.size(), {});
  b.targets.clear();
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    ClipBinding::Track& t = b.bound[i];
    t.target = FindByPath(root, track.path);
    const Channel ch = ChannelOf(track.property);
    t.channel = static_cast<int>(ch);
    if (ch == Channel::Custom) t.setter = AnimationProperties::Find(track.property);
    // Only transform channels with a target get a pose slot; the others are applied directly or
    // skipped when sampled.
    if (!t.target || ch == Channel::Custom || ch == Channel::Active) continue;
    auto it = std::find(b.targets.begin(), b.targets.end(), t.target);
    // For a target not seen before, the iterator is at the end, so the index equals the current
    // size, which is the slot push_back fills next. It must be computed first, because push_back
    // may invalidate the iterator. Tracks on the same object share one slot.
    t.pose = static_cast<int>(it - b.targets.begin());
    if (it == b.targets.end()) b.targets.push_back(t.target);
  }
}

bool Holds(const ClipBinding& b, const AnimationClip& clip, const GameObject* root) {
  return b.clip == &clip && b.root == root && b.tracks == clip.tracks.data() && b.trackCount == clip.tracks.size() &&
         b.tree == GameObject::TreeVersion() && b.properties == AnimationProperties::Version();
}

}  // namespace

// Without a binding from the caller, a temporary one is built and dropped on each call, so
// repeated sampling should pass its own.
void AnimationClip::SampleAnimation(GameObject* root, float time, ClipBinding* binding) const {
  if (!root) return;
  ClipBinding once;
  ClipBinding& b = binding ? *binding : once;
  if (!Holds(b, *this, root)) Bind(*this, root, b);
  // The transform channels are gathered per object and written once at the end.
  std::vector<PendingPose> poses(b.targets.size());
  for (size_t i = 0; i < b.targets.size(); ++i) poses[i].target = b.targets[i];
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimationTrack& track = tracks[i];
    const ClipBinding::Track& t = b.bound[i];
    if (!t.target || track.curve.empty()) continue;
    const float v = track.curve.Evaluate(time);
    const Channel ch = static_cast<Channel>(t.channel);
    if (ch == Channel::Custom) {
      if (t.setter)
        (*t.setter)(t.target, v);
      else
        WarnUnknownProperty(name, track.property);
      continue;
    }
    if (ch == Channel::Active) {
      // A value of exactly 0.5 counts as inactive.
      t.target->SetActive(v > 0.5f);
      continue;
    }
    PendingPose& pose = poses[static_cast<size_t>(t.pose)];
    const int c = static_cast<int>(ch);
    if (ch <= Channel::PosZ) {
      pose.pos[c] = v;
      pose.posMask |= 1 << c;
    } else if (ch <= Channel::RotZ) {
      // RotY, for example, is channel 4: it goes to index 1 and sets bit 1, mask value 2.
      pose.rot[c - 3] = v;
      pose.rotMask |= 1 << (c - 3);
    } else {
      pose.scale[c - 6] = v;
      pose.scaleMask |= 1 << (c - 6);
    }
  }
  // Commit writes only the groups with a bit set, so an object whose curves are all empty keeps
  // its transform.
  for (const PendingPose& p : poses) p.Commit();
}

float WrapTime(float time, float length, WrapMode mode) {
  // Written as a negation so that a NaN length is caught along with zero and negative ones.
  if (!(length > 0)) return 0;
  if (!std::isfinite(time)) return length;
  switch (mode) {
    case WrapMode::Loop: {
      float t = std::fmod(time, length);
      // fmod keeps the sign of the time, so with length 2 a time of -0.5 stays -0.5 and becomes
      // 1.5 here.
      return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(std::fabs(time), 2 * length);
      // The second half of the period runs backwards: with length 2, time 3 gives 4 - 3 = 1.
      return t > length ? 2 * length - t : t;
    }
    default: return std::clamp(time, 0.0f, length);
  }
}

}  // namespace tv
