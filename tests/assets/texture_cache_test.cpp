// Pictures and sounds kept between launches: read back exactly as made, made anew when the file is
// missing, damaged or from another build, and never kept without a folder or under an unsafe name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "assets/texture_cache.h"
#include "support/test_dirs.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tv::testing::MakeTestDir("texture-cache") / "cache";  // made by the cache itself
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

// A picture painted by code comes back from its kept copy without painting, yet keeps the way to
// paint itself: after letting its pixels go (as the renderer does once it uploaded them) it reads
// the kept copy again, or paints by code when the copy has gone. Read "when painted", the copy is
// not read until the pixels are asked for.
TEST_F(TextureCacheTest, AKeptPaintedPictureStandsInForThePaintingAndCanPaintAgain) {
  int paints = 0;
  auto maker = [&paints] {
    return Texture2D::Painted(4, 2, "Painted", [&paints](Texture2D& t) {
      ++paints;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, 1));
    });
  };
  const TexturePtr first = CachedTexture("painted", maker);
  ASSERT_EQ(paints, 1);
  const std::vector<uint8_t> want = std::as_const(*first).pixels();
  for (KeptRead when : {KeptRead::Now, KeptRead::WhenPainted}) {
    const bool lazy = when == KeptRead::WhenPainted;
    const TexturePtr again = CachedTexture("painted", maker, when);
    EXPECT_EQ(again->painted(), !lazy) << lazy;
    EXPECT_GT(again->version(), 1u) << "applied, so the renderer uploads it";
    EXPECT_EQ(std::as_const(*again).pixels(), want) << lazy;
    EXPECT_TRUE(again->ReleasePixels()) << lazy;
    EXPECT_EQ(std::as_const(*again).pixels(), want) << lazy << ": the kept copy read again";
    EXPECT_EQ(paints, 1) << lazy << ": the kept copy stands in for the painting";
  }
  // Made for the first time "when painted": painted, kept, and its pixels let go until asked for.
  const TexturePtr fresh = CachedTexture("painted-late", maker, KeptRead::WhenPainted);
  EXPECT_EQ(paints, 2);
  EXPECT_TRUE(fs::exists(File("painted-late")));
  EXPECT_FALSE(fresh->painted());
  EXPECT_EQ(std::as_const(*fresh).pixels(), want);
  EXPECT_EQ(paints, 2) << "read back from the kept copy";
  paints = 1;
  const TexturePtr last = CachedTexture("painted", maker);
  fs::remove(File("painted"));
  EXPECT_TRUE(last->ReleasePixels());
  EXPECT_EQ(std::as_const(*last).pixels(), want) << "painted by code, the copy gone";
  EXPECT_EQ(paints, 2);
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

// A short stereo sound with every value different.
std::shared_ptr<AudioClip> Chirp(int& made) {
  ++made;
  std::vector<float> v(2 * 300);
  for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(0.01f * static_cast<float>(i * i)) * 0.9f;
  return AudioClip::FromFloat("Chirp", v, 2, 22050);
}

// A kept sound, made or read back, can let its samples go: it reads them from the kept file, or
// makes them anew when the file has gone.
TEST_F(TextureCacheTest, AKeptSoundLetsItsSamplesGoAndReadsThemAgain) {
  auto maker = [this] { return Chirp(made); };
  const auto fresh = CachedClip("chirp", maker);
  const auto kept = CachedClip("chirp", maker);
  ASSERT_EQ(made, 1);
  const std::vector<int16_t> want = fresh->pcm();
  for (const auto& c : {fresh, kept}) {
    EXPECT_TRUE(c->ReleaseSamples());
    EXPECT_EQ(c->pcm(), want) << "from the kept file";
  }
  EXPECT_EQ(made, 1);
  fs::remove(dir / "chirp.tvsnd");
  EXPECT_TRUE(kept->ReleaseSamples());
  EXPECT_EQ(kept->pcm(), want) << "made anew";
  EXPECT_EQ(made, 2);
  SetTextureCacheFolder("");
  EXPECT_FALSE(CachedClip("chirp", maker)->ReleaseSamples()) << "nothing kept: the samples stay";
}

TEST_F(TextureCacheTest, SoundsAreKeptAndReadBackExactlyAndDamagedOnesMadeAnew) {
  auto maker = [this] { return Chirp(made); };
  const auto first = CachedClip("chirp", maker);
  ASSERT_TRUE(fs::exists(dir / "chirp.tvsnd"));
  const auto second = CachedClip("chirp", maker);
  EXPECT_EQ(made, 1) << "read back, not made again";
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name(), "Chirp");
  EXPECT_EQ(second->channels(), 2);
  EXPECT_EQ(second->frequency(), 22050);
  EXPECT_EQ(second->pcm(), first->pcm());
  EXPECT_NE(second->id(), first->id()) << "a clip of its own for the mixer";
  // A picture under the same key is another file.
  CachedTexture("chirp", Maker());
  EXPECT_EQ(CachedClip("chirp", maker)->pcm(), first->pcm());

  std::string good;
  {
    std::ifstream in(dir / "chirp.tvsnd", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string noisy = good;  // values that are no sound: made anew would change nothing, so read and mended
  const float nan = std::nanf(""), loud = 40.0f;
  std::memcpy(&noisy[noisy.size() - 8], &nan, 4);
  std::memcpy(&noisy[noisy.size() - 4], &loud, 4);
  std::ofstream(dir / "chirp.tvsnd", std::ios::binary | std::ios::trunc) << noisy;
  made = 0;
  const auto mended = CachedClip("chirp", maker);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(mended->pcm()[mended->pcm().size() - 2], 0);
  EXPECT_EQ(mended->pcm().back(), 32767);

  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 3)},
      {"longer than it says", good + "z"},
      {"another build's stamp", good.substr(0, 8) + std::string(8, '\x5a') + good.substr(16)},
      {"three channels", good.substr(0, 16) + std::string("\x03\0\0\0", 4) + good.substr(20)},
      {"absurd length", good.substr(0, 24) + std::string(8, '\x7f') + good.substr(32)},
      {"a picture's file", std::string("TVTEX1\n\0") + good.substr(8)},
  };
  for (const auto& d : damaged) {
    std::ofstream(dir / "chirp.tvsnd", std::ios::binary | std::ios::trunc) << d.bytes;
    made = 0;
    const auto c = CachedClip("chirp", maker);
    EXPECT_EQ(made, 1) << d.what;
    ASSERT_NE(c, nullptr) << d.what;
    EXPECT_EQ(c->pcm(), first->pcm()) << d.what;
    std::ifstream in(dir / "chirp.tvsnd", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good) << d.what << ": file replaced";
  }
  made = 0;
  CachedClip("../chirp", maker);
  CachedClip("../chirp", maker);
  EXPECT_EQ(made, 2) << "an unsafe name is never kept";
}

}  // namespace
}  // namespace tv
