#include "platform/input/sdl_input_source.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/page_input.h"
#include "platform/input/shake_swing.h"

namespace tv {
namespace {
const char* OrUnknown(const char* name) { return name ? name : "?"; }
}  // namespace

struct SdlInputSource::Impl {
  bool events = false, sensors = false, controllers = false;
  SDL_Sensor* accelerometer = nullptr;
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;  ///< SDL finger -> our finger id
  int mouseFinger = -1;                                           ///< finger id of the held mouse
  // The left button was held when the window stopped seeing the pointer, and its release went to
  // no window of ours. SDL still thinks it is down and drops the next press as a repeat, so until
  // it sees a release the real button is watched here and its next press is made the contact.
  bool mouseReleaseMissed = false;
  bool realButtonUpSeen = false;
  Vec3 held{0, 0, -1};
  ShakeSwing swing;
  // The last frames' times. The Space key's swing is planned for the longest of them: where
  // frames come unevenly (a busy browser: a quick one between slow ones), a rise planned from
  // one quick frame would last several slow ones, too long for the detector to call it a shake.
  std::array<float, 8> recentFrames{};
  size_t nextFrame = 0;

  float SlowRecentFrame() const {
    const float longest = *std::max_element(recentFrames.begin(), recentFrames.end());
    return longest > 0 ? longest : 1.0f / 60.0f;
  }

  int FreeFinger() const {
    std::set<int> used;
    for (auto& [key, id] : fingers) used.insert(id);
    if (mouseFinger >= 0) used.insert(mouseFinger);
    int id = 0;
    while (used.count(id)) ++id;
    return id;
  }

  // SDL reports m/s² including gravity, pointing away from the ground (a phone flat and face up
  // reads +Z). The game wants g the other way round: flat and face up is (0, 0, -1).
  static Vec3 FromSdl(const float* v) {
    return Vec3(-v[0], -v[1], -v[2]) / static_cast<float>(SDL_STANDARD_GRAVITY);
  }

  void OpenPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads.count(id)) {
      SDL_GameControllerClose(pad);  // opened twice: SDL counts references
      return;
    }
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
      Log::Info(std::string("input: motion sensor of gamepad \"") + OrUnknown(SDL_GameControllerName(pad)) + "\"");
      pads[id] = pad;
    } else {
      SDL_GameControllerClose(pad);
    }
  }

  // Window points to game pixels, y flipped to the bottom-left origin.
  static Vec2 MouseToPixels(Engine& engine, Uint32 windowId, int x, int y) {
    const float W = static_cast<float>(engine.screen().width), H = static_cast<float>(engine.screen().height);
    int ww = engine.screen().width, wh = engine.screen().height;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return Vec2(0, 0);
    return Vec2(static_cast<float>(x) * W / static_cast<float>(ww),
                static_cast<float>(wh - 1 - y) * H / static_cast<float>(wh));
  }
  // Touches arrive normalised to 0..1 from the top-left corner.
  static Vec2 TouchToPixels(Engine& engine, float x, float y) {
    const float W = static_cast<float>(engine.screen().width), H = static_cast<float>(engine.screen().height);
    return Vec2(x * (W - 1), (1.0f - y) * (H - 1));
  }

  static void Pause(Engine& engine, bool paused) {
    if (engine.paused() != paused) engine.SetPaused(paused);
  }

  // The window stopped seeing the pointer and the fingers (focus lost, hidden, minimised, the
  // application in the background): SDL will send no release for what is held, so every held
  // contact lifts now and the next press is a fresh one.
  void LetGoOfEverything(SdlInputSource& self) {
    fingers.clear();
    if (mouseFinger >= 0) mouseReleaseMissed = true, realButtonUpSeen = false;
    mouseFinger = -1;
    self.ContactCancelAll();
  }

  // While SDL's idea of the left button is a press it never saw released, a real press becomes the
  // mouse contact at once; SDL's release of it then ends the contact as usual.
  void WatchMissedRelease(SdlInputSource& self, Engine& engine) {
    if (!mouseReleaseMissed) return;
    int x = 0, y = 0;
    if (!(SDL_GetMouseState(&x, &y) & SDL_BUTTON_LMASK) || mouseFinger >= 0) {
      mouseReleaseMissed = false;  // SDL is in step again
      return;
    }
    int gx = 0, gy = 0;
    const bool realDown = (SDL_GetGlobalMouseState(&gx, &gy) & SDL_BUTTON_LMASK) != 0;
    if (!realDown) {
      realButtonUpSeen = true;
      return;
    }
    SDL_Window* focus = SDL_GetMouseFocus();
    if (!realButtonUpSeen || !focus || engine.paused()) return;
    mouseReleaseMissed = false;
    mouseFinger = FreeFinger();
    self.ContactDown(mouseFinger, MouseToPixels(engine, SDL_GetWindowID(focus), x, y));
  }

  void Handle(SdlInputSource& self, const SDL_Event& e, Engine& engine, InputState& state) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine.Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        LetGoOfEverything(self);
        Pause(engine, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Pause(engine, false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = e.window.data1, h = e.window.data2;
            if (SDL_Window* win = SDL_GetWindowFromID(e.window.windowID)) SDL_GetWindowSizeInPixels(win, &w, &h);
            if (w > 0 && h > 0) {
              engine.screen().width = w;
              engine.screen().height = h;
            }
            break;
          }
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_HIDDEN:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) engine.screen().shown = false;
            LetGoOfEverything(self);
            Pause(engine, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_SHOWN:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) engine.screen().shown = true;
            Pause(engine, false);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            engine.screen().shown = true;
            engine.screen().exposed = true;  // the window's pixels are to be shown again
            break;
          default:
            break;
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
            e.key.keysym.sym == SDLK_AC_BACK)
          state.backReleased = true;
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)
          state.confirmReleased = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_SPACE) {
          swing.Queue(kKeyboardShakeStrength, SlowRecentFrame());
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseFinger >= 0) break;
        mouseFinger = FreeFinger();
        self.ContactDown(mouseFinger, MouseToPixels(engine, e.button.windowID, e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || mouseFinger < 0) break;
        self.ContactMove(mouseFinger, MouseToPixels(engine, e.motion.windowID, e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (mouseFinger < 0 && mouseReleaseMissed && realButtonUpSeen) {
          // A click too quick for the watch: its press was dropped by SDL, the release is here.
          mouseFinger = FreeFinger();
          self.ContactDown(mouseFinger, MouseToPixels(engine, e.button.windowID, e.button.x, e.button.y));
        }
        mouseReleaseMissed = false;
        if (mouseFinger < 0) break;
        self.ContactUp(mouseFinger, MouseToPixels(engine, e.button.windowID, e.button.x, e.button.y));
        mouseFinger = -1;
        break;
      case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse: already seen
        auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
        if (fingers.count(key)) break;
        const int id = FreeFinger();
        fingers[key] = id;
        self.ContactDown(id, TouchToPixels(engine, e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto it = fingers.find(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId));
        if (it == fingers.end()) break;
        const Vec2 p = TouchToPixels(engine, e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERMOTION) {
          self.ContactMove(it->second, p);
        } else {
          self.ContactUp(it->second, p);
          fingers.erase(it);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (controllers) OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
          SDL_GameControllerClose(it->second);
          pads.erase(it);
        }
        break;
      case SDL_CONTROLLERSENSORUPDATE:
        // The phone's own sensor wins where both exist.
        if (!accelerometer && e.csensor.sensor == SDL_SENSOR_ACCEL) held = FromSdl(e.csensor.data);
        break;
      default:
        break;
    }
  }
};

SdlInputSource::SdlInputSource() : impl_(std::make_unique<Impl>()) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The phone's accelerometer is read as a sensor, not as a pretend joystick.
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  Impl& m = *impl_;
  m.events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (!m.events) {
    Log::Error(std::string("input: SDL events unavailable: ") + SDL_GetError());
    return;
  }
  m.sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
  if (!m.sensors) Log::Warning(std::string("input: SDL sensors unavailable: ") + SDL_GetError());
  m.controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!m.controllers) Log::Warning(std::string("input: SDL game controllers unavailable: ") + SDL_GetError());

  if (m.sensors)
    for (int i = 0; i < SDL_NumSensors() && !m.accelerometer; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        m.accelerometer = SDL_SensorOpen(i);
        if (m.accelerometer) Log::Info(std::string("input: accelerometer \"") + OrUnknown(SDL_SensorGetDeviceName(i)) + "\"");
      }
  // In a browser the phone's motion comes from the page, where SDL finds no sensor.
  if (!m.accelerometer && StartPageInput()) Log::Info("input: the page's device motion");
  // Gamepads already plugged in also arrive as "added" events; opening them here as well costs
  // nothing (a second open of the same pad is dropped).
  if (m.controllers)
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) m.OpenPad(i);
}

SdlInputSource::~SdlInputSource() {
  Impl& m = *impl_;
  for (auto& [id, pad] : m.pads) SDL_GameControllerClose(pad);
  if (m.accelerometer) SDL_SensorClose(m.accelerometer);
  if (m.controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (m.sensors) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (m.events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SdlInputSource::ready() const { return impl_->events; }

bool SdlInputSource::WaitForInput(int milliseconds) {
  if (!impl_->events) return true;
  return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}
bool SdlInputSource::hasDeviceAccelerometer() const { return impl_->accelerometer != nullptr; }

void SdlInputSource::Poll(Engine& engine, InputState& state) {
  Impl& m = *impl_;
  if (!m.events) return;
  m.recentFrames[m.nextFrame++ % m.recentFrames.size()] = engine.time().deltaTime;
  SDL_Event e;
  while (SDL_PollEvent(&e)) m.Handle(*this, e, engine, state);
  m.WatchMissedRelease(*this, engine);
  if (m.accelerometer) {
    float v[3];
    if (SDL_SensorGetData(m.accelerometer, v, 3) == 0) m.held = Impl::FromSdl(v);
  }
  const PageInput page = TakePageInput();
  if (page.motion && !m.accelerometer) m.held = *page.motion;
  if (page.back) state.backReleased = true;
  state.acceleration = m.swing.Next(m.held);
}

}  // namespace tv
