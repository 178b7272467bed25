#include "platform/render/Haptics.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

namespace {

class SdlHaptics : public Haptics {
 public:
  SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    m_Started = true;
    if (SDL_NumHaptics() > 0) m_Device = SDL_HapticOpen(0);
    if (m_Device && SDL_HapticRumbleInit(m_Device) != 0) {
      SDL_HapticClose(m_Device);
      m_Device = nullptr;
    }
  }
  ~SdlHaptics() override {
    if (m_Device) SDL_HapticClose(m_Device);
    if (!m_Started) return;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    // What SDL opened for every subsystem (its D-Bus connection) is closed by SDL_Quit only.
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Rumble(float strength, int milliseconds) override {
    ++m_Rumbles;
    strength = std::clamp(strength, 0.0f, 1.0f);
    const auto ms = static_cast<Uint32>(std::max(milliseconds, 0));
#ifdef __EMSCRIPTEN__
    // A phone's browser has the motor behind navigator.vibrate (on/off only, so a weak
    // rumble is a shorter buzz); desktop browsers lack it and a pad may still rumble below.
    const int buzz = static_cast<int>(static_cast<float>(ms) * (0.5f + 0.5f * strength));
    EM_ASM(
        {
          if (typeof navigator == 'object' && navigator.vibrate) navigator.vibrate($0);
        },
        buzz);
#endif
    // The window opens the gamepad; its rumble is the nearest thing to a phone's motor.
    if (SDL_GameController* pad = SDL_GameControllerFromPlayerIndex(0)) {
      const auto level = static_cast<Uint16>(strength * 0xFFFF);
      if (SDL_GameControllerRumble(pad, level, level, ms) == 0) return;
    }
    if (m_Device) SDL_HapticRumblePlay(m_Device, strength, ms);
  }

 private:
  bool m_Started = false;
  SDL_Haptic* m_Device = nullptr;
};

}  // namespace

Haptics& Haptics::Of(Engine& engine) {
  if (Haptics* h = engine.TryService<Haptics>()) return *h;
  return engine.SetService<Haptics>(std::make_unique<NullHaptics>());
}

Haptics& Haptics::InstallSdl(Engine& engine) { return engine.SetService<Haptics>(std::make_unique<SdlHaptics>()); }

}  // namespace platform
