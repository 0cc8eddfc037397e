#pragma once
// The game program's set-up, shared by main() and every test that runs the game: the preference
// store, the engine with its subsystems in frame order (input, physics, animation, audio, UI, 3D
// text, renderer), the advertising network, the scenes, and the first scene loaded.
#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "flow/scene_names.h"
#include "platform/prefs/pref_store.h"

namespace tv {

class AdNetwork;
class Engine;
class InputSource;
class PrefStore;
class Renderer;

/// The scene the game opens with when no --scene is given.
inline constexpr const char* kFirstScene = scene_name::kStart;

struct Runtime {
  std::unique_ptr<PrefStore> store;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  /// The advertising network the ad controller talks to (house ads unless a test gives another).
  std::unique_ptr<AdNetwork> ads;
  Runtime() = default;
  Runtime(const Runtime&) = delete;
  ~Runtime();
};

/// The input the options ask for: the --script file, or the devices; nullptr with `error` set
/// when the script cannot be read or has a bad line.
std::unique_ptr<InputSource> MakeInputSource(const AppOptions& options, std::string& error);

/// Makes the advertising network once the input is installed; empty: house ads with the settings
/// of the environment (ads/ad_settings.h).
using AdNetworkMaker = std::function<std::unique_ptr<AdNetwork>(Engine&)>;

/// How the runtime meets the outside world; everything else is the same for the app and every test.
struct RuntimeOptions {
  bool window = false;           ///< a real window and sound card; otherwise silent, and no window
  bool offscreenPixels = false;  ///< without a window: GL offscreen (pictures) instead of no pixels
  bool recordSounds = false;     ///< every sound played leaves a trace line
  int width = 800;               ///< the window's (or the offscreen picture's) size in pixels
  int height = 480;
  bool fullScreen = false;       ///< the window fills the screen (no effect without a window)
  AdNetworkMaker makeAds;        ///< the advertising network; empty: the house ads
};

/// THE set-up of the game's runtime, used by the app and by every test fixture: binds the
/// process-wide settings to `engine` and `store` (Modules, SaveLoadData, the engine's store), adds
/// the subsystems in frame order (input from `input`, the advertising network into `ads`, physics,
/// animation, audio, UI, 3D text, renderer) and registers the scenes. Returns the renderer: GL
/// when asked for and it starts, else the null one. Unbind with BindProcessGlobals(nullptr,
/// nullptr) before `engine` goes; `ads` must outlive `engine`'s frames.
Renderer* InstallRuntime(Engine& engine, PrefStore& store, std::unique_ptr<InputSource> input,
                         const RuntimeOptions& options, std::unique_ptr<AdNetwork>& ads);

/// What a test may put in place of the program's own.
struct RuntimeExtras {
  std::unique_ptr<PrefStore> store;  ///< empty: the store in the options' data folder
  bool offscreenPixels = false;      ///< GL offscreen even without a --screenshot
  AdNetworkMaker makeAds;            ///< empty: the house ads
};

/// Everything ready to run frames, with the first scene loaded; nullptr with `error` set.
std::unique_ptr<Runtime> CreateRuntime(const AppOptions& options, std::unique_ptr<InputSource> input,
                                       std::string& error, RuntimeExtras extras = {});

/// The house-ad catalogue shipped with the game: beside the program, else in the source tree.
std::string DefaultAdCatalogue();

/// Runs the game (or the prefs tool) as the options say; returns the process exit code.
int RunApp(const AppOptions& options);

/// True once SIGINT or SIGTERM has asked the run to end (long commands stop early on it).
bool StopSignalled();

}  // namespace tv
