// The fuzz targets under a built-in random-input driver: each target gets its real inputs (the
// shipped scripts and catalogue, a few stored values) and a stream of mutations of them (bytes
// flipped, cut, repeated, spliced with random ones). TARVONA_FUZZ_RUNS sets how many inputs a
// target gets (the suite makes 20,000; the long label 2,000,000). With clang, the libFuzzer
// programs of TARVONA_FUZZ=ON search far more widely.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Seeds(const std::string& kind) {
  std::vector<std::string> seeds;
  const fs::path src(TARVONA_SOURCE_DIR);
  if (kind == "script") {
    for (const auto& e : fs::directory_iterator(src / "tests" / "scripts"))
      if (e.path().extension() == ".txt") seeds.push_back(ReadFile(e.path()));
    seeds.push_back("at 1 touch 0 down 10 20\nat 1.5 accel 0 0 -1\nat 2 click CleanBet\nat 3 screen 800 480\n");
  } else if (kind == "catalogue") {
    seeds.push_back(ReadFile(src / "data" / "house_ads.json"));
    seeds.push_back(R"({"promotions":[{"id":"a","format":"banner","title":{"en":"x","vi":"y"},"colours":{"accent":"#ff00ff80"}}]})");
  } else {
    for (const char* s : {"25", "16777216", "999999999", "-5", "1e3", "nan", "inf", "0.1", "string", "int", "float",
                          "2027-01-05", "12345678901234567890", "3XHF", ";UH"})
      seeds.emplace_back(s);
  }
  return seeds;
}

std::string Mutate(std::string s, std::mt19937& rng, const std::vector<std::string>& seeds) {
  const int steps = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < steps; ++k) {
    const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 7) {
      case 0: if (!s.empty()) s[at % s.size()] ^= static_cast<char>(1 << (rng() % 8)); break;  // a bit flipped
      case 1: s.insert(at, 1, static_cast<char>(rng() % 256)); break;                             // a byte in
      case 2: if (!s.empty()) s.erase(at % s.size(), 1 + rng() % 8); break;                       // bytes out
      case 3: s.resize(at); break;                                                                // cut short
      case 4: s.insert(at, s.substr(at, rng() % 64)); break;                                      // repeated
      case 5: {                                                                                   // spliced
        const std::string& other = seeds[rng() % seeds.size()];
        const size_t from = other.empty() ? 0 : rng() % other.size();
        s.insert(at, other.substr(from, rng() % 128));
        break;
      }
      default: {  // a number from the edges
        static const char* edges[] = {"2147483648", "-2147483649", "1e39", "0x10", "9223372036854775807", "\n", "#", " "};
        s.insert(at, edges[rng() % 8]);
      }
    }
  }
  return s;
}

void Drive(const std::string& kind, int (*target)(const uint8_t*, size_t)) {
  const char* runs = std::getenv("TARVONA_FUZZ_RUNS");
  const long n = runs ? std::max(1L, std::atol(runs)) : 20000;
  const std::vector<std::string> seeds = Seeds(kind);
  ASSERT_FALSE(seeds.empty());
  std::mt19937 rng(2501);
  for (const std::string& s : seeds) target(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  std::string last = seeds[0];
  for (long i = 0; i < n; ++i) {
    // Mostly from a seed, sometimes on from the last input (deeper changes), now and then noise.
    std::string in;
    switch (rng() % 8) {
      case 0: last = Mutate(last, rng, seeds); in = last; break;
      case 1: in.resize(rng() % 256); for (char& c : in) c = static_cast<char>(rng() % 256); break;
      default: in = Mutate(seeds[rng() % seeds.size()], rng, seeds);
    }
    if (last.size() > 1 << 16) last = seeds[0];
    target(reinterpret_cast<const uint8_t*>(in.data()), in.size());
  }
}

TEST(RandomInputs, TheScriptParserTakesOrRefusesAnyText) { Drive("script", fuzz::ScriptParser); }
TEST(RandomInputs, TheAdCatalogueTakesOrSkipsAnyText) { Drive("catalogue", fuzz::AdCatalogue); }
TEST(RandomInputs, TheStoresTextParsersTakeAnyText) { Drive("store", fuzz::StoreTexts); }

}  // namespace
}  // namespace tv
