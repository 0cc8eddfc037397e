#pragma once
// Modules: the process-wide settings that survive a change of scene (language, the two volumes,
// the first-menu-visit flag, the scene after the start-up chain, the reference screen size) and
// the small utilities every scene uses: screen-percentage layout for the GUI pass, solid
// rectangles, scene-tree walks, layer masks, fast number parsing and step/second conversions.
// Nothing here is stored: the start-up chain and the menu copy stored values in.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "storage/language.h"

namespace tv {

class Engine;
class GameObject;
class Transform;
class Material;
class AudioClip;

/// A layer mask: bit n set means layer n is included.
struct LayerMask {
  int value = 0;
};

class Modules {
 public:
  Modules() = delete;

  // --- Settings (public) ---
  /// Reference screen size in layout units, width then height.
  static Vec2 KTCScenes;
  /// Background music volume, 0..1.
  static float volumeB;
  /// Action sound volume, 0..1.
  static float volumeA;
  /// The menu has done its once-per-launch work.
  static bool isFirst;
  /// Scene opened at the end of the start-up chain.
  static std::string nameNextScene;

  /// The engine whose screen the layout reads and whose GUI pass the drawing helpers use.
  /// The app sets it once at start.
  static void SetEngine(Engine* engine);
  static Engine* engine();

  // --- Accessors of the private settings ---
  static int GetLanguage();
  static void SetLanguage(int lang);
  /// GetLanguage as a language: Vietnamese for 1, English for any other number.
  static Language language() { return LanguageOf(GetLanguage()); }
  static int GetTeamNow();
  static void SetTeamNow(int team);
  static float GetAudioVolume();
  static float GetRadiusVolume();
  static float GetRadiusClick();
  static int GetLevelTotal();

  // --- Layout in reference units ---
  static Vec2 GetKTCScenes();
  static float GetRatioWidthHeigh();
  /// (screen width / reference width, screen height / reference height), read now, never cached.
  static Vec2 GetPercentageScenes();
  static Rect SetPercentageRect(Rect rectOrigin);
  static Vec2 SetPercentageVector2(Vec2 vectorOrigin);

  // --- Immediate-mode drawing (only inside a GUI pass) ---
  /// A 1x1 opaque white texture, made on first use.
  static TexturePtr WhiteTexture();
  static void DrawScreenRect(Rect rect, Color color);
  static void DrawScreenRectBorder(Rect rect, float thickness, Color color);

  // --- Scene-tree walks (depth first, children in order) ---
  static void GetAllMaterial(Transform* tran, const std::vector<std::string>& nameStop,
                             std::vector<std::shared_ptr<Material>>& mater);
  static void SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop, bool status);
  /// The first descendant with that name (never `obj` itself), or nullptr.
  static GameObject* GetChildGameObject(GameObject* obj, const std::string& name);

  // --- Layer masks ---
  static bool IsInLayerMask(const GameObject* obj, LayerMask layerMask);
  static bool CheckLayerMask(const std::string& nameLayer, LayerMask layerMask);

  // --- Audio ---
  static void PlayAudioClipLoop(std::shared_ptr<AudioClip> audio, Transform* tran);

  // --- Numbers ---
  static Vec3 MultiplyVector3(Vec3 one, Vec3 two);
  /// Digits to a number with no sign and no validation: each character adds its code minus 48.
  static int IntParseFast(const std::string& value);
  /// Culture-independent float parsing; false on malformed text.
  static bool FloatParseFast(const std::string& value, float& result);
  static int GetLevelCharacter(float experience);
  static int TimePerFrameToSeconds(int timePerFrame);
  static int SecondsToTimePerFrame(int seconds);
  /// False as soon as two rectangles of the list overlap.
  static bool CheckListRect(const std::vector<Rect>& listRect);
  /// The smaller (getMin) or larger of two numbers; numTwo on a tie or when a NaN is involved.
  static float GetMinMaxTwoNum(bool getMin, float numOne, float numTwo);

  // --- Page effects: the full-screen colour fade (ChangePageEffect) ---
  static void EffectOpenPage(Transform* tran);
  static void EffectClosePage(Transform* tran);
  static bool EffectPageIsDone(Transform* tran);

 private:
  static int langguage;
  static TexturePtr whiteTexture;
  static float audioVolume;
  static float radiusVolume;
  static int teamNow;
  static float radiusClick;
  static float experienceTotal;
};

}  // namespace tv
