#include "table/seal_box.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/crypto.h"
#include "platform/ui/text.h"
#include "flow/modules.h"
#include "table/game_main.h"
#include "table/player_seed.h"

namespace tv {

namespace {
struct SealTexts {
  const char* title;
  const char* sealed;
  const char* yourSeed;
  const char* nextSeed;
  const char* last;
  const char* serverSeed;
  const char* none;
  const char* newSeed;
  const char* close;
};
constexpr SealTexts kEnglish{"THE SEAL · TURN ",
                             "Sealed before the turn began: SHA-256 of the server seed and the turn number",
                             "Your seed in this turn: ",
                             "From the next turn: ",
                             "Last result: turn ",
                             ", server seed ",
                             "No result yet: the server seed of each turn is shown with its result.",
                             "NEW SEED",
                             "CLOSE"};
constexpr SealTexts kVietnamese{"NIÊM PHONG · VÁN ",
                                "Niêm phong trước khi ván bắt đầu: SHA-256 của hạt giống máy và số ván",
                                "Hạt giống của bạn trong ván này: ",
                                "Từ ván sau: ",
                                "Kết quả trước: ván ",
                                ", hạt giống máy ",
                                "Chưa có kết quả: hạt giống máy của mỗi ván được công bố cùng kết quả.",
                                "HẠT GIỐNG MỚI",
                                "ĐÓNG"};
}  // namespace

void SealBox::Open() {
  if (!game) return;
  const SealTexts& t = Modules::language() == Language::Vietnamese ? kVietnamese : kEnglish;
  const FairTurn& f = game->fairTurn();
  const std::string hex = ToHex(f.commitment);
  if (title) title->text = t.title + std::to_string(f.nonce);
  PrefStore* store = engine().Get<PrefStore>();
  const std::string next = store ? PlayerSeed::Current(*store) : f.clientSeed;
  std::string text = std::string(t.sealed) + "\n" + hex.substr(0, 32) + "\n" + hex.substr(32) + "\n" + t.yourSeed +
                     f.clientSeed + "\n";
  if (next != f.clientSeed) text += t.nextSeed + next + "\n";
  const FairTurn& r = game->revealedTurn();
  text += r.revealed ? t.last + std::to_string(r.nonce) + t.serverSeed + ToHex(r.serverSeed) : std::string(t.none);
  if (body) body->text = text;
  if (newSeedLabel) newSeedLabel->text = t.newSeed;
  if (closeLabel) closeLabel->text = t.close;
}

void SealBox::OnCommand(const std::string& command) {
  if (command != kCmdNewSeed) return;
  if (PrefStore* store = engine().Get<PrefStore>()) PlayerSeed::Set(*store, PlayerSeed::Fresh());
  Open();
}

void SealBox::DumpState(nlohmann::json& out) const {
  out["sealBox"] = {{"open", gameObject()->activeInHierarchy()},
                    {"title", title ? title->text : ""},
                    {"body", body ? body->text : ""}};
}

}  // namespace tv
