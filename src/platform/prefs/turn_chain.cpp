// The chain hash over the turn history's rows, and the texts it covers.
#include <ctime>

#include "platform/prefs/turn_history.h"
#include "platform/services/crypto.h"

#include <array>

namespace tv {

std::string TurnRecord::stakesText() const {
  if (sideStakes == std::array<int64_t, 4>{})
    return "even=" + std::to_string(stakeEven) + ",odd=" + std::to_string(stakeOdd);
  // sideStakes holds four white, four red, three white, three red; the text lists spots by name.
  return "even=" + std::to_string(stakeEven) + ",fourRed=" + std::to_string(sideStakes[1]) +
         ",fourWhite=" + std::to_string(sideStakes[0]) + ",odd=" + std::to_string(stakeOdd) +
         ",threeRed=" + std::to_string(sideStakes[3]) + ",threeWhite=" + std::to_string(sideStakes[2]);
}

std::string TurnTimeText(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return std::string(buf) + "Z";
}

std::string ChainOf(const TurnRecord& t, const std::string& prevChain) {
  // One field a line, as `history --json` shows them; no field can hold a line break (the
  // player's seed is printable ASCII).
  const std::string fields[] = {
      prevChain,
      std::to_string(t.id),
      TurnTimeText(t.time),
      t.mode,
      t.result,
      std::to_string(t.count),
      t.faces,
      t.stakesText(),
      std::to_string(t.net),
      std::to_string(t.wallet),
      std::to_string(t.riding),
      std::to_string(t.added),
      t.commitment,
      t.seed,
      t.clientSeed,
      std::to_string(t.nonce),
      std::to_string(t.scheme),
  };
  std::string text;
  for (const std::string& f : fields) {
    if (!text.empty()) text += '\n';
    text += f;
  }
  return ToHex(Sha256(text.data(), text.size()));
}

}  // namespace tv
