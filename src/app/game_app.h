#pragma once
// The game program's set-up, shared by main() and the scenario tests: the preference store, the
// engine with its subsystems in frame order (input, physics, animation, audio, UI, 3D text,
// renderer), the scenes, and the first scene loaded.
#include <memory>
#include <string>

#include "app/app_options.h"

namespace tv {

class Engine;
class InputSource;
class PrefStore;
class Renderer;

struct Runtime {
  std::unique_ptr<PrefStore> store;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  Runtime() = default;
  Runtime(const Runtime&) = delete;
  ~Runtime();
};

/// The input the options ask for: the --script file, or the devices; nullptr with `error` set
/// when the script cannot be read or has a bad line.
std::unique_ptr<InputSource> MakeInputSource(const AppOptions& options, std::string& error);

/// Everything ready to run frames, with the first scene loaded; nullptr with `error` set.
std::unique_ptr<Runtime> CreateRuntime(const AppOptions& options, std::unique_ptr<InputSource> input,
                                       std::string& error);

/// Runs the game (or the prefs tool) as the options say; returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace tv
