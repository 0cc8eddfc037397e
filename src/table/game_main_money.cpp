// GameMain: stakes, banknotes and the wallet. Money moves only through AddValue, which keeps the
// wallet whole, never below 0, and frozen while its enciphered shadow disagrees with it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/material.h"
#include "platform/render/resources.h"
#include "platform/text/text_mesh.h"
#include "platform/services/random.h"
#include "platform/ui/text.h"
#include "flow/modules.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "assets/note_values.h"
#include "table/dolar_move.h"
#include "table/game_main.h"
#include "table/note_spot_internal.h"
#include "table/seen_turn.h"
#include "table/table_protocol.h"
#include "table/table_texts.h"
#include "table/table_tuning.h"
#include "storage/stored_keys.h"

namespace tv {

namespace {
std::string WholeText(float v) { return std::to_string(static_cast<long long>(v)); }
}  // namespace

void GameMain::LoadWallet() {
  _moneyBet = services.prefs->GetFloat(stored::kMoneyBet, 1);
  if (!IsNoteValue(_moneyBet)) _moneyBet = 1;  // no banknote exists for any other value
  // A turn seen by a session that ended before its result is settled by its deal; then a stake
  // left on the mat by a session that never took it back is the player's: into the wallet.
  SeenTurn::SettleLeftOver(*services.prefs);
  MoneyRecord::RefundStakes();
  const std::optional<int> start = MoneyRecord::StartingWallet();
  // A store that cannot be read and knows nothing of the wallet: not a new player. Nothing is
  // played or stored until it can be read (tried again with the save retries).
  const bool wasUnread = walletUnread;
  walletUnread = isPlayWithCom && !start;
  _moneyTotal = static_cast<float>(start.value_or(0));
  if (walletUnread) {
    if (!wasUnread) Log::Warning("table: the wallet cannot be read now; it is neither played nor stored until it can be");
    unsavedMoney = true;
    saveRetryIn = kSaveRetryEvery;
  } else if (isPlayWithCom && MoneyRecord::LoadStake() > 0) {
    // A refund the store would not take is in the wallet in play: stored with the first save
    // that goes through.
    unsavedMoney = true;
    saveRetryIn = 0;
  }
  if (wasUnread && !walletUnread) Log::Info("table: the wallet could be read: $" + WholeText(_moneyTotal));
  _moneyTotalMH = SaveLoadData::MaHoa(WholeText(_moneyTotal));
}

void GameMain::SaveMoney() {
  if (!isPlayWithCom || !WalletIntact()) return;
  SaveAnswered(MoneyRecord::Save(static_cast<int>(_moneyTotal),
                                 StakesOnMat(),
                                 [&] { WritePendingTurns(); }));
  ShowSaveState();
}

void GameMain::WritePendingTurns() {
  TurnHistory* history = services.prefs ? services.prefs->history() : nullptr;
  if (!history || pendingTurns.empty()) return;
  const size_t written = pendingTurns.size();
  for (TurnRecord& t : pendingTurns) {
    if (!history->Append(t)) return;  // the transaction fails with it; every turn stays queued
  }
  // Out of the queue only once the rows are committed, with the wallet they paid.
  services.prefs->AfterCommit([this, written] {
    pendingTurns.erase(pendingTurns.begin(), pendingTurns.begin() + static_cast<long>(std::min(written, pendingTurns.size())));
  });
}

void GameMain::SaveAnswered(bool stored) {
  // Turns still queued (their history could not start yet, say) are tried again too.
  unsavedMoney = !stored || !pendingTurns.empty();
  if (unsavedMoney) saveRetryIn = kSaveRetryEvery;
  ShowSaveState();
}

void GameMain::RetrySave(float dt) {
  if (!unsavedMoney) return;
  saveRetryIn -= dt;
  if (saveRetryIn > 0) return;
  saveRetryIn = kSaveRetryEvery;
  if (walletUnread) {
    LoadWallet();
    UpdateValue();
    if (walletUnread) return;
  }
  if (isPlayWithCom && WalletIntact()) {
    SaveValue();
  } else {
    SaveAnswered(services.prefs->Transaction([&] {
      WritePendingTurns();
      return true;
    }));
  }
}

void GameMain::ShowSaveState() {
  if (!textNotSaved) return;
  const PrefStore* prefs = services.prefs;
  const bool notice = storeNoticeLeft > 0;
  const bool cannot = notice || (isPlayWithCom && (walletUnread || (prefs && !prefs->canSave())));
  const std::string& says = notice ? storeNotice : static_cast<const std::string&>(TableTexts::For(Modules::language()).notSaved);
  if (textNotSaved->text != says) textNotSaved->text = says;
  // The label sits on a panel of its own: the panel shows or hides with it.
  Transform* panel = textNotSaved->gameObject()->transform().parent();
  GameObject* line = panel ? panel->gameObject() : textNotSaved->gameObject();
  if (line->activeSelf() != cannot) line->SetActive(cannot);
}

bool GameMain::TakeStakesBack() {
  // Leaving the table, quitting, a closed window: what lies on the mat goes back to the wallet.
  if (!isPlayWithCom) return false;
  const int stakes = StakesOnMat();
  if (stakes <= 0 || !AddValue(stakes)) return false;
  _setLeft = _setRight = 0;
  _setSide = {};
  return true;
}

int GameMain::NoteValueOf(const GameObject* note) {
  // A note's tag is one character followed by its value.
  const std::string& tag = note->tag();
  if (tag.size() < 2) return 0;
  int v = 0;
  for (size_t i = 1; i < tag.size(); ++i) {
    if (tag[i] < '0' || tag[i] > '9') return 0;
    v = v * 10 + (tag[i] - '0');
  }
  return v;
}

int GameMain::notesEven() const {
  int n = 0;
  for (auto& r : inLeft) n += r ? 1 : 0;
  return n;
}

int GameMain::notesOdd() const {
  int n = 0;
  for (auto& r : inRight) n += r ? 1 : 0;
  return n;
}

std::vector<Vec3> GameMain::notePlaces(bool even) const {
  std::vector<Vec3> out;
  for (const auto& r : even ? inLeft : inRight) {
    const GameObject* note = r.get();
    if (!note) continue;
    const auto* dm = note->GetComponent<DolarMove>();
    out.push_back(dm ? dm->_curPos : note->transform().position());
  }
  return out;
}

void GameMain::CreateBet(float _temBet, bool _isRespaw) {
  if (IsPastNoteLimit(inLeft.size()) || IsPastNoteLimit(inRight.size())) return;

  if (_isRespaw) {
    // All in: spend the whole wallet in notes of this value or smaller. A refused placement
    // (the wallet did not change) ends the spread.
    while (_moneyTotal > 0) {
      const float before = _moneyTotal;
      CreateBet(_temBet, false);
      if (_moneyTotal == before) break;
    }
    PlayAt(soundMove, kTableCentre, Modules::volumeA);
    return;
  }

  if (_temBet <= _moneyTotal) {
    const Vec3 p = PointerWorldPoint();
    const float rx = Random::Range(-kNoteScatter, kNoteScatter);
    const float rz = Random::Range(-kNoteScatter, kNoteScatter);
    const int face = Random::Range(1, 3);
    // On the stake's own half, clear of the plate, wherever the held finger has slid to.
    const Vec3 spot = NotePlaceOnHalf(Vec3(p.x + rx, 0, p.z + rz), isLeft);
    GameObject* note = LayNote(static_cast<int>(_temBet), face, spot);
    if (!note) return;
    if (isLeft) inLeft.push_back(note->ref());
    if (isRight) inRight.push_back(note->ref());
    return;
  }

  // The note is worth more than the wallet: step down once and spread the rest.
  CreateBet(LowerNoteValue(_temBet), true);
}

GameObject* GameMain::LayNote(int value, int face, Vec3 spot) {
  GameObject* templ = engine().FindTemplate(std::to_string(value) + (face == 1 ? table::kNoteFront : table::kNoteBack));
  if (!templ) {
    Log::Error("no banknote template for the value " + std::to_string(value));
    return nullptr;
  }
  // The wallet pays first: a refused charge lays no note, so no stake without its money.
  if (!AddValue(-value)) return nullptr;
  GameObject* note = engine().Instantiate(templ, spot, Quat(1, 0, 0, 0));
  note->SetActive(true);
  if (auto* move = note->GetComponent<DolarMove>()) {
    move->_withSound = services.prefs->GetInt(stored::kTableSounds, 1) == 1;
  }
  return note;
}

void GameMain::MoveBet() {
  const Vec3 p = PointerWorldPoint();
  auto move = [&](std::vector<Ref<GameObject>>& from, std::vector<Ref<GameObject>>& to, float& fromStake,
                  float& toStake, bool toEven) {
    for (auto& r : from) {
      GameObject* note = r.get();
      if (!note) continue;
      Transform& t = note->transform();
      t.SetPosition(Vec3(t.position().x, kNoteHeight, t.position().z));
      const float rx = Random::Range(-kNoteScatter, kNoteScatter);
      const float rz = Random::Range(-kNoteScatter, kNoteScatter);
      if (auto* dm = note->GetComponent<DolarMove>()) dm->_curPos = NotePlaceOnHalf(Vec3(p.x + rx, 0, p.z + rz), toEven);
      const int v = NoteValueOf(note);
      fromStake -= static_cast<float>(v);
      toStake += static_cast<float>(v);
      to.push_back(r);
    }
    PlayAt(soundMove, kTableCentre, Modules::volumeA);
    from.clear();
  };
  if (isLeft && _setRight > 0) move(inRight, inLeft, _setRight, _setLeft, true);
  if (isRight && _setLeft > 0) move(inLeft, inRight, _setLeft, _setRight, false);
}

void GameMain::SendNoteAway(GameObject* note, Vec3 target) {
  if (!note) return;
  if (auto* dm = note->GetComponent<DolarMove>()) {
    dm->_curPos = target;
    dm->_curScale = Vec3(0);
  }
  engine().Destroy(note, kNoteRemoveDelay);
}

void GameMain::CleanBet(const std::string& _styleClean) {
  struct Side {
    std::vector<Ref<GameObject>>& notes;
    float& stake;
  };
  // EVEN, ODD, then the side-bet spots (which hold nothing while they are off).
  std::vector<Side> sides{{inLeft, _setLeft}, {inRight, _setRight}};
  for (int i = 0; i < side_bets::kSpots; ++i) sides.push_back({inSide[static_cast<size_t>(i)], _setSide[static_cast<size_t>(i)]});
  // Every note of a side flies to `target` and its whole stake goes through the wallet.
  auto sweep = [&](Side& s, Vec3 target) {
    for (auto& r : s.notes) SendNoteAway(r.get(), target);
    PlayAt(soundMove, kTableCentre, Modules::volumeA);
    s.notes.clear();
    AddValue(static_cast<int>(s.stake));
    s.stake = 0;
    UpdateValue();
  };

  if (_styleClean == table::kCleanLeft || _styleClean == table::kCleanRight) {
    // Sweep a losing side into the table centre (its stake was already set to 0 by the settling,
    // which stored the money).
    Side& s = _styleClean == table::kCleanLeft ? sides[0] : sides[1];
    if (!s.notes.empty()) sweep(s, kTableCentre);
    return;
  }
  if (_styleClean != table::kCleanAllBet) return;
  if (isDoubleClick) {
    // Take everything back to the wallet.
    for (Side& s : sides)
      if (!s.notes.empty()) sweep(s, kWalletSpot);
    isDoubleClick = false;
  } else {
    // Take the last note of each side back.
    for (Side& s : sides) {
      if (s.notes.empty()) continue;
      GameObject* note = s.notes.back().get();
      const int v = note ? NoteValueOf(note) : 0;
      SendNoteAway(note, kWalletSpot);
      s.stake -= static_cast<float>(v);
      AddValue(v);
      s.notes.pop_back();
      UpdateValue();
    }
    PlayAt(soundMove, kTableCentre, Modules::volumeA);
  }
  SaveMoney();  // notes taken back: the wallet and the stake on the mat change together
}

void GameMain::ChangeValue() {
  if (turn.wasChangeValue) return;
  // A turn is settled only by its result, while the counted result is being shown. Pausing the
  // application or leaving the table before that pays nothing; the result still settles it later.
  if (!turn.isCountSeed) return;
  if (isPlayWithCom) {
    // The result pays or sweeps whatever the store answers: the money in play never waits on a
    // write. Then the saved wallet, the stake and the turn's history row are one write: after a
    // crash the history holds exactly the turns the stored wallet was paid for.
    const float even = _setLeft, odd = _setRight;
    const std::array<int64_t, side_bets::kSpots> side = SideStakes();
    RememberStakes();
    if (turn._countSeed % 2 == 1) {
      _setLeft = 0;
      AddValue(static_cast<int>(_setRight));
    } else {
      _setRight = 0;
      AddValue(static_cast<int>(_setLeft));
    }
    SettleSideBets();
    RecordTurn(even, odd, side);
    SaveValue();
    // The seen turn is settled: its record goes once the settlement is stored (until then a
    // next start would settle it from the store; once the turn's row is there, it drops it).
    if (!unsavedMoney) SeenTurn::Clear(*services.prefs);
    turn.seen = false;
    // Settled: the seed is shown, and the next turn sealed before anything of it happens.
    RevealTurn();
    SealNextTurn();
  }
  turn.wasChangeValue = true;
}

void GameMain::SettleSeenTurn() {
  if (!isPlayWithCom || !turn.seen || turn.wasChangeValue) return;
  turn._countSeed = fair.deal().count();
  turn.isCountSeed = true;
  ChangeValue();
  turn.isCountSeed = false;
}

bool GameMain::WalletIntact() const {
  return !walletUnread && _moneyTotalMH == SaveLoadData::MaHoa(WholeText(_moneyTotal));
}

bool GameMain::AddValue(int _value) {
  if (!WalletIntact()) return false;  // frozen
  // In whole dollars, and never past the ceiling, where a float stops counting every dollar.
  const long long n = std::min<long long>(static_cast<long long>(_moneyTotal) + _value, MoneyRecord::kCeiling);
  if (n < 0) return false;
  _moneyTotal = static_cast<float>(n);
  _moneyTotalMH = SaveLoadData::MaHoa(WholeText(_moneyTotal));
  return true;
}

void GameMain::SaveValue() {
  // The note value, the high score, the wallet and the stake on the mat: one transaction.
  if (!WalletIntact()) {
    ShowSaveState();
    return;
  }
  const int stakes = isPlayWithCom ? StakesOnMat() : 0;
  SaveAnswered(MoneyRecord::Save(static_cast<int>(_moneyTotal), stakes, [&] {
    services.prefs->SetFloat(stored::kMoneyBet, _moneyBet);
    // A high score the store cannot read now is left as it stands, never replaced on a guess.
    if (const auto text = SaveLoadData::LoadKnown(stored::kHighMoney, true)) {
      const int high = MoneyRecord::ParseAmount(*text).value_or(MoneyRecord::kStartingWallet);
      if (_moneyTotal > static_cast<float>(high)) SaveLoadData::SaveData(stored::kHighMoney, WholeText(_moneyTotal), true);
    }
    WritePendingTurns();
  }));
}

void GameMain::UpdateValue() {
  ShowSaveState();
  if (isPlayWithCom) {
    // A wallet the store could not read has no amount to show.
    moneyTotal->text = walletUnread ? "$?" : "$" + WholeText(_moneyTotal);
    moneyLeft->text = txtEVEN + ": $" + WholeText(_setLeft);
    moneyRight->text = txtODD + ": $" + WholeText(_setRight);
    UpdateSideLabels();
  } else {
    moneyLeft->text = txtEVEN;
    moneyRight->text = txtODD;
  }
}

void GameMain::ChangeImageBet() {
  if (TexturePtr picture = Resources::LoadTexture(table::kNoteFront + WholeText(_moneyBet)))
    _ImageBet->mainTexture = picture;
  Invoke(table::kCallSetIdleHandAni, kHandRestDelay);
}

void GameMain::RewardAd() {
  if (!AddValue(kRewardAdAmount)) return;
  moneyTotal->text = "$" + WholeText(_moneyTotal);
  // The wallet with the stake still on the mat, so that the stored pair always adds up.
  SaveAnswered(MoneyRecord::Save(static_cast<int>(_moneyTotal),
                                 StakesOnMat(),
                                 [&] { WritePendingTurns(); }));
}

void GameMain::RewardAdStored(int amount) {
  // No live table: the reward goes straight into the stored wallet (no stake lies on a mat).
  const std::optional<int> stored = MoneyRecord::ReadWallet(), stake = MoneyRecord::ReadStake();
  if (!stored || !stake) {
    Log::Warning("table: the store cannot be read now; the reward of $" + std::to_string(amount) + " could not be added");
    return;
  }
  const long long wallet = static_cast<long long>(*stored) + amount;
  MoneyRecord::Save(static_cast<int>(std::min<long long>(wallet, MoneyRecord::kCeiling)), *stake);
}

}  // namespace tv
