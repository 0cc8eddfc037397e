/*
 * Pairs each scene name with its builder in one table that both registration and the name list
 * walk, so an entry added there appears in both, in the same order.
 */
#include "scenes/scenes.h"

#include "flow/scene_names.h"
#include "platform/core/engine.h"

namespace tv {

namespace {
struct SceneEntry {
  const char* name;
  // A plain function pointer lets the table be constexpr.
  void (*build)(Engine&);
};
constexpr SceneEntry kScenes[] = {
    {scene_name::kStart, BuildStartScene},
    {scene_name::kTrademark, BuildTrademarkScene},
    {scene_name::kGameMain, BuildGameMainScene},
    {scene_name::kGameMenu, BuildGameMenuScene},
    {scene_name::kListApp, BuildListAppScene},
    {"RenderDemo", BuildRenderDemoWithText},
};
}  // namespace

void RegisterScenes(Engine& engine) {
  for (const SceneEntry& s : kScenes) engine.RegisterScene(s.name, s.build);
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const SceneEntry& s : kScenes) names.emplace_back(s.name);
  return names;
}

}  // namespace tv
