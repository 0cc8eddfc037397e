// The window size from the outside: --window WxH sizes the screen the game lays itself out on,
// and so the state dump, its buttons and the picture a --screenshot writes. (A program of its own:
// the pictures go through the system's GL driver.)
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using tv::testing::Outcome;
using tv::testing::Tarvona;

fs::path TempDir(const std::string& name) { return tv::testing::FreshTempDir("window", name); }

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  std::array<unsigned char, 24> h{};
  in.read(reinterpret_cast<char*>(h.data()), h.size());
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

// --window sizes the screen the game lays itself out on: the dump, its buttons and the picture.
TEST(Window, TheSizeIsTheScreenOfTheDumpAndOfTheScreenshot) {
  const fs::path data = TempDir("window");
  for (auto [w, h] : {std::pair{480, 640}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    const fs::path png = data / (size + ".png");
    const Outcome r = Tarvona("--headless --scene GameMain --frames 3 --dump-state --window " + size +
                              " --screenshot " + png.string() + " --data-dir " + data.string());
    ASSERT_EQ(r.code, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["screen"]["width"], w);
    EXPECT_EQ(j["screen"]["height"], h);
    EXPECT_EQ(PngSize(png), std::pair(w, h));
    for (const auto& b : j["buttons"]) {
      const auto& rect = b["rect"];
      EXPECT_TRUE(rect[0] >= 0 && rect[1] >= 0 && rect[0].get<double>() + rect[2].get<double>() <= w + 0.5 &&
                  rect[1].get<double>() + rect[3].get<double>() <= h + 0.5)
          << b.dump();
    }
  }
}

}  // namespace
