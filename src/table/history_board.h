#pragma once
// HistoryBoard: the table's record of past turns, shown beside the mat.
//   - a bead road: the last 20 results of this mode as dots in columns of four, read top to
//     bottom and left to right, red for ODD, white for EVEN;
//   - the share of EVEN and ODD over the last 100 turns of this mode;
//   - against the computer, the record wallet (the stored "highMoney") and the current turn's
//     seal: the fingerprint of its commitment before the lift, its seed once the result is out.
// It reads the store's history when it starts and follows the table's results from then on.
// On a screen held upright the canvas follows the screen's width, which leaves the board small
// with room above it: there it grows from its bottom-left corner (see ScaleFor).
#include <deque>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/services/crypto.h"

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

  /// How much the board grows (1 .. kMostScale) to fill `room`, reference units, without leaving it.
  static float ScaleFor(Vec2 board, Vec2 room);
  static constexpr float kMostScale = 1.8f;

  // --- Where the board may grow (set by the scene) ---
  /// The world point on the mat's edge nearest the player: the board stays below it.
  Vec3 matNearEdge{0, 0, 0};
  /// Reference units kept free at the right of the screen's bottom edge (the buttons there).
  float rightReserve = 0;
  /// The gap kept round the board, reference units.
  float margin = 8;

  void Start() override;
  void Update() override;
  void DumpState(nlohmann::json& out) const override;

  /// Results of this mode, oldest first ("EVEN" / "ODD"), the last kShareTurns of them.
  const std::deque<std::string>& results() const { return results_; }

 private:
  void Refresh();
  void FitToRoom();
  std::deque<std::string> results_;
  int64_t nextTurn_ = 1;
  /// What the board last showed: the result seen and whether the seal was revealed.
  std::string seenResult_;
  bool seenRevealed_ = false;
  Bytes32 seenCommitment_{};  // compared every frame: the bytes, not their hex
};

}  // namespace tv
