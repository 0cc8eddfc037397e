/*
 * Keeps one process-wide map from property name to setter, with a counter beside it that tells
 * callers when a setter pointer they hold must be looked up again.
 */
#include "platform/animation/animation_properties.h"

#include <map>

namespace tv {

namespace {
// Built on first use, so a registration made while other static objects are being constructed
// finds the map ready.
std::map<std::string, AnimationProperties::Setter>& Registry() {
  static std::map<std::string, AnimationProperties::Setter> registry;
  return registry;
}
uint64_t g_version = 0;  // see Version()
}  // namespace

uint64_t AnimationProperties::Version() { return g_version; }

void AnimationProperties::Register(const std::string& name, Setter setter) {
  // Counts even when the map ends up the same, which costs callers no more than a repeated lookup.
  // An empty setter removes the name.
  ++g_version;
  if (setter)
    Registry()[name] = std::move(setter);
  else
    Registry().erase(name);
}

void AnimationProperties::Unregister(const std::string& name) {
  ++g_version;
  Registry().erase(name);
}

// The pointer leads into the map itself; adding other names does not move it, erasing this name
// ends it.
const AnimationProperties::Setter* AnimationProperties::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

bool AnimationProperties::IsBuiltIn(const std::string& name) {
  static const char* const kNames[] = {
      "localPosition.x",    "localPosition.y",    "localPosition.z", "localEulerAngles.x",
      "localEulerAngles.y", "localEulerAngles.z", "localScale.x",    "localScale.y",
      "localScale.z",       "active"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

}  // namespace tv
