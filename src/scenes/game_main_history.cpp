// The history box of the table (HistoryViewer), opened by a tap on the history board, 760 x 440
// reference units in the middle of the screen (inside the 800 x 480 every screen shape holds):
//   Card     the panel, scaled down on a screen too small for it
//   Title                               "HISTORY · the last 100 turns"
//   List     Headings, Row0..Row7        a page of turns, each row a button showing that turn
//   Detail   textDetail                  one turn whole: seal, seed, the player's seed, the check
//   Footer   Pager (‹, page, ›) or HistoryBack, and HistoryClose
#include <string>

#include "assets/table_assets.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/game_main_parts_internal.h"
#include "table/game_main.h"
#include "table/history_viewer.h"
#include "table/seal_box.h"
#include "table/table_protocol.h"

namespace tv {

namespace {
const Color kCream(0.98f, 0.95f, 0.88f, 1);
const Color kGold(1.0f, 0.84f, 0.42f, 1);
const Color kCard(0.12f, 0.07f, 0.04f, 0.97f);
constexpr float kWidth = 760, kHeight = 440;
// Rows are 34 high on a step of 36, which leaves a gap of 2 between neighbours.
constexpr float kRowHeight = 34, kRowStep = 36;
/// Column widths, reference units, left to right: turn, time, result, count, faces, stakes, net,
/// seal (740 in all, the row's width less its insets).
constexpr float kColumnWidth[HistoryViewer::kColumns] = {56, 120, 78, 56, 84, 152, 84, 110};
}  // namespace

// Builds the whole node tree once and hands the viewer pointers to the parts that change later.
// Nearly all texts start empty here. The list and the pager start out shown, the detail and the
// back button hidden, and the box itself is closed last.
GameObject* BuildHistoryViewer(Engine& e, GameMain& game, const TableAssets& a, GameObject* canvas) {
  // The box (its animation scales it as it opens and closes) holds the card (scaled to fit).
  GameObject* box = scene::UiNode(e, "HistoryBox", canvas, Vec2(0.5f), Vec2(0, 0), Vec2(kWidth, kHeight));
  auto* viewer = box->AddComponent<HistoryViewer>();
  box->AddComponent<Animator>(MakeMessageBoxController());
  GameObject* root = scene::UiNode(e, "Card", box, Vec2(0.5f), Vec2(0, 0), Vec2(kWidth, kHeight));
  scene::RoundedPanel(root, a.panel, kCard, 22, true);
  viewer->card = root;

  // For texts that must stay inside a fixed cell: a string too long for it shrinks from `size`
  // down to 8 at the smallest. The helper lambdas capture by reference, which is fine only because
  // they run during this build and are not stored.
  auto label = [&](GameObject* parent, const std::string& name, int size, Color color, TextAnchor align, bool bold) {
    Text* t = scene::UiLabel(e, parent, name, "", size, color, align, bold, 2);
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = 8;
    return t;
  };
  // Stored in buttons that outlive this function, so it captures the viewer pointer by value; a
  // reference to the local variable would dangle.
  auto toViewer = [viewer](const std::string& c) { viewer->OnCommand(c); };
  // `pos` counts from the middle of the parent's bottom edge, so a button at y 32 and 44 high
  // spans 10 to 54 above it. The Button sits on the panel and the label is its child: a press that
  // lands on the letters still finds the button through the nearest parent. Answers both objects,
  // since some callers hide the button or fill its caption later.
  auto button = [&](const std::string& name, const std::string& command, GameObject* parent, Vec2 pos, Vec2 size,
                    Color color, const std::string& text, const std::function<void(const std::string&)>& onClick) {
    GameObject* o = scene::UiNode(e, name, parent, Vec2(0.5f, 0), pos, size);
    scene::RoundedPanel(o, a.panel, color, 12, true);
    auto* b = o->AddComponent<Button>();
    b->command = command;
    b->onClick = onClick;
    Text* t = label(o, "Label", 19, kCream, TextAnchor::MiddleCenter, true);
    t->text = text;
    return std::pair{o, t};
  };

  GameObject* titleRect = scene::UiNode(e, "Title", root, Vec2(0.5f, 1), Vec2(0, -26), Vec2(kWidth - 40, 34));
  viewer->title = label(titleRect, "textTitle", 22, kGold, TextAnchor::MiddleCenter, true);

  // The page: column titles, then the rows.
  GameObject* list = scene::UiNode(e, "List", root, Vec2(0.5f, 1), Vec2(0, -48 - 4 * kRowStep - 26 / 2.0f),
                                   Vec2(kWidth - 20, 26 + HistoryViewer::kRows * kRowStep));
  viewer->list = list;
  const float listTop = (26 + HistoryViewer::kRows * kRowStep) / 2;
  // Makes one line of cells for the headings and for each row alike, so both share the same column
  // positions. x starts at the left edge, half of 740, and moves on by each width: the first cell
  // is centred at -370 + 28 = -342, the second at -314 + 60 = -254. A changed width must keep the
  // sum at 740 or the columns drift off centre.
  auto columns = [&](GameObject* parent, int size, Color color, bool bold) {
    std::vector<Text*> out;
    float x = -370;
    for (int c = 0; c < HistoryViewer::kColumns; ++c) {
      const float w = kColumnWidth[c];
      GameObject* cell = scene::UiNode(e, "Cell" + std::to_string(c), parent, Vec2(0.5f), Vec2(x + w / 2, 0), Vec2(w, 30));
      out.push_back(label(cell, "text", size, color, TextAnchor::MiddleCenter, bold));
      x += w;
    }
    return out;
  };
  GameObject* headings = scene::UiNode(e, "Headings", list, Vec2(0.5f), Vec2(0, listTop - 13), Vec2(kWidth - 20, 26));
  viewer->headings = columns(headings, 15, kGold, true);
  // With listTop at 157, row 0 is centred at 157 - 26 - 18 = 113 and row 7 at -139, whose step
  // ends exactly on the list's lower edge, -157. `rows` and `cells` are filled together, so index
  // r means the same row in both.
  for (int r = 0; r < HistoryViewer::kRows; ++r) {
    const std::string command = "HistoryRow" + std::to_string(r);
    GameObject* row = scene::UiNode(e, "Row" + std::to_string(r), list, Vec2(0.5f),
                                    Vec2(0, listTop - 26 - kRowStep * (r + 0.5f)), Vec2(kWidth - 20, kRowHeight));
    scene::RoundedPanel(row, a.panel, r % 2 ? Color(1, 1, 1, 0.05f) : Color(1, 1, 1, 0.11f), 8, true);
    auto* b = row->AddComponent<Button>();
    b->command = command;
    b->onClick = toViewer;
    viewer->rows.push_back(row);
    viewer->cells.push_back(columns(row, 16, kCream, false));
  }
  // Added after the rows, so it draws over them.
  GameObject* empty = scene::UiNode(e, "Empty", list, Vec2(0.5f), Vec2(0, 0), Vec2(400, 40));
  viewer->emptyText = label(empty, "textEmpty", 18, kCream, TextAnchor::MiddleCenter, false);

  // One turn, whole.
  GameObject* detail = scene::UiNode(e, "Detail", root, Vec2(0.5f), Vec2(0, 4), Vec2(kWidth - 48, kHeight - 130));
  Text* detailText = scene::UiLabel(e, detail, "textDetail", "", 17, kCream, TextAnchor::UpperLeft, false, 2);
  detailText->resizeTextForBestFit = true;
  detailText->resizeTextMaxSize = 17;
  detailText->resizeTextMinSize = 9;
  viewer->detailText = detailText;
  viewer->detail = detail;
  detail->SetActive(false);

  // The footer.
  const Color wood(0.46f, 0.24f, 0.1f, 0.95f), teal(0.06f, 0.36f, 0.4f, 0.95f);
  GameObject* pager = scene::UiNode(e, "Pager", root, Vec2(0.5f, 0), Vec2(-190, 32), Vec2(340, 48));
  viewer->pager = pager;
  // The pager is 48 high, so y 24 centres the arrows in it. They reach from 78 to 162 on either
  // side, clear of the page number's 70.
  button("HistoryPrev", "HistoryPrev", pager, Vec2(-120, 24), Vec2(84, 44), wood, "\u2039", toViewer);
  GameObject* pageRect = scene::UiNode(e, "Page", pager, Vec2(0.5f), Vec2(0, 0), Vec2(140, 44));
  viewer->pageText = label(pageRect, "textPage", 19, kCream, TextAnchor::MiddleCenter, true);
  button("HistoryNext", "HistoryNext", pager, Vec2(120, 24), Vec2(84, 44), wood, "\u203a", toViewer);
  // Stands where the pager stands, so only one of the two may be active at a time.
  auto back = button("HistoryBack", "HistoryBack", root, Vec2(-190, 32), Vec2(170, 44), wood, "", toViewer);
  viewer->backButton = back.first;
  viewer->backLabel = back.second;
  back.first->SetActive(false);
  // Closing goes to the table's controller, not to the viewer as the other buttons do.
  auto close = button("HistoryClose", table::kCmdHistoryClose, root, Vec2(260, 32), Vec2(170, 44), teal, "",
                      [&game](const std::string& c) { game.OnButtonClick(c); });
  viewer->closeLabel = close.second;

  // While the box is inactive, UISystem::Click finds none of its buttons, so a scripted command
  // for them fails with a logged error.
  box->SetActive(false);
  game.historyViewer = viewer;
  return box;
}

// Built like the history box, with an outer node for the animation and a card inside, but with a
// single page, so nothing within it is hidden at the start.
GameObject* BuildSealBox(Engine& e, GameMain& game, const TableAssets& a, GameObject* canvas) {
  // 680 x 300 in the middle of the screen: the whole commitment, the player's seed, the turn.
  constexpr float w = 680, h = 300;
  GameObject* box = scene::UiNode(e, "SealBox", canvas, Vec2(0.5f), Vec2(0, 0), Vec2(w, h));
  auto* seal = box->AddComponent<SealBox>();
  seal->game = &game;
  box->AddComponent<Animator>(MakeMessageBoxController());
  GameObject* root = scene::UiNode(e, "Card", box, Vec2(0.5f), Vec2(0, 0), Vec2(w, h));
  scene::RoundedPanel(root, a.panel, kCard, 22, true);
  GameObject* titleRect = scene::UiNode(e, "Title", root, Vec2(0.5f, 1), Vec2(0, -26), Vec2(w - 40, 34));
  seal->title = scene::UiLabel(e, titleRect, "textTitle", "", 22, kGold, TextAnchor::MiddleCenter, true, 2);
  // 170 high and centred 10 above the middle, the body spans 95 to -75, between the title's lower
  // edge at 107 and the buttons' top at -96.
  GameObject* bodyRect = scene::UiNode(e, "Body", root, Vec2(0.5f), Vec2(0, 10), Vec2(w - 40, h - 130));
  Text* body = scene::UiLabel(e, bodyRect, "textBody", "", 17, kCream, TextAnchor::UpperLeft, false, 2);
  body->resizeTextForBestFit = true;
  body->resizeTextMaxSize = 17;
  body->resizeTextMinSize = 9;
  seal->body = body;
  // Answers only the label, because the captions are filled in later while the buttons themselves
  // stay shown.
  auto button = [&](const std::string& name, const std::string& command, Vec2 pos, Color color,
                    const std::function<void(const std::string&)>& onClick) {
    GameObject* o = scene::UiNode(e, name, root, Vec2(0.5f, 0), pos, Vec2(200, 44));
    scene::RoundedPanel(o, a.panel, color, 12, true);
    auto* b = o->AddComponent<Button>();
    b->command = command;
    b->onClick = onClick;
    Text* t = scene::UiLabel(e, o, "Label", "", 19, kCream, TextAnchor::MiddleCenter, true, 2);
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = 19;
    t->resizeTextMinSize = 9;
    return t;
  };
  const Color wood(0.46f, 0.24f, 0.1f, 0.95f), teal(0.06f, 0.36f, 0.4f, 0.95f);
  // A new seed is handled by the box itself; the close button below goes to the table's
  // controller.
  seal->newSeedLabel = button("SealNewSeed", SealBox::kCmdNewSeed, Vec2(-170, 32), wood,
                              [seal](const std::string& c) { seal->OnCommand(c); });
  seal->closeLabel = button("SealClose", table::kCmdSealClose, Vec2(200, 32), teal,
                            [&game](const std::string& c) { game.OnButtonClick(c); });
  box->SetActive(false);
  // The controller keeps the component, while the caller gets the object that carries it.
  game.sealBox = seal;
  return box;
}

}  // namespace tv
