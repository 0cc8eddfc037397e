/*
 * Shows past turns of the current mode as pages of rows, and one turn in full with the outcome of
 * its check. Open copies the newest matching turns out of the stored history into turns_, sets the
 * fixed texts and shows the first page. From there OnCommand drives everything: it turns pages,
 * opens the turn behind a row or goes back to the list. ShowPage and ShowTurn switch the same four
 * objects in opposite ways, so exactly one of the two views is up after either call. Update only
 * fits the card to the screen.
 */
#include "table/history_viewer.h"

#include <algorithm>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/crypto.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "flow/modules.h"
#include "table/game_main.h"
#include "table/turn_check.h"

namespace tv {

namespace {

// Holds the viewer's words in one language. The initialisers below name the fields and must keep
// the order in which they are declared here, so a new field goes in the same place in both tables.
struct ViewerTexts {
  Phrase title, empty, close, back;
  std::vector<std::string> headings;
  Phrase even, odd;            ///< results as the rows write them
  Phrase evenShort, oddShort;  ///< a side in the stakes column
  Phrase fourWhiteShort, fourRedShort, threeWhiteShort, threeRedShort;  ///< a side-bet spot there
  Phrase turn, turnedOver, seal, seed, playerSeed, none, passes, fails, friends;

  static const ViewerTexts& For(Language language) {
    // Has to be initialised before the two tables, since both build their title from it.
    static const std::string turns = std::to_string(HistoryViewer::kTurns);
    static const ViewerTexts vietnamese{
        .title = "LỊCH SỬ · " + turns + " ván gần nhất",
        .empty = "Chưa có ván nào.",
        .close = "ĐÓNG",
        .back = "QUAY LẠI",
        .headings = {"Ván", "Giờ", "Kết quả", "Số úp", "Mặt", "Tiền đặt", "Lãi/lỗ", "Niêm phong"},
        .even = "Chẵn",
        .odd = "Lẻ",
        .evenShort = "C",
        .oddShort = "L",
        .fourWhiteShort = "4T",
        .fourRedShort = "4Đ",
        .threeWhiteShort = "3T",
        .threeRedShort = "3Đ",
        .turn = "Ván",
        .turnedOver = "hạt úp",
        .seal = "Niêm phong (cho xem trước ván, trước mọi lần đặt cược)",
        .seed = "Hạt giống của ván",
        .playerSeed = "Hạt giống của người chơi",
        .none = "không có",
        .passes = "Đã kiểm tra: hạt giống khớp niêm phong và chia đúng kết quả này.",
        .fails = "Kiểm tra không đạt: ",
        .friends = "Chơi với bạn: lắc thật, không có gì để kiểm tra."};
    static const ViewerTexts english{
        .title = "HISTORY · the last " + turns + " turns",
        .empty = "No turns yet.",
        .close = "CLOSE",
        .back = "BACK",
        .headings = {"Turn", "Time", "Result", "Count", "Faces", "Stakes", "Net", "Seal"},
        .even = "EVEN",
        .odd = "ODD",
        .evenShort = "E",
        .oddShort = "O",
        .fourWhiteShort = "4W",
        .fourRedShort = "4R",
        .threeWhiteShort = "3W",
        .threeRedShort = "3R",
        .turn = "Turn",
        .turnedOver = "turned over",
        .seal = "Seal (shown before the turn, before any stake)",
        .seed = "The turn's seed",
        .playerSeed = "The player's seed",
        .none = "none",
        .passes = "Checked: the seed matches its seal and deals this result.",
        .fails = "The check fails: ",
        .friends = "Played with friends: a real shake, nothing to check."};
    // The English table is passed first, although it is defined second.
    return InLanguage(language, english, vietnamese);
  }
};

std::string LocalTime(int64_t t, const char* format) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm local{};
  localtime_r(&tt, &local);
  char out[32];
  // strftime returns 0 when the text does not fit, and the contents of the buffer are then
  // unspecified, so an empty string is returned instead. The longest format used here makes 19
  // characters, well within the 32.
  return std::strftime(out, sizeof out, format, &local) ? out : "";
}

std::string Money(int64_t v) { return "$" + std::to_string(v); }

std::string Net(int64_t net) {
  if (net > 0) return "+" + Money(net);
  // The sign goes ahead of the dollar sign and is the true minus character, not a hyphen: -500
  // reads −$500.
  if (net < 0) return "\u2212" + Money(-net);
  return Money(0);
}

/// The four seeds' faces as the row keeps them ("0110", seed 1 first): white for a seed turned
/// over, red for one that is not; "–" for a row kept from before the history held them.
std::string Faces(const TurnRecord& t) {
  if (t.faces.size() != 4) return "\u2013";
  std::string s;
  // The colours are markup inside the string, so the text that shows it must interpret colour
  // tags.
  for (char c : t.faces) s += c == '1' ? "<color=#f7f2e6>\u25cf</color>" : "<color=#e0322a>\u25cf</color>";
  return s;
}

// Lists only the sides that hold a stake, separated by spaces: 200 on EVEN and 50 on three white
// reads "E$200 3W$50" in English. With no stake at all the cell shows a dash.
std::string Stakes(const TurnRecord& t, const ViewerTexts& x) {
  std::string s;
  auto add = [&](const std::string& side, int64_t v) {
    if (v <= 0) return;
    if (!s.empty()) s += " ";
    s += side + Money(v);
  };
  add(x.evenShort, t.stakeEven);
  add(x.oddShort, t.stakeOdd);
  // The side-bet spots: four white, four red, three white, three red.
  const std::string* spots[] = {&x.fourWhiteShort, &x.fourRedShort, &x.threeWhiteShort, &x.threeRedShort};
  // The labels are matched to the stakes by position alone, so spots must keep the order of
  // sideStakes and have a label for each of its entries.
  for (size_t i = 0; i < t.sideStakes.size(); ++i) add(*spots[i], t.sideStakes[i]);
  return s.empty() ? "\u2013" : s;
}

/// A 64-digit hex string in two lines of 32, so that it reads on a phone.
std::string TwoLines(const std::string& hex) {
  return hex.size() > 32 ? hex.substr(0, 32) + "\n" + hex.substr(32) : hex;
}

}  // namespace

// Division rounded up: kRows turns fill one page and kRows + 1 need two. An empty history still
// counts as one page, which keeps the clamp in ShowPage valid and gives the empty message a page
// to stand on.
int HistoryViewer::pages() const { return std::max(1, (static_cast<int>(turns_.size()) + kRows - 1) / kRows); }

void HistoryViewer::Open() {
  // The list is a copy taken at opening. Turns played later do not shift the rows under the
  // player; they appear the next time Open runs.
  turns_.clear();
  PrefStore* prefs = engine().Get<PrefStore>();
  if (TurnHistory* h = prefs ? prefs->history() : nullptr) {
    const std::string mode = GameMain::isPlayWithCom ? "computer" : "friends";
    const std::vector<TurnRecord> all = h->Recent(0);
    // Walks from the newest turn back. The limit counts only turns of the current mode, so turns
    // of the other mode do not use up places.
    for (auto t = all.rbegin(); t != all.rend() && static_cast<int>(turns_.size()) < kTurns; ++t)
      if (t->mode == mode) turns_.push_back(*t);
  }
  const ViewerTexts& x = ViewerTexts::For(Modules::language());
  if (title) title->text = x.title;
  for (size_t i = 0; i < headings.size() && i < x.headings.size(); ++i)
    if (headings[i]) headings[i]->text = x.headings[i];
  if (closeLabel) closeLabel->text = x.close;
  if (backLabel) backLabel->text = x.back;
  ShowPage(0);
}

// Also the way back from a single turn, so it clears shown_ and restores the list and pager. The
// clamp lets callers pass a page out of range: Prev on the first page asks for -1 and stays on 0.
void HistoryViewer::ShowPage(int page) {
  page_ = std::clamp(page, 0, pages() - 1);
  shown_ = -1;
  const ViewerTexts& x = ViewerTexts::For(Modules::language());
  list->SetActive(true);
  detail->SetActive(false);
  pager->SetActive(true);
  backButton->SetActive(false);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    // Row r of page p is turn p * kRows + r, newest first. OnCommand uses the same sum to find the
    // turn behind a pressed row, so the two must change together.
    const size_t i = static_cast<size_t>(page_ * kRows + r);
    const bool used = i < turns_.size();
    rows[static_cast<size_t>(r)]->SetActive(used);
    // A row past the end is only hidden and keeps its old texts, which is why DumpState skips
    // inactive rows.
    if (!used) continue;
    const TurnRecord& t = turns_[i];
    const bool computer = t.mode == "computer";
    // The order of the cells must match that of the headings. Stakes and net are dashes in a game
    // with friends.
    const std::string cell[kColumns] = {
        std::to_string(t.id),
        LocalTime(t.time, "%m-%d %H:%M"),
        t.result == "ODD" ? x.odd : x.even,
        std::to_string(t.count),
        Faces(t),
        computer ? Stakes(t, x) : "\u2013",
        computer ? Net(t.net) : "\u2013",
        t.commitment.empty() ? "\u2013" : t.commitment.substr(0, 8),
    };
    const auto& texts = cells[static_cast<size_t>(r)];
    for (size_t c = 0; c < texts.size() && c < static_cast<size_t>(kColumns); ++c)
      if (texts[c]) texts[c]->text = cell[c];
  }
  if (emptyText) emptyText->text = turns_.empty() ? x.empty : "";
  if (pageText) pageText->text = std::to_string(page_ + 1) + " / " + std::to_string(pages());
}

// Leaves page_ as it was, so that HistoryBack returns to the page the turn was opened from.
void HistoryViewer::ShowTurn(const TurnRecord& t) {
  const ViewerTexts& x = ViewerTexts::For(Modules::language());
  shown_ = t.id;
  list->SetActive(false);
  detail->SetActive(true);
  pager->SetActive(false);
  backButton->SetActive(true);
  std::string s = "<b>" + x.turn + " " + std::to_string(t.id) + "</b> · " + LocalTime(t.time, "%Y-%m-%d %H:%M:%S") +
                  " · " + (t.result == "ODD" ? x.odd : x.even) + " (" + std::to_string(t.count) + " " + x.turnedOver +
                  ")  " + Faces(t);
  if (t.mode == "computer") {
    s += "  " + Stakes(t, x) + " · " + Net(t.net) + "\n\n";
    s += x.seal + "\n" + TwoLines(t.commitment) + "\n";
    s += x.seed + "\n" + TwoLines(t.seed) + "\n";
    s += x.playerSeed + ": " + (t.clientSeed.empty() ? x.none : t.clientSeed) + "\n\n";
    std::string why;
    // CheckTurn returns a list of problems, and an empty list means the turn passed. Several
    // problems are joined with semicolons into one line.
    for (const std::string& problem : CheckTurn(t)) why += (why.empty() ? "" : "; ") + problem;
    s += why.empty() ? "<color=#5fe07a>\u2714 " + x.passes + "</color>" : "<color=#ff7a6a>\u2718 " + x.fails + why + "</color>";
  } else {
    s += "\n\n" + x.friends;
    if (!CheckTurn(t).empty()) s += "\n<color=#ff7a6a>\u2718 " + x.fails + "</color>";
  }
  detailText->text = s;
}

void HistoryViewer::Update() {
  // The box's own animation scales the box as it opens and closes; the fit scales the card in it.
  const UIRect* rect = card ? card->GetComponent<UIRect>() : nullptr;
  const Transform* parent = transform().parent();
  const Canvas* canvas = parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr;
  // The size is a divisor below, so a card without a positive width and height is left alone.
  if (!rect || !canvas || !(rect->sizeDelta.x > 0 && rect->sizeDelta.y > 0)) return;
  const Screen& screen = engine().screen();
  const Rect area = canvas->CanvasRect(screen.width, screen.height);
  constexpr float kMargin = 6;
  // The 1 in the list means the card is shrunk when needed but never enlarged. A 600 by 400 card
  // in an area of 492 by 800 gets (492 - 12) / 600 = 0.8.
  const float fit = std::min({1.0f, (area.width - 2 * kMargin) / rect->sizeDelta.x,
                              (area.height - 2 * kMargin) / rect->sizeDelta.y});
  // An area smaller than its two margins would give a zero or negative scale; the card then keeps
  // its full size.
  const float scale = fit > 0 ? fit : 1;
  if (card->transform().localScale().x != scale) card->transform().SetLocalScale(Vec3(scale, scale, 1));
}

void HistoryViewer::OnCommand(const std::string& command) {
  if (command == "HistoryPrev") return ShowPage(page_ - 1);
  if (command == "HistoryNext") return ShowPage(page_ + 1);
  if (command == "HistoryBack") return ShowPage(page_);
  const std::string row = "HistoryRow";
  // Accepts the prefix and exactly one more character, so a row is named by a single digit:
  // "HistoryRow3" is the fourth row of the page.
  if (command.rfind(row, 0) == 0 && command.size() == row.size() + 1) {
    const int r = command.back() - '0';
    const size_t i = static_cast<size_t>(page_ * kRows + r);
    // A character that is not a digit of a valid row is refused by the range test, and a row
    // beyond a short last page by the test against turns_. The index is used only after both.
    if (r >= 0 && r < kRows && i < turns_.size()) ShowTurn(turns_[i]);
  }
}

void HistoryViewer::DumpState(nlohmann::json& out) const {
  nlohmann::json v;
  v["open"] = gameObject()->activeInHierarchy();
  v["page"] = page_ + 1;
  v["pages"] = pages();
  v["turns"] = turns_.size();
  nlohmann::json shown = nlohmann::json::array();
  for (size_t r = 0; r < rows.size(); ++r) {
    // Tests the row's own switch, not the hierarchy, so the page's rows are still dumped while a
    // single turn is shown over them.
    if (!rows[r]->activeSelf()) continue;
    nlohmann::json cellsShown = nlohmann::json::array();
    for (const Text* c : cells[r]) cellsShown.push_back(c ? c->text : "");
    shown.push_back(cellsShown);
  }
  v["rows"] = shown;
  v["shownTurn"] = shown_ < 0 ? nlohmann::json(nullptr) : nlohmann::json(shown_);
  // detailText keeps its last text after the return to the list, so shown_ decides whether it
  // counts.
  v["detail"] = shown_ < 0 || !detailText ? "" : detailText->text;
  out["historyViewer"] = v;
}

}  // namespace tv
