#pragma once
// Every value the game keeps in its store, in one catalogue: the key, the kind of row it is kept
// in, and what it means. Readers and writers name the entry here (`stored::kLanguage`), never the
// key's text, so a key is spelt once and a reader cannot ask for another kind than the writer
// wrote. The keys' spellings are those earlier versions of the game stored under: they stay.
//
// Values written through SaveLoadData (kind Checked) are string rows with a check copy beside
// them, under the key with SaveLoadData::kCheckSuffix added.
#include <string>

#include "platform/prefs/pref_store.h"

namespace tv::stored {

/// One stored value. It converts to the key's text, so the store's calls take it as it is.
struct Key {
  const char* name;
  PrefType type;         ///< the row's kind
  bool checked = false;  ///< written through SaveLoadData, with a check copy
  operator std::string() const { return name; }  // NOLINT: a key is its name to the store
};

// --- Money (MoneyRecord, the table, the menu's record line) ---
/// The wallet, whole dollars, without what lies on the mat.
inline constexpr Key kMoneyTotal{"moneyTotal", PrefType::String, true};
/// What lay on the mat when the wallet was last written (paid back at the next start).
inline constexpr Key kMoneyStake{"moneyStake", PrefType::String, true};
/// The largest wallet ever held, whole dollars.
inline constexpr Key kHighMoney{"highMoney", PrefType::String, true};
/// The note value the table stakes with.
inline constexpr Key kMoneyBet{"moneyBet", PrefType::Float};
/// The day of the last daily gift (YYYY-MM-DD) and how many days in a row it has been taken.
inline constexpr Key kGiftDay{"giftDay", PrefType::String};
inline constexpr Key kGiftStreak{"giftStreak", PrefType::Int};

// --- Settings (the menu's settings box) ---
/// The language: 1 Vietnamese, any other value English (storage/language.h).
inline constexpr Key kLanguage{"strLang", PrefType::Int};
/// The dish style, 1 to 3.
inline constexpr Key kTypeDis{"intTypeDis", PrefType::Int};
/// The action sounds' and the background music's volumes, 0 or 1.
inline constexpr Key kAudioAction{"audioAction", PrefType::Float};
inline constexpr Key kAudioBackground{"audioBackground", PrefType::Float};
/// The table's banknote sounds: 1 on.
inline constexpr Key kTableSounds{"intASound", PrefType::Int};
/// 1: the desktop window fills the screen; 0 or none: a window.
inline constexpr Key kFullScreen{"fullScreen", PrefType::Int};
/// 1: the table shows the side-bet spots; 0 or none: it is as it always was.
inline constexpr Key kSideBets{"sideBets", PrefType::Int};

// --- The player and the game's own prompts ---
/// The player's name.
inline constexpr Key kName{"strName", PrefType::String};
/// Menu visits counted towards the rating prompt.
inline constexpr Key kCountRate{"countRate", PrefType::Int};
/// 1 once the first-turn hint has been shown through to a result.
inline constexpr Key kHintFirstTurn{"hintFirstTurn", PrefType::Int};
/// The player's own seed, mixed into every deal against the computer.
inline constexpr Key kClientSeed{"clientSeed", PrefType::String};
/// A turn whose seeds were seen and which is not settled yet (its number, seeds and stakes, as
/// JSON): the next start settles it by its deal.
inline constexpr Key kTurnSeen{"turnSeen", PrefType::String};

// --- Advertising ---
/// Other than 0: banner and interstitial ads are off (rewarded ads stay).
inline constexpr Key kRemoveAd{"RemoveAd", PrefType::Int};
/// The consent form's answer: "accepted" or "declined".
inline constexpr Key kConsentAnswer{"consentAnswer", PrefType::String};

/// The whole catalogue.
inline constexpr Key kAll[] = {kMoneyTotal, kMoneyStake,  kHighMoney, kMoneyBet,    kGiftDay,       kGiftStreak,
                               kLanguage,   kTypeDis,     kAudioAction, kAudioBackground, kTableSounds, kFullScreen, kSideBets,
                               kName,       kCountRate,   kHintFirstTurn, kClientSeed, kTurnSeen, kRemoveAd,     kConsentAnswer};

}  // namespace tv::stored
