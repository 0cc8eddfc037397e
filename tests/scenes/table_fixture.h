#pragma once
// The table scene loaded the way the game runs it: input from a script, physics, animation,
// silent audio, the screen UI, 3D text and a renderer (null, or GL offscreen for pictures), with
// an in-memory preference store.
#include <memory>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/script.h"
#include "platform/input/script_source.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/renderer.h"
#include "platform/services/random.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "storage/modules.h"
#include "storage/save_load_data.h"
#include "table/game_main.h"

namespace tv::testing {

struct TableFixture {
  Engine engine;
  MemoryPrefStore prefs;
  Renderer* renderer = nullptr;
  GameMain* game = nullptr;
  std::string error;
  /// Seed of the game's random numbers (the seeds' deal, the notes' places).
  uint64_t randomSeed = 7;

  /// Loads "GameMain"; `script` is timed input in the command line's script language.
  bool Load(const std::string& script = "", bool gl = false, bool againstComputer = true) {
    Random::Seed(randomSeed);
    SaveLoadData::SetStore(&prefs);
    Modules::SetEngine(&engine);
    engine.Provide<PrefStore>(&prefs);
    ScriptParseResult parsed = ParseScript(script);
    if (!parsed.ok()) {
      error = parsed.error;
      return false;
    }
    InstallInput(engine, std::make_unique<ScriptSource>(parsed.script));
    InstallPhysics(engine);
    InstallAnimation(engine);
    InstallAudio(engine, AudioBackendKind::Silent);
    InstallUI(engine);
    engine.AddSubsystem(std::make_unique<TextMeshUpdater>());
    if (gl) {
      RenderOptions o;
      o.headless = true;
      renderer = InstallGLRenderer(engine, o);
    }
    if (!renderer) renderer = InstallNullRenderer(engine);
    GameMain::isPlayWithCom = againstComputer;
    RegisterScenes(engine);
    if (!engine.LoadSceneNow("GameMain")) {
      error = "GameMain did not load";
      return false;
    }
    game = engine.FindComponent<GameMain>();
    return game != nullptr;
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60);
  }

  /// Where a world point shows on the 800 x 480 screen.
  Vec2 ScreenOf(Vec3 world) const { return Vec2(Camera::main()->WorldToScreenPoint(world)); }
};

}  // namespace tv::testing
