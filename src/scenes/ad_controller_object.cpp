// The ad controller's scene object and its scene values. It belongs in the first scene; a scene
// entered again brings a copy that removes itself, so the first controller keeps its ads.
#include "ads/ad_controller.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"
#include "table/game_main.h"
#include "table/table_tuning.h"

namespace tv {

void BuildAdController(Engine& e) {
  GameObject* obj = e.CreateObject("AdController");
  auto* ads = obj->AddComponent<AdController>();
  // Ad unit identifiers of the game's own house-ad inventory, per mobile platform.
  ads->bannerAndroid = "tarvona-android-banner";
  ads->bannerIOS = "tarvona-ios-banner";
  ads->interAnroid = "tarvona-android-interstitial";
  ads->interIOS = "tarvona-ios-interstitial";
  ads->rewardAndroid = "tarvona-android-rewarded";
  ads->rewardIOS = "tarvona-ios-rewarded";
  // The banner sits along the bottom, below the menu's buttons.
  ads->isOnTop = false;
  ads->useBanner = true;
  ads->blockAds = false;
  // A reward pays the live table against the computer, or else the stored wallet.
  ads->payLiveTable = [] {
    GameMain* table = GameMain::instance.get();
    if (!table || !GameMain::isPlayWithCom) return false;
    table->RewardAd();
    return true;
  };
  ads->payStoredWallet = [] { GameMain::RewardAdStored(kRewardAdAmount); };
}

}  // namespace tv
