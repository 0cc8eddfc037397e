#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <signal.h>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "ads/ad_network.h"
#include "ads/ad_settings.h"
#include "ads/house/house_ad_network.h"
#include "ads/consent/consent.h"
#include "ads/consent/desktop_consent_service.h"
#include "ads/consent/scripted_consent_service.h"
#include "app/fair_commands_internal.h"
#include "app/headless_env.h"
#include "app/reset_command_internal.h"
#include "table/daily_gift.h"
#include "app/state_dump.h"
#include "app/windowed_run.h"
#include "assets/table_assets.h"
#include "assets/texture_cache.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/waiting.h"
#include "platform/input/input_system.h"
#include "platform/input/script.h"
#include "platform/input/script_source.h"
#include "platform/input/sdl_input_source.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs_command.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/renderer.h"
#include "flow/text_outline.h"
#include "menu/menu_protocol.h"
#include "platform/services/app_folders.h"
#include "platform/services/device.h"
#include "platform/services/random.h"
#include "platform/services/turn_seeds.h"
#include "platform/services/url_opener.h"
#include "platform/text/font.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "flow/modules.h"
#include "storage/money_record.h"
#include "table/seen_turn.h"
#include "storage/save_load_data.h"
#include "storage/stored_keys.h"
#include "flow/process_globals.h"
#include "table/game_main.h"

namespace tv {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// SIGINT and SIGTERM end the run the way closing the window does: the frame loop stops, and the
// table takes its stakes back and saves as it goes. (SDL's own handlers are turned off: headless
// nothing reads SDL's queue.)
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int sig) { g_stopSignal = sig; }

void CatchStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

bool StopSignalled() { return g_stopSignal != 0; }

namespace {
// The table's asset builder and the font's background opening, ended and waited for.
void StopWorkers() {
  StopTableAssetsWork();
  Font::WaitForBackground();
}
}  // namespace

namespace {

std::string DataDir(const AppOptions& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  const std::string dir = UserPrefFolder("Orvik", "Tarvona");
  return dir.empty() ? "." : dir;
}

bool ShouldStop(const Engine& engine, const AppOptions& o) {
  if (engine.quitRequested() || g_stopSignal) return true;
  if (o.frames >= 0 && engine.time().frameCount >= o.frames) return true;
  if (o.seconds >= 0 && engine.time().time + 1e-6 >= o.seconds) return true;
  return false;
}

/// Game second of the screenshot: as asked, else the run's last frame.
float ScreenshotTime(const AppOptions& o) {
  if (o.screenshotAt >= 0) return static_cast<float>(o.screenshotAt);
  if (o.frames > 0) return static_cast<float>(o.frames - 1) * kHeadlessFrame;
  if (o.seconds > 0) return std::max(0.0f, static_cast<float>(o.seconds) - kHeadlessFrame);
  return 0;
}

int RunPrefsTool(const AppOptions& o) {
  const std::string dir = DataDir(o);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string error;
  auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3", &error);
  if (!store) {
    std::cerr << "tarvona prefs: cannot open the store in " << dir << ": " << error << "\n";
    return 2;
  }
  // The money keys are stored with their check copies: a hand edit writes both (or is refused,
  // saying why), so that the next start reads what was set instead of falling back to $25.
  const std::vector<std::string>& args = *o.prefsArgs;
  if (args.size() >= 3 && args[0] == "set" && MoneyRecord::IsProtected(args[1])) {
    for (size_t i = 3; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a != "--type" && a != "--type=string" && !(i > 3 && args[i - 1] == "--type" && a == "string")) {
        std::cerr << "tarvona prefs: \"" << args[1] << "\" is stored as text with its check copy; \"" << a
                  << "\" does not apply to it\n";
        return 2;
      }
    }
    SaveLoadData::SetStore(store.get());
    std::string why;
    const bool set = MoneyRecord::SetByHand(args[1], args[2], &why);
    SaveLoadData::SetStore(nullptr);
    if (!set) {
      std::cerr << "tarvona prefs: not set: " << why << "\n";
      return 2;
    }
    return 0;
  }
  return RunPrefsCommand(*store, args, std::cout, std::cerr);
}

/// The consent service: the scriptable one when TARVONA_CONSENT_SCRIPT is set (tests), else our
/// own form, for the region in TARVONA_REGION or the system's.
bool InstallConsent(Engine& engine, PrefStore& store, std::string& error) {
  if (const char* script = std::getenv("TARVONA_CONSENT_SCRIPT")) {
    ConsentScript parsed;
    if (!ParseConsentScript(script, parsed, error)) {
      error = "TARVONA_CONSENT_SCRIPT: " + error;
      return false;
    }
    InstallScriptedConsent(engine, parsed);
    return true;
  }
  const char* region = std::getenv("TARVONA_REGION");
  InstallDesktopConsent(engine, store, region && *region ? region : SystemRegion());
  return true;
}

}  // namespace

std::string DefaultAdCatalogue() {
  constexpr const char* kFile = "data/house_ads.json";
  if (const std::string base = ProgramFolder(); !base.empty()) {
    const std::string path = base + kFile;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return std::string(TARVONA_SOURCE_DATA_DIR) + "/house_ads.json";
}

Renderer* InstallRuntime(Engine& engine, PrefStore& store, std::unique_ptr<InputSource> input,
                         const RuntimeOptions& o, std::unique_ptr<AdNetwork>& ads) {
  BindProcessGlobals(&engine, &store);
  // The screen's size until a window says otherwise (offscreen and without pixels it stays).
  engine.screen().width = std::max(1, o.width);
  engine.screen().height = std::max(1, o.height);
  engine.screen().fullScreen = o.fullScreen;
  InstallInput(engine, std::move(input));
  // Right after the input: a full-screen ad takes each frame's input before the scene sees it.
  if (o.makeAds) {
    ads = o.makeAds(engine);
  } else {
    HouseAdSettings settings = HouseAdSettingsFromEnvironment(DefaultAdCatalogue());
    // Personalised only with the player's consent (or where none is needed), as asked at each request.
    settings.personalisedAllowed = [&engine] { return ReadConsent(engine).personalizedAds; };
    ads = InstallHouseAds(engine, std::move(settings));
  }
  engine.Provide<AdNetwork>(ads.get());
  InstallPhysics(engine);
  InstallAnimation(engine);
  // The sound device opens on a worker once the first frame is out (sounds asked for meanwhile
  // start when it is open).
  InstallAudio(engine, o.window ? AudioBackendKind::Background : AudioBackendKind::Silent, o.recordSounds);
  InstallUI(engine);
  InstallUrlOpener(engine, o.window);  // without a window: "url open" is traced, nothing launched
  engine.AddSubsystem(std::make_unique<TextOutlineUpdater>());
  engine.AddSubsystem(std::make_unique<TextMeshUpdater>());
  engine.AddSubsystem(std::make_unique<OrientationHint>());
  Renderer* renderer = nullptr;
  if (o.window || o.offscreenPixels) {
    RenderOptions ro;
    ro.width = engine.screen().width;
    ro.height = engine.screen().height;
    ro.fullScreen = o.fullScreen;
    ro.headless = !o.window;
    ro.drawUnseenFrames = o.window;  // offscreen, only the frames asked for are drawn
    renderer = InstallGLRenderer(engine, ro);
  }
  if (!renderer) renderer = InstallNullRenderer(engine);
  RegisterScenes(engine);
  return renderer;
}

std::unique_ptr<Runtime> CreateRuntime(const AppOptions& o, std::unique_ptr<InputSource> input, std::string& error,
                                       RuntimeExtras extras) {
  auto rt = std::make_unique<Runtime>();
  if (o.seedGiven) {
    Random::Seed(o.seed);
    TurnSeeds::Reproducible(o.seed);
  } else {
    Log::Trace("random seed " + std::to_string(Random::SeedRandomly()));  // replays every deal: trace only
    TurnSeeds::FromSystem();
  }

  DailyGift::readClock = !o.headless;  // a headless run reads no clock
  rt->store = extras.store ? std::move(extras.store) : OpenPrefStore(DataDir(o));
  rt->engine = std::make_unique<Engine>();
  Engine& engine = *rt->engine;
  RuntimeOptions ro;
  ro.window = !o.headless;
  ro.offscreenPixels = !o.screenshot.empty() || extras.offscreenPixels;
  ro.recordSounds = o.trace;
  ro.makeAds = std::move(extras.makeAds);
  if (o.windowWidth > 0 && o.windowHeight > 0) {
    ro.width = o.windowWidth;
    ro.height = o.windowHeight;
  }
  // Full screen when asked for on the command line, else as the player last set it in Settings.
  ro.fullScreen = o.fullScreen || rt->store->GetInt(stored::kFullScreen, 0) == 1;
  rt->renderer = InstallRuntime(engine, *rt->store, std::move(input), ro, rt->ads);
  // A turn seen last time but never settled is settled by its deal; then a stake left on the mat
  // last time is the player's again.
  SeenTurn::SettleLeftOver(*rt->store);
  MoneyRecord::RefundStakes();
  if (!InstallConsent(engine, *rt->store, error)) return nullptr;
  if (!o.screenshot.empty() && !rt->renderer->RequestScreenshot(o.screenshot, ScreenshotTime(o))) {
    error = "no pixels to take a screenshot from (OpenGL could not start)";
    return nullptr;
  }

  // Every scene speaks the stored language from the first frame, also one opened directly (the
  // menu, which sets it too, may never have run).
  Modules::SetLanguage(rt->store->GetInt(menu_protocol::kKeyLang, 0));
  if (o.mode == "friends") GameMain::isPlayWithCom = false;
  if (o.mode == "computer") GameMain::isPlayWithCom = true;
  const std::string first = o.scene.empty() ? kFirstScene : o.scene;
  if (!engine.HasScene(first)) {
    std::string names;
    for (const std::string& name : SceneNames()) names += (names.empty() ? "" : ", ") + name;
    error = "no scene named \"" + first + "\" (the scenes: " + names + ")";
    return nullptr;
  }
  // Where this thread may not wait (a browser page's main thread), a first scene whose assets
  // are still being made cannot be built now: it is loaded by the frame loop once they are ready.
  if (ThisThreadMayWait())
    engine.LoadSceneNow(first);
  else
    engine.LoadScene(first);
  return rt;
}

Runtime::~Runtime() {
  engine.reset();
  if (store) store->Save();
  BindProcessGlobals(nullptr, nullptr);
}

std::unique_ptr<InputSource> MakeInputSource(const AppOptions& o, std::string& error) {
  // The script is read in full before anything starts: a bad line stops the run here.
  if (!o.script.empty()) {
    ScriptParseResult parsed = LoadScriptFile(o.script);
    if (!parsed.ok()) {
      error = o.script + ": " + parsed.error;
      return nullptr;
    }
    return std::make_unique<ScriptSource>(std::move(parsed.script));
  }
  if (!o.headless) return std::make_unique<SdlInputSource>();
  return std::make_unique<ScriptSource>(Script{});
}

int RunApp(const AppOptions& o) {
  Log::SetTracing(o.trace);
  PrepareHeadlessEnvironment(o.headless);
  CatchStopSignals();
  if (o.prefsArgs) return RunPrefsTool(o);
  if (o.fairCommand) return RunFairCommand(o, DataDir(o));
  if (o.resetCommand) return RunReset(o, DataDir(o), std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1);

  // The table's pictures are kept in the data folder after the first launch. A headless run
  // without a screenshot shows no pixels: its pictures are painted only if something reads them.
  SetTextureCacheFolder((std::filesystem::path(DataDir(o)) / "cache").string());
  Texture2D::SetPaintOnDemand(o.headless && o.screenshot.empty());
  // A run that shows its pictures has the table's read (or made) on a worker. The start-up scenes
  // show none of them: there the worker starts once their first frame is out, so it does not
  // compete with that frame for the processor; any other scene has them read while the window and
  // GL start.
  const std::string firstScene = o.scene.empty() ? kFirstScene : o.scene;
  const bool showsPixels = !o.headless || !o.screenshot.empty();
  const bool assetsLater = showsPixels && (firstScene == scene_name::kStart || firstScene == scene_name::kTrademark);
  if (showsPixels && !assetsLater) {
    PrepareTableAssetsInBackground();
    Font::OpenDefaultInBackground(TableLabelGlyphWarmer());  // the font and the mat labels' letters
  }
  // Kept by the windowed run, which outlives this function in the browser.
  std::function<void()> afterFrame = [later = assetsLater]() mutable {
    if (!later) return;
    later = false;
    PrepareTableAssetsInBackground(/*behindFrames=*/true);  // the menu's frames come first
  };

  std::string error;
  std::unique_ptr<InputSource> input = MakeInputSource(o, error);
  if (!input) {
    std::cerr << "tarvona: " << error << "\n";
    StopWorkers();
    return 2;
  }
  std::unique_ptr<Runtime> rt = CreateRuntime(o, std::move(input), error);
  if (!rt) {
    std::cerr << "tarvona: " << error << "\n";
    StopWorkers();
    return 2;
  }
  Engine& engine = *rt->engine;
  // With nothing shown, the screen UI is not turned into quads for a picture nobody sees (its
  // buttons, layout and clicks work as ever; the GUI pass still runs, as its code may act).
  if (o.headless && o.screenshot.empty()) engine.Provide<ScreenDraw>(nullptr);

  if (!o.headless) {
    auto run = std::make_unique<WindowedRun>(std::move(rt), o, std::move(afterFrame));
    return DriveWindowedRun(std::move(run));
  }
  // A run is a pure function of its seed and script: fixed frames, no clock.
  while (!ShouldStop(engine, o)) {
    engine.RunFrame(kHeadlessFrame);
    afterFrame();
  }
  return FinishRun(o, *rt);
}

int FinishRun(const AppOptions& o, Runtime& rt) {
  // Work still running on other threads (the table's pictures and sounds, the font's warm-up) is
  // finished before anything it uses goes: the runtime next, the program's own objects at exit.
  StopWorkers();
  int code = 0;
  if (!o.screenshot.empty() && !rt.renderer->screenshotWritten()) {
    std::cerr << "tarvona: the screenshot " << o.screenshot << " was not written\n";
    code = 1;
  }
  if (o.dumpState) {
    nlohmann::json state = DumpState(*rt.engine);
    std::cout << state.dump(2) << std::endl;
  }
  return code;
}

bool ShouldStopRun(const Engine& engine, const AppOptions& o) { return ShouldStop(engine, o); }

}  // namespace tv
