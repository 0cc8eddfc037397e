// What the game's memory is made of at 800 x 480, offscreen, beside a bare SDL + GL window that
// presents frames (the driver's own floor): the resident memory of each, split by where it lies
// (the driver's and the game's libraries, the heap, other anonymous memory), at the menu and at
// the table (reached as a player does, by tapping "play with friends"), and the pictures and
// render targets GL holds at each, largest first.
//
//   tarvona_bench_memory [--seconds S] [--threads N]
//
// S (default 6): game seconds each scene runs before it is measured. N (default 4): the software
// rasteriser's threads, for the game and the bare window alike.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/table_hand.h"
#include "flow/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"

namespace {

/// Resident kilobytes of a process by the kind of mapping: each library by its file name, the
/// heap, other anonymous memory; "total" for all of it.
std::map<std::string, long> ResidentByMapping(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::map<std::string, long> kb;
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16 && line.find(':') > 16) {
      std::istringstream f(line);
      std::string range, perms, offset, dev, inode;
      f >> range >> perms >> offset >> dev >> inode;
      std::getline(f, name);
      name.erase(0, name.find_first_not_of(' '));
      if (name.empty()) name = "[anonymous]";
      else if (name[0] == '/') name = std::filesystem::path(name).filename().string();
      continue;
    }
    if (line.rfind("Rss:", 0) == 0) {
      const long v = std::atol(line.c_str() + 4);
      kb[name] += v;
      kb["total"] += v;
    }
  }
  return kb;
}

double MiB(long kb) { return static_cast<double>(kb) / 1024; }

void PrintSplit(const char* what, const std::map<std::string, long>& game, const std::map<std::string, long>& bare) {
  auto at = [](const std::map<std::string, long>& m, const std::string& k) {
    const auto it = m.find(k);
    return it == m.end() ? 0L : it->second;
  };
  std::printf("%s: %.1f MiB resident, %+.1f MiB above the bare window (%.1f MiB)\n", what, MiB(at(game, "total")),
              MiB(at(game, "total") - at(bare, "total")), MiB(at(bare, "total")));
  std::vector<std::pair<long, std::string>> rows;
  for (const auto& [name, kb] : game)
    if (name != "total") rows.push_back({kb - at(bare, name), name});
  std::sort(rows.rbegin(), rows.rend());
  long rest = 0;
  for (const auto& [more, name] : rows) {
    if (std::abs(more) < 512) {
      rest += more;
      continue;
    }
    std::printf("  %+7.1f MiB  %-28s (%.1f MiB)\n", MiB(more), name.c_str(), MiB(at(game, name)));
  }
  std::printf("  %+7.1f MiB  in mappings under half a MiB more each\n", MiB(rest));
}

void PrintGpu(tv::GLRenderer& gl) {
  size_t texBytes = 0, targetBytes = 0;
  const auto textures = gl.heldTextures();
  for (const auto& t : textures) texBytes += t.bytes;
  const auto targets = gl.heldTargets();
  for (const auto& t : targets) targetBytes += t.bytes;
  std::printf("  GL holds %zu pictures, %.1f MiB; the largest:\n", textures.size(), static_cast<double>(texBytes) / (1 << 20));
  for (size_t i = 0; i < textures.size() && i < 12; ++i)
    std::printf("    %6.2f MiB  %4dx%-4d %s %s\n", static_cast<double>(textures[i].bytes) / (1 << 20), textures[i].width,
                textures[i].height, textures[i].mipmapped ? "mipmapped" : "         ", textures[i].name.c_str());
  std::printf("  render targets %.1f MiB:", static_cast<double>(targetBytes) / (1 << 20));
  for (const auto& t : targets) std::printf(" %s %dx%d %.2f;", t.name.c_str(), t.width, t.height, static_cast<double>(t.bytes) / (1 << 20));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 6;
  std::string threads = "4";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--seconds") seconds = std::max(1.0, std::atof(argv[i + 1]));
    if (std::string(argv[i]) == "--threads") threads = argv[i + 1];
  }
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LP_NUM_THREADS", threads.c_str(), 1);
  setenv("TARVONA_REGION", "US", 1);  // no consent form to answer first
  tv::Log::SetLevel(tv::LogLevel::Error);

  const pid_t bare = fork();
  if (bare == 0) {
    execl(TARVONA_BARE_WINDOW, TARVONA_BARE_WINDOW, "--present", static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("tarvona-bench-memory-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir);
  tv::AppOptions o;
  o.dataDir = dir;
  o.seed = 1;
  o.seedGiven = true;
  auto pushed = std::make_unique<tv::PushedInput>();
  tv::PushedInput& input = *pushed;
  std::string error;
  auto rt = tv::CreateRuntime(o, std::move(pushed), error);
  auto* gl = rt ? rt->engine->Get<tv::GLRenderer>() : nullptr;
  if (!gl) {
    std::fprintf(stderr, "no rendered game: %s\n", error.c_str());
    kill(bare, SIGTERM);
    return 1;
  }
  tv::Engine& e = *rt->engine;
  auto run = [&](double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) e.RunFrame(1.0f / 60);
  };
  for (int i = 0; i < 900 && e.activeScene() != tv::scene_name::kGameMenu; ++i) e.RunFrame(1.0f / 60);
  run(seconds);
  PrintSplit("menu", ResidentByMapping(getpid()), ResidentByMapping(bare));
  PrintGpu(*gl);
  input.Down(tv::Vec2(263, 202));  // "play with friends"
  e.RunFrame(1.0f / 60);
  input.Up(tv::Vec2(263, 202));
  for (int i = 0; i < 600 && e.activeScene() != tv::scene_name::kGameMain; ++i) e.RunFrame(1.0f / 60);
  run(seconds);
  PrintSplit("table", ResidentByMapping(getpid()), ResidentByMapping(bare));
  PrintGpu(*gl);
  kill(bare, SIGTERM);
  waitpid(bare, nullptr, 0);
  rt.reset();
  std::filesystem::remove_all(dir);
  return 0;
}
