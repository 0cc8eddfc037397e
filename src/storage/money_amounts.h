#pragma once
// The amounts the game gives the player, whole dollars: one home for each, read by the code that
// pays it and by every text that promises it.
namespace tv {

/// A first start, or a wallet whose stored value is missing or cannot be trusted, starts here;
/// so does the record wallet until one is stored.
inline constexpr int kStartingWallet = 25;
/// The out-of-money box's grant.
inline constexpr int kOutOfMoneyGrant = 25;
/// A rewarded advertisement pays this.
inline constexpr int kRewardAdAmount = 100;

}  // namespace tv
