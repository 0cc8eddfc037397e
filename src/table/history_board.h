#pragma once
// HistoryBoard: the table's record of past turns, shown beside the mat.
//   - a bead road: the last 20 results of this mode as dots in columns of four, read top to
//     bottom and left to right, red for ODD, white for EVEN;
//   - the share of EVEN and ODD over the last 100 turns of this mode;
//   - against the computer, the record wallet (the stored "highMoney") and the current turn's
//     seal: the fingerprint of its commitment before the lift, its seed once the result is out.
// It reads the store's history when it starts and follows the table's results from then on.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tv {

class GameMain;
class Image;
class Text;

class HistoryBoard : public Component {
  TV_COMPONENT_NOCOPY(HistoryBoard)

 public:
  static constexpr int kBeads = 20;
  static constexpr int kBeadRows = 4;
  static constexpr int kShareTurns = 100;

  // --- Scene references ---
  GameMain* game = nullptr;
  /// kBeads dots, column by column, each column top to bottom.
  std::vector<Image*> beads;
  Text* shareText = nullptr;
  Text* recordText = nullptr;
  Text* sealText = nullptr;

  void Start() override;
  void Update() override;
  void DumpState(nlohmann::json& out) const override;

  /// Results of this mode, oldest first ("EVEN" / "ODD"), the last kShareTurns of them.
  const std::deque<std::string>& results() const { return results_; }

 private:
  void Refresh();
  std::deque<std::string> results_;
  int64_t nextTurn_ = 1;
  /// What the board last showed: the result seen and whether the seal was revealed.
  std::string seenResult_;
  bool seenRevealed_ = false;
  std::string seenFingerprint_;
};

}  // namespace tv
