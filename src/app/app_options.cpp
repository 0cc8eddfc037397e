#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/version.h"

namespace tv {

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out) {
  CLI::App app{"Tarvona: the xoc dia table game.", "tarvona"};
  app.set_version_flag("--version", std::string("tarvona ") + kTarvonaVersion);
  app.add_option("--data-dir", out.dataDir, "Folder of the preference store (prefs.sqlite3)");
  app.add_option("--scene", out.scene, "Start at this scene instead of the first one");
  app.add_option("--mode", out.mode, "Table mode: computer or friends")->check(CLI::IsMember({"computer", "friends"}));
  app.add_option("--seed", out.seed, "Seed of the random generator");
  app.add_flag("--headless", out.headless, "No window and no sound device; fixed 1/60 s frames");
  auto* frames = app.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", out.seconds, "Stop after this many game seconds")
      ->check(CLI::NonNegativeNumber)
      ->excludes(frames);
  app.add_option("--script", out.script, "Timed input, one event a line")->check(CLI::ExistingFile);
  auto* shot = app.add_option("--screenshot", out.screenshot, "Write what the player sees to this PNG");
  app.add_option("--screenshot-at", out.screenshotAt, "Game second of the screenshot (default: the last frame)")
      ->needs(shot)
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--dump-state", out.dumpState, "Print the game state as one JSON object at exit");
  app.add_flag("--trace", out.trace, "One line per observable event on stderr");

  auto* prefs = app.add_subcommand("prefs", "Read and write the preference store");
  prefs->description("prefs list | get KEY | set KEY VALUE [--type string|int|float] | delete KEY");
  prefs->allow_extras();
  prefs->prefix_command();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (out.seed != 0 || app.count("--seed")) out.seedGiven = true;
  if (*prefs) out.prefsArgs = prefs->remaining();
  return std::nullopt;
}

}  // namespace tv
