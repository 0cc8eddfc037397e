#pragma once
// Checking the turn history: each row against its own fields (the seal against the seed, the deal
// of the seeds against the faces, count and result, the money against the stakes; a turn with
// friends moves no money) and each row against the one before it (numbers one apart, the chain
// going on, the wallet following from the last turn against the computer). docs/FAIRNESS.md
// states the rules; tools/verify_history.py checks the same with Python's standard library.
#include <string>
#include <vector>

#include "platform/prefs/turn_history.h"

namespace tv {

/// What is wrong with one row on its own (empty: nothing).
std::vector<std::string> CheckTurn(const TurnRecord& t);

struct HistoryFindings {
  struct Row {
    int64_t turn = 0;
    std::vector<std::string> problems;  ///< empty: verified
  };
  std::vector<Row> rows;
  int bad() const;
  /// The first row with a problem, or 0.
  int64_t firstBad() const;
};

/// Every row, oldest first as the history lists them, on its own and against the rows before it.
HistoryFindings CheckHistory(const std::vector<TurnRecord>& rows);

}  // namespace tv
