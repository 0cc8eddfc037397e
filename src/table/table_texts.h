#pragma once
// The table's texts in the two languages (1 = Vietnamese, any other value English).
#include <string>

namespace tv {

struct TableTexts {
  std::string odd, even;        ///< side names for the mat labels
  std::string oddVni, evenVni;  ///< result words, in the result label's VNI font encoding
  std::string titleAddTotal, addTotal, exit, cancel;  ///< out-of-money box
  std::string titleWarning, contenWarning, ok;        ///< bet-limit box
  std::string notSaved;  ///< shown beside the wallet while the store cannot be written
  std::string turnedOver;  ///< under the result word, after the count of turned-over seeds
  std::string giftTitle, giftFirstDay, giftDaysInRow;  ///< the day's gift: "2 days in a row"

  static const TableTexts& For(int language) {
    static const TableTexts vietnamese{
        "Lẻ", "Chẵn", "Leû", "Chaün",
        "HẾT CHÂN TIỀN", "Bạn đã nhẵn túi, Chọn ĐƯỢC để được trợ cấp $25. Cảm ơn!", "ĐƯỢC", "HỦY",
        "QUÁ NHIỀU TIỀN",
        "Bạn chỉ có thể đặt tối đa 100 tờ tiền. Nếu muốn đặt nhiều hơn, cần phải nâng mức cược.", "ĐÃ HIỂU",
        "Không thể lưu tiến trình", "hạt úp",
        "QUÀ MỖI NGÀY", "Ngày đầu tiên", "ngày liên tiếp"};
    static const TableTexts english{
        "Odd", "Even", "Odd", "Even",
        "OUT OF MONEY", "The amount remaining in your wallet $0. Click OK to be offered $25. Thank you!", "OK",
        "CANCEL", "TOO MUCH MONEY",
        "You can only book up to 100 coins. If you want to put more, need to raise the bet.", "OK",
        "Progress cannot be saved", "turned over",
        "DAILY GIFT", "First day", "days in a row"};
    return language == 1 ? vietnamese : english;
  }
};

}  // namespace tv
