#pragma once
// The table's texts in the two languages; storage/language.h tells how the tables are built.
// Amounts in the texts come from the table's tuning, so a text cannot promise another grant or
// note limit than the table keeps.
#include <string>

#include "storage/language.h"
#include "table/table_tuning.h"

namespace tv {

struct TableTexts {
  Phrase odd, even;                               ///< side names for the mat labels
  Phrase oddVni, evenVni;                         ///< result words, in the result label's VNI font encoding
  Phrase titleAddTotal, addTotal, exit, cancel;   ///< out-of-money box
  Phrase titleWarning, contenWarning, ok;         ///< bet-limit box
  Phrase notSaved;                                ///< shown beside the wallet while the store cannot be written
  Phrase turnedOver;                              ///< under the result word, after the count of turned-over seeds
  Phrase giftTitle, giftFirstDay, giftDaysInRow;  ///< the day's gift: "2 days in a row"
  /// Shown on the not-saved line when the store found its file damaged at launch.
  Phrase saveRecovered, saveUnreadable;
  Phrase betsClosed;  ///< a stake refused between a peek under the bowl and the result
  Phrase noVideo;     ///< the "+$100" button when no rewarded video can be shown
  /// The side-bet spots: all four seeds turned over (white up), none, three, one.
  Phrase sideFourWhite, sideFourRed, sideThreeWhite, sideThreeRed;

  static const TableTexts& For(Language language) {
    static const std::string grant = std::to_string(kOutOfMoneyGrant);
    static const std::string noteLimit = std::to_string(kMaxNotesPerSide);
    static const TableTexts vietnamese{.odd = "Lẻ",
                                       .even = "Chẵn",
                                       .oddVni = "Leû",
                                       .evenVni = "Chaün",
                                       .titleAddTotal = "HẾT CHÂN TIỀN",
                                       .addTotal = "Bạn đã nhẵn túi, Chọn ĐƯỢC để được trợ cấp $" + grant + ". Cảm ơn!",
                                       .exit = "ĐƯỢC",
                                       .cancel = "HỦY",
                                       .titleWarning = "QUÁ NHIỀU TIỀN",
                                       .contenWarning = "Bạn chỉ có thể đặt tối đa " + noteLimit +
                                                        " tờ tiền. Nếu muốn đặt nhiều hơn, cần phải nâng mức cược.",
                                       .ok = "ĐÃ HIỂU",
                                       .notSaved = "Không thể lưu tiến trình",
                                       .turnedOver = "hạt úp",
                                       .giftTitle = "QUÀ MỖI NGÀY",
                                       .giftFirstDay = "Ngày đầu tiên",
                                       .giftDaysInRow = "ngày liên tiếp",
                                       .saveRecovered = "Bản lưu bị hỏng; đã được khôi phục",
                                       .saveUnreadable = "Không đọc được bản lưu; đã giữ lại một bản sao",
                                       .betsClosed = "Đã khoá cược cho đến khi nhấc bát",
                                       .noVideo = "Hiện chưa có video — hãy thử lại sau",
                                       .sideFourWhite = "4 TRẮNG",
                                       .sideFourRed = "4 ĐỎ",
                                       .sideThreeWhite = "3 TRẮNG",
                                       .sideThreeRed = "3 ĐỎ"};
    static const TableTexts english{
        .odd = "Odd",
        .even = "Even",
        .oddVni = "Odd",
        .evenVni = "Even",
        .titleAddTotal = "OUT OF MONEY",
        .addTotal = "The amount remaining in your wallet $0. Click OK to be offered $" + grant + ". Thank you!",
        .exit = "OK",
        .cancel = "CANCEL",
        .titleWarning = "TOO MUCH MONEY",
        .contenWarning =
            "You can only book up to " + noteLimit + " coins. If you want to put more, need to raise the bet.",
        .ok = "OK",
        .notSaved = "Progress cannot be saved",
        .turnedOver = "turned over",
        .giftTitle = "DAILY GIFT",
        .giftFirstDay = "First day",
        .giftDaysInRow = "days in a row",
        .saveRecovered = "Your save was damaged; it was recovered",
        .saveUnreadable = "Your save could not be read; a copy is kept",
        .betsClosed = "Bets are closed until the bowl is lifted",
        .noVideo = "No video right now — try again soon",
        .sideFourWhite = "FOUR WHITE",
        .sideFourRed = "FOUR RED",
        .sideThreeWhite = "THREE WHITE",
        .sideThreeRed = "THREE RED"};
    return InLanguage(language, english, vietnamese);
  }
};

}  // namespace tv
