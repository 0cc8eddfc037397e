// The history board at the bottom left of the table's screen, under the mat's corner:
//   [ bead road: 5 columns of 4 dots ] [ EVEN 52% · ODD 48% (100 turns) ]
//                                      [ Record $480                     ]
//                                      [ Turn 12 · sealed                ]
//                                      [ 3f9a1c2e... (32 hex digits)     ]
// The whole board is a button: a tap opens the history box (game_main_history.cpp).
#include "assets/table_assets.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scenes/game_main_layout.h"
#include "scenes/game_main_parts_internal.h"
#include "table/game_main.h"
#include "table/history_board.h"
#include "table/table_protocol.h"

namespace tv {

namespace {
namespace L = table_layout;
constexpr float kBead = 12;     // dot diameter, reference units
constexpr float kBeadStep = 15;  // from one dot to the next
constexpr float kPad = 8;
const Color kBoardColor(0.1f, 0.06f, 0.03f, 0.8f);
const Color kLine(0.98f, 0.95f, 0.88f, 1);
const Color kSeal(1.0f, 0.84f, 0.42f, 1);

Image* Rounded(GameObject* o, const TableAssets& a, Color color, float radius) {
  return scene::RoundedPanel(o, a.panel, color, radius, false);
}
}  // namespace

void BuildHistoryBoard(Engine& e, GameMain& game, const TableAssets& a, GameObject* canvas) {
  constexpr int kColumns = HistoryBoard::kBeads / HistoryBoard::kBeadRows;
  const float roadW = kColumns * kBeadStep, roadH = HistoryBoard::kBeadRows * kBeadStep;
  const float textW = 228;
  const Vec2 size(kPad * 3 + roadW + textW, roadH + kPad * 2);

  GameObject* board = e.CreateObject("HistoryBoard", &canvas->transform());
  // Pinned by its bottom-left corner, which stays put when the board grows on an upright screen.
  auto* rect = board->AddComponent<UIRect>();
  UIRect::Place(*rect, Vec2(0, 0), Vec2(8, 6), size);
  rect->pivot = Vec2(0, 0);
  // A tap on the board opens the history box.
  scene::RoundedPanel(board, a.panel, kBoardColor, 12, true);
  auto* open = board->AddComponent<Button>();
  open->command = table::kCmdHistory;
  open->onClick = [&game](const std::string& c) { game.OnButtonClick(c); };
  auto* hb = board->AddComponent<HistoryBoard>();
  hb->game = &game;
  // Room to grow: below the mat's near edge, left of the reset and take-back buttons.
  hb->matNearEdge = Vec3(0, L::kMatTop, -L::kMatDepth / 2);
  hb->rightReserve = 150;

  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < HistoryBoard::kBeadRows; ++r) {
      GameObject* dot = e.CreateObject("Bead", &board->transform());
      const Vec2 at(-size.x / 2 + kPad + kBeadStep * (c + 0.5f), size.y / 2 - kPad - kBeadStep * (r + 0.5f));
      UIRect::Place(*dot->AddComponent<UIRect>(), Vec2(0.5f), at, Vec2(kBead));
      hb->beads.push_back(Rounded(dot, a, Color(1, 1, 1, 0.14f), kBead / 2));
    }

  // Rows from the top: the share and the record a line each, the seal two (its turn, then 32 hex
  // digits of its commitment, large enough to read and compare).
  auto line = [&](const std::string& name, float top, float h, int fontSize, Color color) {
    GameObject* o = e.CreateObject(name, &board->transform());
    const Vec2 at(-size.x / 2 + kPad * 2 + roadW + textW / 2, size.y / 2 - kPad - top - h / 2);
    UIRect::Place(*o->AddComponent<UIRect>(), Vec2(0.5f), at, Vec2(textW, h));
    auto* t = o->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleLeft;
    t->fontStyle = FontStyle::Bold;
    t->raycastTarget = false;
    // One line each, whatever the language: a long line shrinks rather than wraps.
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    t->resizeTextMinSize = 8;
    return t;
  };
  const float row = roadH * 0.27f;
  hb->shareText = line("textShare", 0, row, 14, kLine);
  hb->recordText = line("textRecord", row, row, 14, kSeal);
  hb->sealText = line("textSeal", 2 * row, roadH - 2 * row, 14, kLine);
  // The seal line is a button of its own (above the board's): a tap opens the seal box.
  hb->sealText->raycastTarget = true;
  auto* seal = hb->sealText->gameObject()->AddComponent<Button>();
  seal->command = table::kCmdSeal;
  seal->onClick = [&game](const std::string& c) { game.OnButtonClick(c); };
}

}  // namespace tv
