/*
 * Turns the command line into an AppOptions that the rest of the program reads. Options bound to a
 * field of out are written while CLI11 parses; the seed and window texts and the subcommands'
 * options land in locals first and are carried over afterwards. ParseSeed and ParseWindowSize
 * serve twice, as validators during the parse and as converters after it, so the later conversions
 * can count on a value. A returned number is an exit code to stop with, nullopt means go on.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>

#include "app/version_internal.h"
#include "scenes/scenes.h"
#include "storage/money_amounts.h"

namespace tv {

namespace {

/// A number of seconds: finite and not negative ("nan" and "inf" would never end a run).
const CLI::Validator kFiniteSeconds(
    [](std::string& text) -> std::string {
      // Refusing negatives keeps -1, the default of the fields this guards, free to mean "not
      // given". An empty answer tells CLI11 that the text is accepted.
      double v = 0;
      if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v < 0)
        return "expected a finite number of seconds, 0 or more, got \"" + text + "\"";
      return {};
    },
    "SECONDS");

}  // namespace

std::optional<uint64_t> ParseSeed(std::string_view text) {
  // Decimal digits only: no sign, no spaces, no empty text, nothing beyond 64 bits.
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  uint64_t v = 0;
  // A number past 64 bits is reported through ec: 18446744073709551615 is accepted,
  // 18446744073709551616 is not. The end pointer confirms that every character was used.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  // Splits at the first x, so "1280x800x2" leaves "800x2" as the height, which the digit check
  // refuses.
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto side = [](std::string_view digits) -> std::optional<int> {
    // Five digits hold at most 99999, so the conversion below cannot overflow an int and its
    // result needs no check. "99999" passes here and falls to the range check.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    for (char c : digits)
      if (c < '0' || c > '9') return std::nullopt;
    int v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (v < kMinWindowSide || v > kMaxWindowSide) return std::nullopt;
    return v;
  };
  const auto w = side(text.substr(0, x));
  const auto h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return WindowSize{*w, *h};
}

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out) {
  CLI::App app{"Tarvona: the xoc dia table game.", "tarvona"};
  app.set_version_flag("--version", std::string("tarvona ") + kTarvonaVersion);
  app.add_option("--data-dir", out.dataDir, "Folder of the preference store (prefs.sqlite3)");
  std::string scenes;
  // The names only go into the help text; an unknown --scene value is not refused here.
  for (const std::string& name : SceneNames()) scenes += (scenes.empty() ? "" : ", ") + name;
  app.add_option("--scene", out.scene, "Start at this scene instead of the first one (Start): " + scenes);
  app.add_option("--mode", out.mode, "Table mode: computer or friends")->check(CLI::IsMember({"computer", "friends"}));
  std::string seedText;
  app.add_option("--seed", seedText, "Seed of the random generator (a whole number, 0 to 2^64-1)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return ParseSeed(text) ? std::string() : "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
          },
          "N"));
  app.add_flag("--headless", out.headless, "No window and no sound device; fixed 1/60 s frames");
  auto* frames = app.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", out.seconds, "Stop after this many game seconds")
      ->check(kFiniteSeconds)
      ->excludes(frames);
  app.add_option("--script", out.script, "Timed input, one event a line")->check(CLI::ExistingFile);
  auto* shot = app.add_option("--screenshot", out.screenshot, "Write what the player sees to this PNG");
  app.add_option("--screenshot-at", out.screenshotAt, "Game second of the screenshot (default: the last frame)")
      ->needs(shot)
      ->check(kFiniteSeconds);
  app.add_flag("--dump-state", out.dumpState, "Print the game state as one JSON object at exit");
  app.add_flag("--trace", out.trace, "One line per observable event on stderr");
  std::string windowText;
  app.add_option("--window", windowText,
                 "Open the window at this size in pixels, e.g. 1280x800 (offscreen: the picture's size)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (ParseWindowSize(text)) return {};
            return "expected WIDTHxHEIGHT in pixels, each " + std::to_string(kMinWindowSide) + " to " +
                   std::to_string(kMaxWindowSide) + " (e.g. 1280x800), got \"" + text + "\"";
          },
          "WxH"));
  app.add_flag("--fullscreen", out.fullScreen,
               "Fill the screen for this run (Settings in the menu keeps full screen on or off for good)");

  auto* prefs = app.add_subcommand("prefs", "Read and write the preference store");
  prefs->description("prefs list | get KEY | set KEY VALUE [--type string|int|float] | delete KEY");
  // Together with prefix_command this keeps the words after prefs unparsed: in "prefs set KEY 5
  // --type int" the --type is handed on through remaining(). With no fallthrough set, --data-dir
  // has to stand before prefs.
  prefs->allow_extras();
  prefs->prefix_command();

  // The fairness commands: the turn history, checking revealed turns, and the dealing audit.
  AppOptions::FairCommand fair;
  auto* history = app.add_subcommand("history", "List the settled turns, newest last");
  history->add_flag("--json", fair.json, "One JSON array of turns");
  history->add_option("--limit", fair.limit, "How many of the newest turns (0: every kept turn)")
      ->check(CLI::NonNegativeNumber);
  auto* verify = app.add_subcommand("verify", "Deal each revealed turn again from its seed and check it");
  verify->add_option("TURN", fair.turn, "Only this turn")->check(CLI::PositiveNumber);
  auto* audit = app.add_subcommand("audit", "Test the dealing for fairness (exit 1 when a test fails)");
  // Counts a run can meet: each deal keeps a byte until the tests run (and takes a few
  // microseconds), each shake about a second of simulated play.
  auto atMost = [](long limit, const char* what) {
    // The validator outlives this call, so both values are captured by copy; what is only a
    // pointer and must point at lasting text, such as a literal.
    return CLI::Validator(
        [limit, what](std::string& text) -> std::string {
          long v = 0;
          // Zero is refused, so a count of 0 after the parse can only mean that the option was not
          // given. The limit itself is still accepted.
          if (!CLI::detail::lexical_cast(text, v) || v < 1 || v > limit)
            return std::string("expected 1 to ") + std::to_string(limit) + " " + what + " (the most one audit runs), got \"" +
                   text + "\"";
          return {};
        },
        "1.." + std::to_string(limit));
  };
  auto* deals = audit->add_option("--deals", fair.deals, "Deals through the table's own dealing code")
                    ->check(atMost(AppOptions::kMaxAuditDeals, "deals"));
  audit->add_option("--shakes", fair.shakes, "Consecutive physical shakes with friends")
      ->check(atMost(AppOptions::kMaxAuditShakes, "shakes"))
      ->excludes(deals);
  audit->add_option("--strength", fair.strength, "Shakes: every swing this strong (default: a player's mix)")
      ->check(CLI::Range(0.25f, 10.0f));
  audit->add_flag("--json", fair.json, "One JSON object");
  auto* fairCmd = app.add_subcommand("fair", "The player's seed in every deal against the computer");
  // Without this, a plain "fair" would parse, set no fairCommand and return nullopt, as if no
  // command had been asked for.
  fairCmd->require_subcommand(1);
  auto* clientSeed = fairCmd->add_subcommand("client-seed", "Set the player's seed to TEXT, or to a fresh one");
  std::string seedWords;
  clientSeed->add_option("TEXT", seedWords, "1 to 64 printable ASCII characters");
  // An unknown option climbs one level at a time, so client-seed and fair both need this to reach
  // the main app.
  for (CLI::App* sub : {history, verify, audit, fairCmd, clientSeed}) sub->fallthrough();  // --data-dir after the name

  AppOptions::ResetCommand reset;
  auto* resetCmd = app.add_subcommand(
      "reset", "Start over: a $" + std::to_string(kStartingWallet) +
                   " wallet, no stakes, no history (a copy of the old store is kept beside it)");
  resetCmd->add_flag("--all", reset.all, "Also forget the settings and the privacy choices");
  resetCmd->add_flag("--yes", reset.yes, "Do not ask (needed when there is no terminal to ask on)");
  resetCmd->fallthrough();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  // Counting the option tells a given "--seed 0" from the default 0. The dereference relies on the
  // validator above having refused every text ParseSeed cannot read.
  if (app.count("--seed")) {
    out.seed = *ParseSeed(seedText);
    out.seedGiven = true;
  }
  // A subcommand tests true once it was parsed. A plain "prefs" gives an empty list, which still
  // differs from no list.
  if (*prefs) out.prefsArgs = prefs->remaining();
  if (*clientSeed) {
    fair.name = "client-seed";
    if (clientSeed->count("TEXT")) fair.clientSeed = seedWords;
    out.fairCommand = fair;
  }
  if (*resetCmd) out.resetCommand = reset;
  if (!windowText.empty()) {
    const WindowSize size = *ParseWindowSize(windowText);
    out.windowWidth = size.width;
    out.windowHeight = size.height;
  }
  for (CLI::App* sub : {history, verify, audit}) {
    if (!*sub) continue;
    fair.name = sub->get_name();
    if (fair.name == "audit" && fair.deals == 0 && fair.shakes == 0) {
      std::cerr << "tarvona audit: say --deals N or --shakes N\n";
      return 2;
    }
    // One of the counts is set by now, so no shakes means --deals: "audit --deals 100 --strength
    // 2" stops here with 2.
    if (fair.name == "audit" && fair.strength > 0 && fair.shakes == 0) {
      std::cerr << "tarvona audit: --strength goes with --shakes N\n";
      return 2;
    }
    out.fairCommand = fair;
  }
  return std::nullopt;
}

}  // namespace tv
