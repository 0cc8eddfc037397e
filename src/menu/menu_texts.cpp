/*
 * Holds the menu's wording as complete tables, one per language for each text type, and hands out
 * the one that matches a Language. MenuTexts is filled by two builder functions, while
 * MenuSettingTexts is spelled out inside its own For. The tables are const and built once, so a
 * change of language means calling For again and rewriting the labels, never editing a table.
 */
#include "menu/menu_texts_internal.h"

namespace tv {

namespace {

MenuTexts English() {
  // Designated initializers must follow the order in which the header declares the fields. A field
  // left out does not fall back to the other language, so new wording has to be added to both
  // builders. Neighbouring literals are joined with nothing between them, so each piece of a long
  // text has to carry its own space at the seam.
  return MenuTexts{
      .playFriend = "Play with\na friend",
      .playComputer = "Play with the\ncomputer",
      .setting = "Setting",
      .infor = "Information",
      .quit = "Quit",
      .other = "Privacy\nPolicy",
      .rate = "Rate",
      .titleQuit = "QUIT GAME",
      .okQuit = "OK",
      .cancelQuit = "CANCEL",
      .contentQuit = "Are you sure you want to quit?",
      .titleInfor = "INFORMATION",
      .okInfor = "NEXT",
      .cancelInfor = "CANCEL",
      .contentInfor0 =
          "Tarvona is a game adapted from the game Xoc Dia (Dish shaking). A folk game of Vietnam. This game is quite "
          "popular in Vietnam, it has been abused and become one of the gambling game, a social vice in Vietnam. "
          "Contents "
          "of the game is simple,we just need just 4 objects with 2 discriminative faces in 1 plate .After that we "
          "bowl up "
          "on top to cover the change face-changing of the 4 objects while it is being shaken up. When opening ,the "
          "bowl "
          "returns results even or odd, who bet right with the results will be the winner.",
      .contentInfor1 =
          "Designer: Korvel\nCoder: Orvik Studio - Korvel\nOther: the Tarvona team\nBackground music:\n"
          "Lanterns on the River - Orvik Studio",
      .contentInfor2 = std::string("Version: 2.2\nAll questions (Guide, copyright issues) should be sent to ") +
                       kSupportAddress + ". Having fun!",
      .titleMMoney = "CURRENCY CONVERTER",
      .okMMoney = "OK",
      .highMoney = "High money: "};
}

MenuTexts Vietnamese() {
  // The version number is written out here and in the English table, so both must change together,
  // while the support address comes from one shared constant. The std::string around the first
  // part is needed because two plain character pointers cannot be added. highMoney ends in a space
  // because the amount follows it directly.
  return MenuTexts{
      .playFriend = "Chơi với\nbạn",
      .playComputer = "Chơi với\nmáy",
      .setting = "Cài đặt",
      .infor = "Thông tin",
      .quit = "Thoát",
      .other = "Chính sách",
      .rate = "Đánh giá",
      .titleQuit = "THOÁT RA",
      .okQuit = "ĐƯỢC",
      .cancelQuit = "HỦY",
      .contentQuit = "Bạn có thật sự muốn thoát!",
      .titleInfor = "THÔNG TIN",
      .okInfor = "TIẾP",
      .cancelInfor = "HỦY",
      .contentInfor0 =
          "Tarvona là một trò chơi được chuyển thể từ trò chơi Xóc Đĩa. Một trò chơi dân gian của người Việt Nam. Trò "
          "chơi này khá thịnh hành tại Việt Nam, Nó đã bị lạm dụng và trở thành một trong các trò chơi cờ bạc, một tệ "
          "nạn "
          "xã hội tại Việt Nam. Nội dung của trò chơi hết sức đơn giản, chỉ cần 4 vật thể có 2 mặt phân biệt để trong "
          "1 "
          "cái đĩa và up 1 chiếc bát đè lên để che đi sự thay đổi mặt của 4 vật thể kia trong khi xóc nó lên. Khi mở "
          "bát "
          "kết quả trả về là chẵn hay lẻ, kẻ nào đặt cược đúng với kết quả thì sẽ thắng.",
      .contentInfor1 =
          "Đồ họa: Korvel\nLập trình: Orvik Studio - Korvel\nKhác: nhóm Tarvona\nÂm nhạc nền:\n"
          "Đèn lồng bên sông - Orvik Studio",
      .contentInfor2 = std::string("Phiên bản: 2.2\nMọi thắc mắc (Cách chơi, vấn đề bản quyền) có thể gửi tới ") +
                       kSupportAddress + ". Chúc các bạn vui vẻ!",
      .titleMMoney = "MỆNH GIÁ TIỀN",
      .okMMoney = "ĐƯỢC",
      .highMoney = "Kỷ lục: "};
}

}  // namespace

const MenuTexts& MenuTexts::For(Language language) {
  // Both tables are built on the first call, whichever language is asked for, and live until the
  // process ends, so a caller may keep a reference to one.
  static const MenuTexts en = English(), vi = Vietnamese();
  return InLanguage(language, en, vi);
}

const MenuSettingTexts& MenuSettingTexts::For(Language language) {
  // The settings words follow the same build-once rule, but en and vi are separate statics
  // initialised in turn on the first call.
  static const MenuSettingTexts en{.title = "SETTING",
                                   .aSound = "Actions sound:",
                                   .bSound = "Background sound:",
                                   .lang = "Language:",
                                   .typeDis = "Type dishes:",
                                   .ok = "OK",
                                   .cancel = "CANCEL",
                                   .on = "ON",
                                   .off = "OFF",
                                   .language = "ENGLISH",
                                   .type = "TYPE",
                                   .fullScreen = "Full screen:",
                                   .sideBets = "Side bets:",
                                   .privacy = "Privacy choices",
                                   .privacyOpen = "CHANGE"};
  // type carries no trailing space because Type() adds one before the number: LOẠI with 2 gives
  // "LOẠI 2". The language entry is the name of the table's own language, so the box shows the
  // current choice without a lookup of its own.
  static const MenuSettingTexts vi{.title = "CÀI ĐẶT",
                                   .aSound = "Âm thao tác:",
                                   .bSound = "Âm nhạc nền:",
                                   .lang = "Ngôn ngữ:",
                                   .typeDis = "Loại bát đĩa:",
                                   .ok = "ĐƯỢC",
                                   .cancel = "HỦY",
                                   .on = "BẬT",
                                   .off = "TẮT",
                                   .language = "VIỆT NAM",
                                   .type = "LOẠI",
                                   .fullScreen = "Toàn màn hình:",
                                   .sideBets = "Cược phụ:",
                                   .privacy = "Lựa chọn riêng tư",
                                   .privacyOpen = "THAY ĐỔI"};
  // The English table goes before the Vietnamese one, as in MenuTexts::For; both have the same
  // type, so the compiler would not notice a swap.
  return InLanguage(language, en, vi);
}

}  // namespace tv
