#pragma once
// The fairness commands of the tarvona program:
//   tarvona history [--json] [--limit N]   the settled turns, newest last
//   tarvona verify [TURN]                  deals each revealed turn again from its seed and checks
//                                          it against its commitment and its recorded result
//   tarvona audit --deals N | --shakes N [--json]
#include <iosfwd>
#include <string>

#include "app/app_options.h"

namespace tv {

class TurnHistory;

/// Runs o.fairCommand against the store in `dataDir`; answers the exit code.
int RunFairCommand(const AppOptions& o, const std::string& dataDir);

/// What `verify` finds wrong with one turn of the history, or empty when it is verified.
std::string VerifyTurn(const struct TurnRecord& turn);

/// `verify`: every kept turn against the computer (or only `turn` when it is not 0). Exit code 0
/// when every checked turn is verified, 1 when one disagrees, 2 when there is nothing to check.
int VerifyHistory(TurnHistory& history, int64_t turn, std::ostream& out, std::ostream& err);

/// `audit --deals n`: n turn seeds (from the --seed chain when given, else the system) dealt by
/// the table's own dealing code and read as the table reads seeds.
std::vector<uint8_t> AuditDeals(long n);

}  // namespace tv
