#pragma once
// The fairness commands of the tarvona program:
//   tarvona history [--json] [--limit N]   the settled turns, newest last
//   tarvona verify [TURN]                  checks every kept row (or one): each seal against its
//                                          seed, each deal against its faces and result, the money,
//                                          and row against row the numbers, the chain and wallets
//   tarvona audit --deals N | --shakes N [--strength S] [--json]
//   tarvona fair client-seed [TEXT]        sets the player's seed (a fresh one without TEXT)
#include <iosfwd>
#include <string>

#include "app/app_options.h"

namespace tv {

class TurnHistory;

/// Runs o.fairCommand against the store in `dataDir`; answers the exit code.
int RunFairCommand(const AppOptions& o, const std::string& dataDir);

/// `verify`: every kept turn of both modes (or only `turn` when it is not 0). Exit code 0 when every
/// row is verified, 1 when one disagrees (the first named last), 2 when there is nothing to check.
int VerifyHistory(TurnHistory& history, int64_t turn, std::ostream& out, std::ostream& err);

/// `audit --deals n`: n turn seeds (from the --seed chain when given, else the system) dealt by
/// the table's own dealing code and read as the table reads seeds.
/// The face patterns of `n` deals; stops early (and answers false, `faces` holding those done)
/// when SIGINT or SIGTERM comes.
bool AuditDeals(long n, std::vector<uint8_t>& faces);

}  // namespace tv
