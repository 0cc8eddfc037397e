// The number text the store and the scripts use must be the same bytes in every build: a table
// of values with the text the standard library writes for them (checked in every build, the web's
// included), and, where the standard library has floating-point to_chars/from_chars, the portable
// version held against it over a sweep of float bit patterns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/number_text.h"
#include "platform/core/number_text_internal.h"

namespace tv {
namespace {

template <class T>
std::string Text(T v) {
  char buf[512];
  const auto r = NumberToText(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

template <class T>
std::string PortableText(T v) {
  char buf[512];
  const auto r = portable::ToText(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

TEST(NumberText, FloatsAreWrittenAsTheStandardLibraryWritesThem) {
  const struct { float value; const char* text; } cases[] = {
      {0.1f, "0.1"}, {2.5f, "2.5"}, {-0.0f, "-0"}, {0.0f, "0"}, {1e-7f, "1e-07"}, {1.5e-5f, "1.5e-05"},
      {1e-5f, "1e-05"}, {0.0001f, "1e-04"}, {0.001f, "0.001"}, {100000.f, "1e+05"}, {1234567.f, "1234567"},
      {16777216.f, "16777216"}, {123456789.f, "123456792"}, {1e10f, "1e+10"}, {1e15f, "1e+15"},
      {9.999999e14f, "9.999999e+14"}, {1e20f, "1e+20"}, {7e22f, "7e+22"}, {3.4028235e38f, "3.4028235e+38"},
      {1.17549435e-38f, "1.1754944e-38"}, {1e-45f, "1e-45"}, {-1234.5f, "-1234.5"}, {1.0f / 3, "0.33333334"},
      {1000.f, "1000"}, {10000.f, "10000"}, {0.30000001f, "0.3"}, {1234567.1f, "1234567.1"},
      {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.value), c.text) << c.text;
    EXPECT_EQ(PortableText(c.value), c.text) << c.text;
  }
}

TEST(NumberText, DoublesAreWrittenAsTheStandardLibraryWritesThem) {
  const struct { double value; const char* text; } cases[] = {
      {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}, {1e300, "1e+300"}, {5e-324, "5e-324"}, {123456789.0, "123456789"},
      {0.02, "0.02"}, {-2.75, "-2.75"}, {1e16, "1e+16"}, {1234567890123456.0, "1234567890123456"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.value), c.text) << c.text;
    EXPECT_EQ(PortableText(c.value), c.text) << c.text;
  }
}

TEST(NumberText, ReadingTakesWhatFromCharsTakesAndNoMore) {
  // text, whether it reads, how many characters it takes, the value read
  const struct { const char* text; bool ok; size_t used; float value; } cases[] = {
      {"1.5", true, 3, 1.5f}, {"-0.25", true, 5, -0.25f}, {"3e2", true, 3, 300.f}, {"1e", true, 1, 1.f},
      {"2.5kg", true, 3, 2.5f}, {".5", true, 2, 0.5f}, {"0x1A", true, 1, 0.f}, {"inf", true, 3, INFINITY},
      {"+1", false, 0, 0}, {" 1", false, 0, 0}, {"", false, 0, 0}, {"-", false, 0, 0}, {"abc", false, 0, 0},
      {".", false, 0, 0}, {"--1", false, 0, 0}};
  for (const auto& c : cases) {
    const std::string s = c.text;
    float v = 7, p = 7;
    const auto r = NumberFromText(s.data(), s.data() + s.size(), v);
    const auto q = portable::FromText(s.data(), s.data() + s.size(), p);
    EXPECT_EQ(r.ec == std::errc(), c.ok) << s;
    EXPECT_EQ(q.ec == std::errc(), c.ok) << s;
    if (!c.ok) continue;
    EXPECT_EQ(static_cast<size_t>(r.ptr - s.data()), c.used) << s;
    EXPECT_EQ(static_cast<size_t>(q.ptr - s.data()), c.used) << s;
    EXPECT_EQ(v, c.value) << s;
    EXPECT_EQ(p, c.value) << s;
  }
  // Out of range: the value is left as it was.
  for (const char* s : {"1e999", "1e-999"}) {
    float v = 7;
    const auto r = portable::FromText(s, s + std::char_traits<char>::length(s), v);
    EXPECT_EQ(r.ec, std::errc::result_out_of_range) << s;
    EXPECT_EQ(v, 7) << s;
  }
}

#if defined(__cpp_lib_to_chars)
TEST(NumberText, PortableFloatTextMatchesTheStandardLibraryOverASweep) {
  // Every 9973rd bit pattern of the finite floats, both signs: about 430 000 values.
  size_t checked = 0;
  for (uint64_t bits = 1; bits < 0xFFFFFFFFull; bits += 9973) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isfinite(v)) continue;
    char want[64], got[64];
    const auto w = std::to_chars(want, want + sizeof want, v);
    const auto g = portable::ToText(got, got + sizeof got, v);
    ASSERT_EQ(std::string(want, w.ptr), std::string(got, g.ptr)) << "bits " << bits;
    float back = 0;
    portable::FromText(got, g.ptr, back);
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << "bits " << bits;
    ++checked;
  }
  EXPECT_GT(checked, 400000u);
}
#endif

}  // namespace
}  // namespace tv
