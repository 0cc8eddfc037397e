// The key setting is read once per process, at first use: this program sets it before that.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/prefs/memory_pref_store.h"
#include "storage/save_load_data.h"
#include "support/process_globals_scope.h"

namespace tv {
namespace {

TEST(SaveLoadDataKeySetting, AnEightDigitSettingReplacesTheBuiltInKey) {
  setenv("TARVONA_SAVE_KEY", "11111111", 1);
  EXPECT_EQ(SaveLoadData::khoaBiMat(), "11111111");
  MemoryPrefStore store;
  testing::ProcessGlobalsScope globals(nullptr, &store);
  SaveLoadData::SaveData("moneyTotal", "125", true);
  EXPECT_EQ(store.GetString("moneyTotalmh"), SaveLoadData::MaHoaVigenere("125", "11111111"));
  EXPECT_NE(store.GetString("moneyTotalmh"), SaveLoadData::MaHoaVigenere("125", std::string(SaveLoadData::kDefaultKey)));
  EXPECT_EQ(SaveLoadData::LoadData("moneyTotal", true), "125");
}

}  // namespace
}  // namespace tv
