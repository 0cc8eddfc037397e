/*
 * Checks recorded turns and reports each mismatch as a sentence, so an empty list means nothing
 * was found. CheckTurn tests one row by itself (chain hash, result, count, faces), then hands it
 * by mode to CheckFriends or to CheckComputer, which deals the turn again from its stored seed and
 * works its money out anew. CheckHistory runs CheckTurn on each row and adds what only other rows
 * can show: order, gaps, chain links, repeated seeds and the wallet carried from turn to turn. It
 * expects the rows oldest first.
 */
#include "table/turn_check.h"

#include <map>

#include "platform/services/crypto.h"
#include "table/fair_turn.h"
#include "table/player_seed.h"
#include "table/seed_deal.h"
#include "table/side_bets.h"

namespace tv {

namespace {

// One digit per seed in the deal's order, 1 for turned over, so the text compares directly with
// the row's faces.
std::string FacesText(const Deal& d) {
  std::string s;
  for (const SeedPlacement& p : d.seeds) s += p.turnedOver() ? '1' : '0';
  return s;
}

void CheckFriends(const TurnRecord& t, std::vector<std::string>& out) {
  if (t.stakeEven != 0 || t.stakeOdd != 0 || t.sideStakes != std::array<int64_t, 4>{} || t.net != 0 || t.wallet != 0 || t.riding != 0 || t.added != 0)
    out.push_back("a turn with friends moves no money, this one says stakes " + t.stakesText() + ", net " +
                  std::to_string(t.net) + ", wallet " + std::to_string(t.wallet) + ", riding " +
                  std::to_string(t.riding) + ", added " + std::to_string(t.added));
  if (!t.commitment.empty() || !t.seed.empty() || !t.clientSeed.empty())
    out.push_back("a turn with friends is a physical shake and has no seal or seeds");
}

// Problems add up, except where no deal can be made (unreadable seed or commitment, unknown
// scheme): those return at once, which skips the money checks too.
void CheckComputer(const TurnRecord& t, std::vector<std::string>& out) {
  const auto seed = Bytes32FromHex(t.seed);
  const auto commitment = Bytes32FromHex(t.commitment);
  if (!seed) {
    out.push_back("the stored seed \"" + t.seed + "\" is not 64 hexadecimal digits");
    return;
  }
  if (!commitment) {
    out.push_back("the stored commitment \"" + t.commitment + "\" is not 64 hexadecimal digits");
    return;
  }
  Deal d;
  if (t.scheme == TurnRecord::kScheme) {
    if (t.nonce != t.id) out.push_back("its nonce " + std::to_string(t.nonce) + " is not its turn number");
    if (!PlayerSeed::IsValid(t.clientSeed)) out.push_back("the player's seed \"" + t.clientSeed + "\" is not usable");
    // All 32 bytes: a seal that agreed on a prefix only would be two-faced.
    const Bytes32 hash = FairTurn::CommitmentOf(*seed, t.nonce);
    if (hash != *commitment)
      out.push_back("the seed does not match its commitment: SHA-256 of the seed and turn number is " + ToHex(hash) +
                    ", the commitment shown before the turn was " + t.commitment);
    d = DealForTurn(*seed, t.clientSeed, t.nonce);
  } else if (t.scheme == TurnRecord::kFirstScheme) {
    // In the first scheme the commitment is the hash of the seed alone, without the turn number,
    // and the player's seed plays no part in the deal.
    if (Sha256(*seed) != *commitment)
      out.push_back("the seed does not match its commitment: SHA-256 of the seed is " + ToHex(Sha256(*seed)) +
                    ", the commitment shown before the lift was " + t.commitment);
    d = FirstSchemeDeal(*seed);
  } else {
    out.push_back("scheme " + std::to_string(t.scheme) + " is no scheme of the game's");
    return;
  }
  if (d.count() != t.count)
    out.push_back("the seed deals " + std::to_string(d.count()) + " turned-over seeds, the history says " +
                  std::to_string(t.count));
  const std::string dealt = d.odd() ? "ODD" : "EVEN";
  if (t.result != dealt) out.push_back("the seed deals " + dealt + ", the history says " + t.result);
  // A first-scheme row may leave its faces empty; a row of the current scheme must have them.
  if ((t.scheme == TurnRecord::kScheme || !t.faces.empty()) && t.faces != FacesText(d))
    out.push_back("the seed deals the faces " + FacesText(d) + ", the history says \"" + t.faces + "\"");
  // The money is judged by the result and count the row states, not by the fresh deal, so a wrong
  // result is reported above and the sums are still tested against the row's own claim.
  const bool odd = t.result == "ODD";
  // EVEN and ODD pay one to one; a side spot pays its odds on its count (side_bets.h). Winning
  // stakes stay riding.
  int64_t win = odd ? t.stakeOdd : t.stakeEven, net = win - (odd ? t.stakeEven : t.stakeOdd);
  bool negative = t.stakeEven < 0 || t.stakeOdd < 0;
  // Example: 10 on EVEN, 5 on ODD and 2 on FourWhite at a count of 4 start with win 10 and net 5;
  // the spot adds 2 x 15, giving net 35, and its stake makes win 12.
  for (int i = 0; i < side_bets::kSpots; ++i) {
    const int64_t stake = t.sideStakes[static_cast<size_t>(i)];
    negative = negative || stake < 0;
    net += side_bets::Net(i, stake, t.count);
    if (side_bets::Wins(i, t.count)) win += stake;
  }
  if (negative) out.push_back("a stake below 0");
  if (t.net != net)
    out.push_back("the stakes " + t.stakesText() + " on " + t.result + " make " + std::to_string(net) +
                  ", the history says " + std::to_string(t.net));
  if (t.riding != win)
    out.push_back("the winning stake left riding is " + std::to_string(win) + ", the history says " +
                  std::to_string(t.riding));
  if (t.wallet < 0) out.push_back("a wallet below 0");
  if (t.added < 0) out.push_back("$" + std::to_string(-t.added) + " left the wallet outside a turn");
}

}  // namespace

std::vector<std::string> CheckTurn(const TurnRecord& t) {
  std::vector<std::string> out;
  // This hashes the row with the previous hash it carries itself; whether that one belongs to the
  // row before is tested in CheckHistory.
  if (ChainOf(t, t.prevChain) != t.chain) out.push_back("its chain hash does not match its fields: the row was changed");
  if (t.result != "EVEN" && t.result != "ODD") out.push_back("the result \"" + t.result + "\" is neither EVEN nor ODD");
  if (t.count < 0 || t.count > 4)
    out.push_back("a count of " + std::to_string(t.count) + " turned-over seeds");
  else if ((t.result == "ODD") != (t.count % 2 == 1))
    out.push_back(std::to_string(t.count) + " turned-over seeds are not " + t.result);
  // Empty faces pass here; CheckComputer decides whether the scheme allows them.
  if (!t.faces.empty()) {
    int ones = 0;
    bool shaped = t.faces.size() == 4;
    for (char c : t.faces) {
      shaped = shaped && (c == '0' || c == '1');
      ones += c == '1';
    }
    if (!shaped) out.push_back("the faces \"" + t.faces + "\" are not four 0s and 1s");
    else if (ones != t.count) out.push_back("the faces " + t.faces + " show " + std::to_string(ones) + " turned over, the count says " + std::to_string(t.count));
  }
  if (t.mode == "friends")
    CheckFriends(t, out);
  else if (t.mode == "computer")
    CheckComputer(t, out);
  else
    out.push_back("the mode \"" + t.mode + "\" is neither computer nor friends");
  return out;
}

// Counts rows with problems, not problems: a row with three counts once.
int HistoryFindings::bad() const {
  int n = 0;
  for (const Row& r : rows) n += r.problems.empty() ? 0 : 1;
  return n;
}

// First in row order; 0 means no row has a problem.
int64_t HistoryFindings::firstBad() const {
  for (const Row& r : rows)
    if (!r.problems.empty()) return r.turn;
  return 0;
}

HistoryFindings CheckHistory(const std::vector<TurnRecord>& rows) {
  HistoryFindings f;
  std::map<std::string, int64_t> seedSeen;
  const TurnRecord* before = nullptr;
  const TurnRecord* computerBefore = nullptr;
  for (const TurnRecord& t : rows) {
    HistoryFindings::Row row{t.id, CheckTurn(t)};
    auto& out = row.problems;
    // The first row has no predecessor, so a history may begin at any turn number. After turn 7,
    // turn 10 reports 10 - 7 - 1 = 2 missing.
    if (before) {
      if (t.id <= before->id)
        out.push_back("it comes after turn " + std::to_string(before->id) + ": out of order or repeated");
      else if (t.id > before->id + 1)
        out.push_back(std::to_string(t.id - before->id - 1) + " turn(s) missing before it");
      if (t.prevChain != before->chain)
        out.push_back("it does not continue the chain of turn " + std::to_string(before->id));
    }
    if (t.mode == "computer") {
      if (!t.seed.empty()) {
        // emplace keeps the first entry, so a later repeat names the turn that first used the
        // seed.
        auto [it, fresh] = seedSeen.emplace(t.seed, t.id);
        if (!fresh) out.push_back("it repeats the seed of turn " + std::to_string(it->second));
      }
      // Compared with the last computer turn, skipping friends turns between, as those move no
      // money.
      if (computerBefore) {
        // Wallet and riding are summed because laying or taking back a stake only moves money
        // between them. Example: 90 + 10 riding, nothing added, net 10 makes 110, which fits a
        // wallet of 90 with 20 riding.
        const int64_t expected = computerBefore->wallet + computerBefore->riding + t.added + t.net;
        if (t.wallet + t.riding != expected)
          out.push_back("the wallet does not follow from turn " + std::to_string(computerBefore->id) + ": $" +
                        std::to_string(computerBefore->wallet) + " + $" + std::to_string(computerBefore->riding) +
                        " riding + $" + std::to_string(t.added) + " added + " + std::to_string(t.net) +
                        " won makes $" + std::to_string(expected) + " with the stake riding, the history says $" +
                        std::to_string(t.wallet) + " + $" + std::to_string(t.riding));
      }
      computerBefore = &t;
    }
    before = &t;
    f.rows.push_back(std::move(row));
  }
  return f;
}

}  // namespace tv
