#include "menu/menu_texts_internal.h"

namespace tv {

namespace {

MenuTexts English() {
  MenuTexts t;
  t.playFriend = "Play width\nfriend";
  t.playComputer = "Play width\ncomputer";
  t.setting = "Setting";
  t.infor = "Information";
  t.quit = "Quit";
  t.other = "Privacy\nPolicy";
  t.rate = "Rate";
  t.titleQuit = "QUIT GAME";
  t.okQuit = "OK";
  t.cancelQuit = "CANCEL";
  t.contentQuit = "Are you sure you want to quit?";
  t.titleInfor = "INFORMATION";
  t.okInfor = "NEXT";
  t.cancelInfor = "CANCEL";
  t.contentInfor0 =
      "Tarvona is a game adapted from the game Xoc Dia (Dish shaking). A folk game of Vietnam. This game is quite "
      "popular in Vietnam, it has been abused and become one of the gambling game, a social vice in Vietnam. Contents "
      "of the game is simple,we just need just 4 objects with 2 discriminative faces in 1 plate .After that we bowl up "
      "on top to cover the change face-changing of the 4 objects while it is being shaken up. When opening ,the bowl "
      "returns results even or odd, who bet right with the results will be the winner.";
  t.contentInfor1 =
      "Designer: Korvel\nCoder: Orvik Studio - Korvel\nOther: the Tarvona team\nBackground music:\n"
      "Lanterns on the River - Orvik Studio";
  t.contentInfor2 = std::string("Version: 2.2\nAll questions (Guide, copyright issues) should be sent to ") +
                    kSupportAddress + ". Having fun!";
  t.titleMMoney = "CURRENCY CONVERTER";
  t.okMMoney = "OK";
  t.highMoney = "High money: ";
  return t;
}

MenuTexts Vietnamese() {
  MenuTexts t;
  t.playFriend = "Chơi với\nbạn";
  t.playComputer = "Chơi với\nmáy";
  t.setting = "Cài đặt";
  t.infor = "Thông tin";
  t.quit = "Thoát";
  t.other = "Chính sách";
  t.rate = "Đánh giá";
  t.titleQuit = "THOÁT RA";
  t.okQuit = "ĐƯỢC";
  t.cancelQuit = "HỦY";
  t.contentQuit = "Bạn có thật sự muốn thoát!";
  t.titleInfor = "THÔNG TIN";
  t.okInfor = "TIẾP";
  t.cancelInfor = "HỦY";
  t.contentInfor0 =
      "Tarvona là một trò chơi được chuyển thể từ trò chơi Xóc Đĩa. Một trò chơi dân gian của người Việt Nam. Trò "
      "chơi này khá thịnh hành tại Việt Nam, Nó đã bị lạm dụng và trở thành một trong các trò chơi cờ bạc, một tệ nạn "
      "xã hội tại Việt Nam. Nội dung của trò chơi hết sức đơn giản, chỉ cần 4 vật thể có 2 mặt phân biệt để trong 1 "
      "cái đĩa và up 1 chiếc bát đè lên để che đi sự thay đổi mặt của 4 vật thể kia trong khi xóc nó lên. Khi mở bát "
      "kết quả trả về là chẵn hay lẻ, kẻ nào đặt cược đúng với kết quả thì sẽ thắng.";
  t.contentInfor1 =
      "Đồ họa: Korvel\nLập trình: Orvik Studio - Korvel\nKhác: nhóm Tarvona\nÂm nhạc nền:\n"
      "Đèn lồng bên sông - Orvik Studio";
  t.contentInfor2 = std::string("Phiên bản: 2.2\nMọi thắc mắc (Cách chơi, vấn đề bản quyền) có thể gửi tới ") +
                    kSupportAddress + ". Chúc các bạn vui vẻ!";
  t.titleMMoney = "MỆNH GIÁ TIỀN";
  t.okMMoney = "ĐƯỢC";
  t.highMoney = "Kỷ lục: ";
  return t;
}

}  // namespace

const MenuTexts& MenuTexts::For(int language) {
  static const MenuTexts en = English(), vi = Vietnamese();
  return language == 1 ? vi : en;
}

const MenuSettingTexts& MenuSettingTexts::For(int language) {
  static const MenuSettingTexts en{"SETTING", "Actions sound:", "Background sound:", "Language:", "Type dishes:",
                                   "OK", "CANCEL", "ON", "OFF", "ENGLISH", "TYPE", "Full screen:"};
  static const MenuSettingTexts vi{"CÀI ĐẶT", "Âm thao tác:", "Âm nhạc nền:", "Ngôn ngữ:", "Loại bát đĩa:",
                                   "ĐƯỢC", "HỦY", "BẬT", "TẮT", "VIỆT NAM", "LOẠI", "Toàn màn hình:"};
  return language == 1 ? vi : en;
}

}  // namespace tv
