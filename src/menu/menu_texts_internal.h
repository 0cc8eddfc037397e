#pragma once
// Every text the menu writes, in English and in Vietnamese: the settings box (MenuSettingTexts),
// and the 3D buttons' labels, the quit, information and converter boxes (MenuTexts).
#include <string>

#include "storage/language.h"

namespace tv {

struct MenuTexts {
  Phrase playFriend, playComputer, setting, infor, quit, other, rate;
  Phrase titleQuit, okQuit, cancelQuit, contentQuit;
  Phrase titleInfor, okInfor, cancelInfor, contentInfor0, contentInfor1, contentInfor2;
  Phrase titleMMoney, okMMoney;
  /// The record line's words before the amount.
  Phrase highMoney;

  static const MenuTexts& For(Language language);
};

struct MenuSettingTexts {
  Phrase title, aSound, bSound, lang, typeDis, ok, cancel, on, off, language, type;
  Phrase fullScreen;  ///< the desktop window's full-screen switch
  Phrase sideBets;    ///< the table's side-bet spots switch
  Phrase privacy;     ///< the entry that opens the consent form again
  Phrase privacyOpen; ///< its button

  static const MenuSettingTexts& For(Language language);
  /// "ON"/"BẬT" for a volume of exactly 1, else "OFF"/"TẮT".
  const std::string& OnOff(float volume) const { return volume == 1 ? on : off; }
  /// "TYPE 1", "TYPE 2", else "TYPE 3" (or "LOẠI ...").
  std::string Type(int typeDis) const { return type + " " + std::to_string(typeDis == 1 || typeDis == 2 ? typeDis : 3); }
};

/// Where players write to, in the information pages.
inline constexpr const char* kSupportAddress = "support@orvik.games";

}  // namespace tv
