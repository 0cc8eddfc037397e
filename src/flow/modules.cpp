/*
 * Holds the static settings and the engine pointer, with the layout, mask, parsing and conversion
 * helpers beside them. Layout goes through GetPercentageScenes: SetPercentageRect and
 * SetPercentageVector2 multiply by its two factors, so a new screen size or KTCScenes takes effect
 * at their next call. The engine pointer is only stored here, and the functions that read through
 * it have a fallback for null.
 */
#include "flow/modules.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/number_text.h"

namespace tv {

// Values each setting has when the process starts.
int Modules::langguage = 1;
TexturePtr Modules::whiteTexture;
Vec2 Modules::KTCScenes{800, 480};
float Modules::audioVolume = 0.5f;
float Modules::radiusVolume = 5;
int Modules::teamNow = 1;
float Modules::radiusClick = 5;
float Modules::experienceTotal = 0;
float Modules::volumeB = 1;
float Modules::volumeA = 1;
bool Modules::isFirst = false;
std::string Modules::nameNextScene = "Trademark";

namespace {
Engine* g_engine = nullptr;
}

void Modules::SetEngine(Engine* engine) { g_engine = engine; }
Engine* Modules::engine() { return g_engine; }

int Modules::GetLanguage() { return langguage; }
void Modules::SetLanguage(int lang) { langguage = lang; }
int Modules::GetTeamNow() { return teamNow; }
void Modules::SetTeamNow(int team) { teamNow = team; }
float Modules::GetAudioVolume() { return audioVolume; }
float Modules::GetRadiusVolume() { return radiusVolume; }
float Modules::GetRadiusClick() { return radiusClick; }
int Modules::GetLevelTotal() { return static_cast<int>(experienceTotal); }

Vec2 Modules::GetKTCScenes() { return KTCScenes; }
float Modules::GetRatioWidthHeigh() { return KTCScenes.x / KTCScenes.y; }

Vec2 Modules::GetPercentageScenes() {
  const Screen s = g_engine ? g_engine->screen() : Screen{};
  return Vec2(static_cast<float>(s.width) / KTCScenes.x, static_cast<float>(s.height) / KTCScenes.y);
}

Rect Modules::SetPercentageRect(Rect r) {
  // Position and size scale alike, each axis by its own factor. With 800 x 480 as reference, a
  // 1600 x 960 screen gives factors of 2 and 2, so {10, 20, 100, 50} becomes {20, 40, 200, 100}.
  const Vec2 p = GetPercentageScenes();
  return Rect{r.x * p.x, r.y * p.y, r.width * p.x, r.height * p.y};
}

Vec2 Modules::SetPercentageVector2(Vec2 v) { return v * GetPercentageScenes(); }

GameObject* Modules::GetChildGameObject(GameObject* obj, const std::string& name) {
  return obj ? obj->FindChild(name) : nullptr;
}

bool Modules::IsInLayerMask(const GameObject* obj, LayerMask layerMask) {
  if (!obj) return false;
  // 1 << layer, the shift taken modulo 32, compared as signed 32-bit numbers.
  const int32_t bit = static_cast<int32_t>(1u << (static_cast<unsigned>(obj->layer()) & 31u));
  return (bit & layerMask.value) > 0;
}

bool Modules::CheckLayerMask(const std::string& nameLayer, LayerMask layerMask) {
  if (!g_engine) return false;
  const int layer = g_engine->NameToLayer(nameLayer);
  if (layer < 0) return false;
  const int32_t bit = static_cast<int32_t>(1u << (static_cast<unsigned>(layer) & 31u));
  return (bit & layerMask.value) > 0;
}

Vec3 Modules::MultiplyVector3(Vec3 one, Vec3 two) { return one * two; }

int Modules::IntParseFast(const std::string& value) {
  uint32_t result = 0;  // wrapping arithmetic
  // "42" goes 4, then 4 * 10 + 2 = 42; empty text gives 0. The sum is unsigned because too many
  // digits would overflow a signed int, which is undefined behaviour.
  for (unsigned char c : value) result = result * 10u + static_cast<uint32_t>(static_cast<int>(c) - 48);
  return static_cast<int32_t>(result);
}

bool Modules::FloatParseFast(const std::string& value, float& result) {
  // from_chars is locale-independent: the full stop is always the decimal separator.
  const char* begin = value.data();
  const char* end = begin + value.size();
  if (begin != end && *begin == '+') ++begin;
  float v = 0;
  auto [ptr, ec] = NumberFromText(begin, end, v);
  // Text left over after the number, as in "1.5x", is a failure, and so is a lone "+", which
  // leaves nothing to parse. The caller's result is written only on success.
  if (ec != std::errc() || ptr != end || begin == end) return false;
  result = v;
  return true;
}

int Modules::GetLevelCharacter(float experience) { return static_cast<int>(experience); }

namespace {
// The step as the decimal number it stands for, so 1 s is exactly 50 steps.
constexpr double kStepSeconds = 0.02;
// Stops the build if the engine's fixed step changes without this constant, since both conversions
// below depend on the two agreeing.
static_assert(static_cast<float>(kStepSeconds) == Time::kFixedDeltaTime);
}  // namespace

int Modules::TimePerFrameToSeconds(int timePerFrame) {
  // Rounds up: 50 steps give 1 second, 51 steps (1.02 s) give 2. The small subtraction keeps a
  // product that lands a hair above a whole number from being pushed to the next one.
  return static_cast<int>(std::ceil(static_cast<double>(timePerFrame) * kStepSeconds - 1e-9));
}

int Modules::SecondsToTimePerFrame(int seconds) {
  return static_cast<int>(std::ceil(static_cast<double>(seconds) / kStepSeconds - 1e-9));
}

bool Modules::CheckListRect(const std::vector<Rect>& listRect) {
  // Compares each pair once, so the cost grows with the square of the list; an empty list or a
  // single rectangle passes.
  for (size_t i = 0; i < listRect.size(); ++i)
    for (size_t j = i + 1; j < listRect.size(); ++j)
      if (listRect[i].Overlaps(listRect[j])) return false;
  return true;
}

float Modules::GetMinMaxTwoNum(bool getMin, float numOne, float numTwo) {
  if (getMin) return numOne < numTwo ? numOne : numTwo;
  return numOne > numTwo ? numOne : numTwo;
}

TexturePtr Modules::WhiteTexture() {
  if (!whiteTexture) whiteTexture = Texture2D::Solid(Color(1, 1, 1, 1), "WhiteTexture");
  return whiteTexture;
}

}  // namespace tv
