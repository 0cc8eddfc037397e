// Pictures kept between launches: read back exactly as made, made anew when the file is missing,
// damaged or from another build, and never kept without a folder or under an unsafe name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/texture_cache.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tarvona-texture-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    SetTextureCacheFolder(dir.string());
  }
  void TearDown() override {
    SetTextureCacheFolder("");
    fs::remove_all(dir);
  }
  // A small picture with every byte different, its modes not the defaults.
  std::function<TexturePtr()> Maker() {
    return [this] {
      ++made;
      auto t = std::make_shared<Texture2D>(5, 3, "Patterned");
      for (size_t i = 0; i < t->pixels().size(); ++i) t->pixels()[i] = static_cast<uint8_t>(i * 7 + 3);
      t->filterMode = FilterMode::Point;
      t->wrapMode = TextureWrapMode::Clamp;
      t->Apply();
      return t;
    };
  }
  fs::path File(const std::string& key) const { return dir / (key + ".tvtex"); }

  fs::path dir;
  int made = 0;
};

TEST_F(TextureCacheTest, SecondAskReadsTheKeptPictureBackExactly) {
  const TexturePtr first = CachedTexture("pattern", Maker());
  ASSERT_TRUE(fs::exists(File("pattern")));
  const TexturePtr second = CachedTexture("pattern", Maker());
  EXPECT_EQ(made, 1) << "read back, not made again";
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->width(), 5);
  EXPECT_EQ(second->height(), 3);
  EXPECT_EQ(second->name(), "Patterned");
  EXPECT_EQ(second->filterMode, FilterMode::Point);
  EXPECT_EQ(second->wrapMode, TextureWrapMode::Clamp);
  EXPECT_EQ(second->pixels(), first->pixels());
  EXPECT_GT(second->version(), 1u) << "applied, so the renderer uploads it";
}

TEST_F(TextureCacheTest, DamagedOrForeignFilesAreMadeAnewAndReplaced) {
  CachedTexture("pattern", Maker());
  std::string good;
  {
    std::ifstream in(File("pattern"), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 5)},
      {"longer than it says", good + "xyz"},
      {"another build's stamp", good.substr(0, 8) + std::string(8, '\x5a') + good.substr(16)},
      {"not ours", std::string(good.size(), 'q')},
      {"absurd size", good.substr(0, 16) + std::string("\xff\xff\xff\x7f", 4) + good.substr(20)},
  };
  for (const auto& d : damaged) {
    std::ofstream(File("pattern"), std::ios::binary | std::ios::trunc) << d.bytes;
    made = 0;
    const TexturePtr t = CachedTexture("pattern", Maker());
    EXPECT_EQ(made, 1) << d.what;
    ASSERT_NE(t, nullptr) << d.what;
    EXPECT_EQ(t->width(), 5) << d.what;
    std::ifstream in(File("pattern"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good) << d.what << ": file replaced";
  }
}

TEST_F(TextureCacheTest, NothingIsKeptWithoutAFolderOrUnderAnUnsafeName) {
  for (const char* key : {"../escape", "a/b", "", "dot.name"}) {
    made = 0;
    EXPECT_NE(CachedTexture(key, Maker()), nullptr) << key;
    CachedTexture(key, Maker());
    EXPECT_EQ(made, 2) << key << ": made each time";
  }
  EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.tvtex"));
  SetTextureCacheFolder("");
  made = 0;
  CachedTexture("pattern", Maker());
  CachedTexture("pattern", Maker());
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(fs::exists(File("pattern")));
}

}  // namespace
}  // namespace tv
