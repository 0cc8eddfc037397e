/*
 * Carries out the history, verify and audit commands and turns their outcome into exit codes.
 * RunFairCommand sends an audit straight to the dealing or shaking code, whose results go to
 * Analyse as one byte of face bits per turn. The other two open the preference store and read its
 * turn history. Verifying deals a stored seed again and compares the outcome with the recorded
 * one. Code 2 stands for a command that could not do its work, 1 for a failed check.
 */
#include "app/fair_commands_internal.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/fairness_stats.h"
#include "app/shake_audit_internal.h"
#include "platform/core/math.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/services/crypto.h"
#include "platform/services/turn_seeds.h"
#include "table/seed_deal.h"
#include "table/seed_faces.h"

namespace tv {

namespace {

// Formats in UTC, so the text does not depend on the machine's time zone; 0 gives "1970-01-01
// 00:00:00". The result is 19 characters wide, which the history table's time column relies on.
std::string IsoTime(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Amounts stay plain integers here, and the seed and commitment are given in full, whereas the
// table shortens the commitment and leaves the seed out.
nlohmann::json TurnJson(const TurnRecord& t) {
  return {{"turn", t.id},         {"time", IsoTime(t.time) + "Z"}, {"mode", t.mode},   {"result", t.result},
          {"count", t.count},     {"stakeEven", t.stakeEven},      {"stakeOdd", t.stakeOdd},
          {"net", t.net},         {"wallet", t.wallet},            {"riding", t.riding},
          {"commitment", t.commitment}, {"seed", t.seed}};
}

// Puts the sign before the dollar: -250 becomes "-$250".
std::string Money(int64_t v) { return (v < 0 ? "-$" : "$") + std::to_string(v < 0 ? -v : v); }

int ListHistory(TurnHistory& history, const AppOptions::FairCommand& c, std::ostream& out) {
  const std::vector<TurnRecord> turns = history.Recent(c.limit);
  if (c.json) {
    nlohmann::json all = nlohmann::json::array();
    for (const TurnRecord& t : turns) all.push_back(TurnJson(t));
    out << all.dump(2) << "\n";
    return 0;
  }
  if (turns.empty()) {
    out << "no turns recorded yet\n";
    return 0;
  }
  char line[256];
  std::snprintf(line, sizeof line, "%6s  %-19s  %-8s  %-4s  %5s  %7s  %7s  %8s  %9s  %s\n", "turn", "time (UTC)",
                "mode", "", "count", "EVEN", "ODD", "won", "wallet", "commitment");
  out << line;
  for (const TurnRecord& t : turns) {
    // Stakes, winnings, wallet and commitment are shown only for turns against the computer; other
    // turns get dashes and an empty last column.
    const bool com = t.mode == "computer";
    // The widths must match those of the heading above. The temporary strings behind c_str() live
    // until the call ends, so they must stay inside this expression. Winnings of 50 print as
    // "+$50", and 0 as "$0".
    std::snprintf(line, sizeof line, "%6lld  %-19s  %-8s  %-4s  %5d  %7s  %7s  %8s  %9s  %s\n",
                  static_cast<long long>(t.id), IsoTime(t.time).c_str(), t.mode.c_str(), t.result.c_str(), t.count,
                  com ? Money(t.stakeEven).c_str() : "-", com ? Money(t.stakeOdd).c_str() : "-",
                  com ? ((t.net > 0 ? "+" : "") + Money(t.net)).c_str() : "-", com ? Money(t.wallet).c_str() : "-",
                  com ? t.commitment.substr(0, 8).c_str() : "");
    out << line;
  }
  return 0;
}

int RunAudit(const AppOptions& o, std::ostream& out, std::ostream& err) {
  const AppOptions::FairCommand& c = *o.fairCommand;
  // The source of turn seeds is chosen before any dealing, because AuditDeals takes its seeds from
  // TurnSeeds::Next() without being told where they come from.
  if (o.seedGiven)
    TurnSeeds::Reproducible(o.seed);
  else
    TurnSeeds::FromSystem();
  std::vector<uint8_t> faces;
  std::string what;
  if (c.deals > 0) {
    faces = AuditDeals(c.deals);
    what = std::to_string(c.deals) + " deals through the table's own dealing code";
  } else {
    std::string error;
    if (!AuditShakes(o, c.shakes, faces, error, c.json ? nullptr : &err)) {
      err << "tarvona audit: " << error << "\n";
      return 2;
    }
    // Names the number of results collected, which is also the number Analyse works on.
    what = std::to_string(faces.size()) + " consecutive physical shakes with friends";
  }
  const AuditReport r = Analyse(faces);
  if (c.json) {
    nlohmann::json j = r.Json();
    j["what"] = c.deals > 0 ? "deals" : "shakes";
    if (o.seedGiven) j["seed"] = o.seed;
    out << j.dump(2) << "\n";
  } else {
    out << "tarvona audit: " << what << " (turn seeds "
        << (o.seedGiven ? "from --seed " + std::to_string(o.seed) : std::string("from the system's entropy source"))
        << ")\n"
        << r.Text();
  }
  // A failed fairness test is a result, not an error: the report is printed in full and only the
  // exit code tells.
  return r.passed() ? 0 : 1;
}

}  // namespace

std::vector<uint8_t> AuditDeals(long n) {
  std::vector<uint8_t> faces;
  // `n` must not be negative, since the cast would turn it into an enormous size; the command line
  // admits only positive numbers.
  faces.reserve(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    const Deal d = DealFromTurnSeed(TurnSeeds::Next());
    // Read as the table reads the seeds it laid: from the orientation, as the engine answers it.
    int f = 0;
    // Bit s stands for seed s + 1, the layout Analyse expects. With the first and third seeds
    // turned over, f is 1 + 4 = 5.
    for (int s = 0; s < 4; ++s)
      if (IsTurnedOver(QuatToEuler(EulerToQuat(d.seeds[static_cast<size_t>(s)].euler())))) f |= 1 << s;
    faces.push_back(static_cast<uint8_t>(f));
  }
  return faces;
}

std::string VerifyTurn(const TurnRecord& t) {
  const std::string name = "turn " + std::to_string(t.id) + ": ";
  const auto seed = Bytes32FromHex(t.seed);
  const auto commitment = Bytes32FromHex(t.commitment);
  // An unreadable seed or commitment ends the check at once, since nothing can be compared without
  // them. The later mismatches are collected instead, so one turn can report several.
  if (!seed) return name + "the stored seed \"" + t.seed + "\" is not 64 hexadecimal digits";
  if (!commitment) return name + "the stored commitment \"" + t.commitment + "\" is not 64 hexadecimal digits";
  std::string why;
  const std::string hash = ToHex(Sha256(*seed));
  if (*commitment != Sha256(*seed))
    why += name + "the seed does not match its commitment: SHA-256 of the seed is " + hash +
           ", the commitment shown before the lift was " + t.commitment + "\n";
  // The hash only ties the seed to the commitment; dealing it again shows whether that seed leads
  // to the recorded count and result.
  const Deal d = DealFromTurnSeed(*seed);
  if (d.count() != t.count)
    why += name + "the seed deals " + std::to_string(d.count()) + " turned-over seeds, the history says " +
           std::to_string(t.count) + "\n";
  const std::string dealt = d.odd() ? "ODD" : "EVEN";
  if (t.result != dealt) why += name + "the seed deals " + dealt + ", the history says " + t.result + "\n";
  // Every message ends in a newline and the caller adds its own, so the last one is dropped. An
  // empty answer means verified, which is why the check for empty comes first.
  if (!why.empty()) why.pop_back();
  return why;
}

int VerifyHistory(TurnHistory& history, int64_t turn, std::ostream& out, std::ostream& err) {
  std::vector<TurnRecord> turns;
  if (turn > 0) {
    auto t = history.Get(turn);
    if (!t) {
      err << "tarvona verify: no turn " << turn << " in the history\n";
      return 2;
    }
    turns.push_back(*t);
  } else {
    // Here a limit of 0 asks for every kept turn.
    turns = history.Recent(0);
  }
  int checked = 0, wrong = 0;
  for (const TurnRecord& t : turns) {
    // Turns with friends are skipped without being counted. The explanation is printed only when
    // that turn was asked for by number; in a full run it would clutter the list.
    if (t.mode != "computer") {
      if (turn > 0) out << "turn " << t.id << ": played with friends, a physical shake: nothing to verify\n";
      continue;
    }
    ++checked;
    const std::string why = VerifyTurn(t);
    if (why.empty()) {
      out << "turn " << t.id << ": verified\n";
    } else {
      out << why << "\n";
      ++wrong;
    }
  }
  if (checked == 0) {
    out << "no turns against the computer to verify\n";
    // A single turn that exists but was played with friends gives 0, while a whole history without
    // any turn to check gives 2.
    return turn > 0 ? 0 : 2;
  }
  if (wrong == 0) {
    out << "verified: " << checked << (checked == 1 ? " turn\n" : " turns\n");
    return 0;
  }
  out << wrong << " of " << checked << " turns disagree\n";
  return 1;
}

int RunFairCommand(const AppOptions& o, const std::string& dataDir) {
  const AppOptions::FairCommand& c = *o.fairCommand;
  // Handled before the store is looked for, so an audit works without a preference file.
  if (c.name == "audit") return RunAudit(o, std::cout, std::cerr);
  // The history lives in the store file; these commands never create one.
  const std::string path = dataDir + "/prefs.sqlite3";
  std::error_code ec;
  // The error_code form does not throw: a path that cannot be examined counts as absent. For
  // history that is an empty list and success, for verify a failure.
  if (!std::filesystem::exists(path, ec)) {
    if (c.name == "history") {
      std::cout << (c.json ? "[]\n" : "no turns recorded yet\n");
      return 0;
    }
    std::cerr << "tarvona verify: no store in " << dataDir << "\n";
    return 2;
  }
  std::string error;
  auto store = SqlitePrefStore::Open(path, &error);
  if (!store) {
    std::cerr << "tarvona " << c.name << ": " << error << "\n";
    return 2;
  }
  // Reached through the store, so `store` has to stay in scope until the command has finished.
  TurnHistory* history = store->history();
  if (!history) {
    std::cerr << "tarvona " << c.name << ": the store in " << dataDir << " has no usable history\n";
    return 2;
  }
  if (c.name == "history") return ListHistory(*history, c, std::cout);
  return VerifyHistory(*history, c.turn, std::cout, std::cerr);
}

}  // namespace tv
