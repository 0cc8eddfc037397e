/*
 * Carries out the fairness commands and answers their exit codes. RunFairCommand picks the path by
 * name: an audit runs without opening the store here, setting the client seed makes the data
 * folder first, and listing or verifying goes on only when the store file exists. An audit
 * collects one four-bit face pattern per turn and hands the sequence, in order, to Analyse. For
 * audit and verify, 0 means all in order, 1 that a test or a turn failed, and 2 that the command
 * could not do its work.
 */
#include "app/fair_commands_internal.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/fairness_stats.h"
#include "app/game_app.h"
#include "app/shake_audit_internal.h"
#include "platform/core/math.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/services/crypto.h"
#include "platform/services/turn_seeds.h"
#include "table/seed_deal.h"
#include "table/seed_faces.h"
#include "table/turn_check.h"
#include "table/player_seed.h"

namespace tv {

namespace {

nlohmann::json TurnJson(const TurnRecord& t) {
  nlohmann::json stakes = {{"even", t.stakeEven}, {"odd", t.stakeOdd}};
  // The side-bet spots, when one of them held a stake (as the chain's stakes text has them).
  if (t.sideStakes != std::array<int64_t, 4>{}) {
    // The order of sideStakes is fixed by these four lines: four white, four red, three white,
    // three red. Swapping two indexes would put a stake under the wrong name.
    stakes["fourWhite"] = t.sideStakes[0];
    stakes["fourRed"] = t.sideStakes[1];
    stakes["threeWhite"] = t.sideStakes[2];
    stakes["threeRed"] = t.sideStakes[3];
  }
  return {{"turn", t.id},
          {"time", TurnTimeText(t.time)},
          {"mode", t.mode},
          {"result", t.result},
          {"count", t.count},
          {"faces", t.faces},
          {"stakeEven", t.stakeEven},
          {"stakeOdd", t.stakeOdd},
          {"stakes", stakes},
          {"net", t.net},
          {"wallet", t.wallet},
          {"riding", t.riding},
          {"added", t.added},
          {"commitment", t.commitment},
          {"seed", t.seed},
          {"clientSeed", t.clientSeed},
          {"nonce", t.nonce},
          {"scheme", t.scheme},
          {"prevChain", t.prevChain},
          {"chain", t.chain}};
}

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
  char line[320];
  std::snprintf(line, sizeof line, "%6s  %-20s  %-8s  %-4s  %5s  %5s  %7s  %7s  %8s  %9s  %s\n", "turn", "time (UTC)",
                "mode", "", "count", "faces", "EVEN", "ODD", "won", "wallet", "commitment");
  out << line;
  for (const TurnRecord& t : turns) {
    // Only turns against the computer show money and a commitment; other modes get dashes and an
    // empty last column. The sign is added for gains alone: 500 prints as "+$500", -500 as "-$500"
    // and 0 as "$0".
    const bool com = t.mode == "computer";
    // The whole commitment: a shortened one could be matched by a second seed.
    std::snprintf(line, sizeof line, "%6lld  %-20s  %-8s  %-4s  %5d  %5s  %7s  %7s  %8s  %9s  %s\n",
                  static_cast<long long>(t.id), TurnTimeText(t.time).c_str(), t.mode.c_str(), t.result.c_str(), t.count,
                  t.faces.empty() ? "-" : t.faces.c_str(), com ? Money(t.stakeEven).c_str() : "-",
                  com ? Money(t.stakeOdd).c_str() : "-", com ? ((t.net > 0 ? "+" : "") + Money(t.net)).c_str() : "-",
                  com ? Money(t.wallet).c_str() : "-", com ? t.commitment.c_str() : "");
    out << line;
  }
  return 0;
}

int SetClientSeed(const AppOptions::FairCommand& c, const std::string& dataDir) {
  const std::string seed = c.clientSeed ? *c.clientSeed : PlayerSeed::Fresh();
  if (!PlayerSeed::IsValid(seed)) {
    std::cerr << "tarvona fair client-seed: a seed is 1 to " << PlayerSeed::kMaxLength
              << " printable ASCII characters (space to ~), got \"" << seed << "\"\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::string error;
  auto store = SqlitePrefStore::Open(dataDir + "/prefs.sqlite3", &error);
  // The store is tested first, so Set is not reached without one. The message follows the same
  // split: error holds the text of a failed Open, not of a refused seed.
  if (!store || !PlayerSeed::Set(*store, seed)) {
    std::cerr << "tarvona fair client-seed: " << (store ? "the store refused the seed" : error) << "\n";
    return 2;
  }
  std::cout << "client seed " << seed << " (from the next sealed turn)\n";
  return 0;
}

int RunAudit(const AppOptions& o, std::ostream& out, std::ostream& err) {
  const AppOptions::FairCommand& c = *o.fairCommand;
  // The source of the turn seeds is chosen before the first deal or shake, so that the whole
  // sample comes from it.
  if (o.seedGiven)
    TurnSeeds::Reproducible(o.seed);
  else
    TurnSeeds::FromSystem();
  std::vector<uint8_t> faces;
  std::string what;
  if (c.deals > 0) {
    if (!AuditDeals(c.deals, faces)) {
      err << "tarvona audit: interrupted after " << faces.size() << " deals\n";
      return 2;
    }
    what = std::to_string(c.deals) + " deals through the table's own dealing code";
  } else {
    std::string error;
    if (!AuditShakes(o, c.shakes, faces, error, c.json ? nullptr : &err)) {
      err << "tarvona audit: " << error << "\n";
      return 2;
    }
    char strength[64];
    // The second format has no %g; the strength is then passed all the same and ignored, which
    // printf formatting allows.
    std::snprintf(strength, sizeof strength, c.strength > 0 ? " at strength %g" : " at strengths 0.5 to 10 mixed",
                  static_cast<double>(c.strength));
    what = std::to_string(faces.size()) + " consecutive physical shakes with friends" + strength;
  }
  const AuditReport r = Analyse(faces);
  if (c.json) {
    nlohmann::json j = r.Json();
    j["what"] = c.deals > 0 ? "deals" : "shakes";
    if (c.shakes > 0 && c.strength > 0) j["strength"] = c.strength;
    if (o.seedGiven) j["seed"] = o.seed;
    out << j.dump(2) << "\n";
  } else {
    out << "tarvona audit: " << what << " (turn seeds "
        << (o.seedGiven ? "from --seed " + std::to_string(o.seed) : std::string("from the system's entropy source"))
        << ")\n"
        << r.Text();
  }
  // A failed test answers 1, apart from the 2 returned above when the sample could not be
  // gathered.
  return r.passed() ? 0 : 1;
}

}  // namespace

bool AuditDeals(long n, std::vector<uint8_t>& faces) {
  faces.clear();
  faces.reserve(static_cast<size_t>(n));
  // The player's seed of an audit is its own, fixed; the turn's number counts the deals.
  for (long i = 0; i < n; ++i) {
    // The signal is looked at once in 4096 deals, starting with the first, to keep the check
    // cheap. On a stop, faces holds the finished deals, and RunAudit reports their number.
    if (i % 4096 == 0 && StopSignalled()) return false;  // Ctrl-C or a polite kill, as the shakes audit
    const Deal d = DealForTurn(TurnSeeds::Next(), "audit", i + 1);
    // Read as the table reads the seeds it laid: from the orientation, as the engine answers it.
    int f = 0;
    // Bit s stands for seed s: with seeds 0 and 2 turned over, f is 1 + 4 = 5. Four bits keep each
    // pattern within the 0 to 15 that Analyse takes.
    for (int s = 0; s < 4; ++s)
      if (IsTurnedOver(QuatToEuler(EulerToQuat(d.seeds[static_cast<size_t>(s)].euler())))) f |= 1 << s;
    faces.push_back(static_cast<uint8_t>(f));
  }
  return true;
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
    turns = history.Recent(0);
  }
  // Only the whole-history path can arrive here empty, since an unknown single turn has already
  // returned.
  if (turns.empty()) {
    out << "no turns to verify\n";
    return 2;
  }
  // One turn is checked on its own; the whole history also row against row.
  HistoryFindings f;
  // A single turn has no neighbours loaded, so a break in the chain between rows shows only when
  // the whole history is checked.
  if (turn > 0)
    f.rows.push_back({turns[0].id, CheckTurn(turns[0])});
  else
    f = CheckHistory(turns);
  for (const HistoryFindings::Row& r : f.rows) {
    if (r.problems.empty()) out << "turn " << r.turn << ": verified\n";
    for (const std::string& p : r.problems) out << "turn " << r.turn << ": " << p << "\n";
  }
  const size_t n = f.rows.size();
  if (f.bad() == 0) {
    out << "verified: " << n << (n == 1 ? " turn" : " turns");
    // The chain is mentioned only for a whole-history check. The list runs oldest first, so
    // front() holds the link from which the kept rows start.
    if (turn == 0) out << ", the chain unbroken from " << turns.front().prevChain;
    out << "\n";
    return 0;
  }
  out << f.bad() << " of " << n << " turns disagree; the first is turn " << f.firstBad() << "\n";
  return 1;
}

int RunFairCommand(const AppOptions& o, const std::string& dataDir) {
  const AppOptions::FairCommand& c = *o.fairCommand;
  if (c.name == "audit") return RunAudit(o, std::cout, std::cerr);
  if (c.name == "client-seed") return SetClientSeed(c, dataDir);
  // The history lives in the store file; these commands never create one.
  const std::string path = dataDir + "/prefs.sqlite3";
  std::error_code ec;
  // With an error code passed, exists answers false instead of throwing, so a path that cannot be
  // examined is treated like a missing store.
  if (!std::filesystem::exists(path, ec)) {
    // For a listing, no store simply means no turns and is a success; verify has nothing to check
    // and answers 2.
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
  // The history is reached through a plain pointer from the store, so store stays in scope until
  // the command has returned.
  TurnHistory* history = store->history();
  if (!history) {
    std::cerr << "tarvona " << c.name << ": the store in " << dataDir << " has no usable history\n";
    return 2;
  }
  if (c.name == "history") return ListHistory(*history, c, std::cout);
  return VerifyHistory(*history, c.turn, std::cout, std::cerr);
}

}  // namespace tv
