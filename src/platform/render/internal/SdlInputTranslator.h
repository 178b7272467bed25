#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class Input;

/// Turns SDL events into the core Input stream: mouse and touch become one pointer stream
/// (the mouse is pointer 0, fingers get ids from 1 up), positions in drawable pixels with
/// the origin at the top left. SDL's synthetic mouse-from-touch and touch-from-mouse events
/// are dropped so a touch counts once. Mouse moves count only while a button is held
/// (phones have no hover).
class SdlInputTranslator {
 public:
  /// Window size in SDL window coordinates and drawable size in pixels (high-DPI).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  /// Feeds one event; true when it was an input event this translator used.
  bool Translate(const SDL_Event& e, Input& input);

 private:
  int PointerFor(SDL_FingerID finger, bool create);

  float m_ScaleX = 1.0f, m_ScaleY = 1.0f;
  float m_DrawableW = 540.0f, m_DrawableH = 960.0f;
  bool m_MouseDown = false;
  std::vector<std::pair<SDL_FingerID, int>> m_Fingers;
};

}  // namespace platform
