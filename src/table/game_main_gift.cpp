// GameMain: the gift a day. The table's first opening of a calendar day against the computer
// pays the day's gift (DailyGift) into the wallet and stores it in the wallet's own transaction
// together with the day it was given for, so that it is given once a day and never lost or given
// twice by a crash. A store that refuses the write gives no gift: it would come again at the next
// opening. With friends there is no money, and no gift.
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "flow/modules.h"
#include "storage/money_record.h"
#include "table/daily_gift.h"
#include "table/game_main.h"
#include "table/gift_panel.h"
#include "table/table_texts.h"

namespace tv {

int GameMain::GiveDailyGift() {
  PrefStore* prefs = services.prefs;
  if (!isPlayWithCom || !prefs) return 0;
  const std::optional<int64_t> today = DailyGift::Today();
  if (!today) return 0;
  const auto last = DailyGift::ParseDay(prefs->GetString(DailyGift::kDayKey, ""));
  const bool dayKnown = prefs->lastRead() != ReadState::Unreadable;
  const int streak = prefs->GetInt(DailyGift::kStreakKey, 0);
  // The day of the last gift unknown (the store cannot be read): no gift given twice on a guess.
  if (!dayKnown || prefs->lastRead() == ReadState::Unreadable) return 0;
  const std::optional<DailyGift> gift = DailyGift::Due(*today, last, streak);
  if (!gift || !AddValue(gift->amount)) return 0;
  const bool stored = MoneyRecord::Save(static_cast<int>(_moneyTotal), StakesOnMat(), [&] {
    prefs->SetString(DailyGift::kDayKey, DailyGift::DayText(*today));
    prefs->SetInt(DailyGift::kStreakKey, gift->streak);
  });
  if (!stored) {
    AddValue(-gift->amount);
    Log::Warning("table: the day's gift could not be stored; it waits for the next opening");
    return 0;
  }
  Log::Info("table: the day's gift, $" + std::to_string(gift->amount) + " (day " + std::to_string(gift->streak) +
            " in a row)");
  const TableTexts& t = TableTexts::For(Modules::language());
  giftPanel->Show(t.giftTitle, "+$" + std::to_string(gift->amount),
                  gift->streak == 1 ? std::string(t.giftFirstDay) : std::to_string(gift->streak) + " " + t.giftDaysInRow);
  return gift->amount;
}

}  // namespace tv
