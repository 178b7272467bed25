/*
 * Turns SDL mouse, touch, key and text events into entries in Input's queue, with positions in
 * drawable pixels. SetSizes has to run before pointer events and again when a size changes, since
 * both mouse and touch positions are computed from its values. Pointer 0 is the mouse and fingers
 * count from 1. The pressed state and the finger list carry over between Translate calls, so a
 * move or release without its press is dropped. Translate returns true when it queued something.
 */
#include "platform/render/internal/SdlInputTranslator.h"

#include <algorithm>

#include "platform/core/Input.h"

namespace platform {

namespace {
// Scancodes name physical key positions, so W, A, S and D stay in the same place on other keyboard
// layouts. `out` is left unset on false, so test the result before reading it.
bool ToKey(SDL_Scancode sc, Key& out) {
  switch (sc) {
    case SDL_SCANCODE_LEFT:
      out = Key::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
      out = Key::Right;
      return true;
    case SDL_SCANCODE_UP:
      out = Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      out = Key::Down;
      return true;
    case SDL_SCANCODE_A:
      out = Key::A;
      return true;
    case SDL_SCANCODE_D:
      out = Key::D;
      return true;
    case SDL_SCANCODE_W:
      out = Key::W;
      return true;
    case SDL_SCANCODE_S:
      out = Key::S;
      return true;
    case SDL_SCANCODE_SPACE:
      out = Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      out = Key::Enter;
      return true;
    case SDL_SCANCODE_BACKSPACE:
      out = Key::Backspace;
      return true;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:  // a phone's back button
      out = Key::Escape;
      return true;
    case SDL_SCANCODE_F3:
      out = Key::F3;
      return true;
    default:
      return false;
  }
}
}  // namespace

void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Mouse events come in window units, which can be coarser than pixels: a window 800 wide with a
  // drawable 1600 wide gives 2, so x = 100 becomes 200. A zero window size falls back to 1 to
  // avoid dividing by it.
  m_ScaleX = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
  m_ScaleY = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
  m_DrawableW = static_cast<float>(drawableWidth);
  m_DrawableH = static_cast<float>(drawableHeight);
}

// A finger already listed keeps its id, even on a second press. With 1 and 2 down, lifting 1 and
// touching again gives 1, while the other finger stays 2.
int SdlInputTranslator::PointerFor(SDL_FingerID finger, bool create) {
  for (const auto& [f, id] : m_Fingers)
    if (f == finger) return id;
  if (!create) return -1;
  // The smallest free id from 1 up, so ids stay small like on a phone.
  int id = 1;
  while (std::any_of(m_Fingers.begin(), m_Fingers.end(), [id](const auto& p) { return p.second == id; })) ++id;
  m_Fingers.push_back({finger, id});
  return id;
}

bool SdlInputTranslator::Translate(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can also report a touch as a mouse event; taking both would queue one tap twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == m_MouseDown) return false;  // a release without a press (focus click) is ignored
      m_MouseDown = down;
      input.QueuePointer({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                          Vec2(static_cast<float>(e.button.x) * m_ScaleX, static_cast<float>(e.button.y) * m_ScaleY)});
      return true;
    }
    case SDL_MOUSEMOTION:
      // Hovering is not reported, only dragging with the left button held.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !m_MouseDown) return false;
      input.QueuePointer({PointerEvent::Type::Move, 0,
                          Vec2(static_cast<float>(e.motion.x) * m_ScaleX, static_cast<float>(e.motion.y) * m_ScaleY)});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The reverse case: touches SDL makes from the mouse, which the mouse branches already
      // handle.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      const bool down = e.type == SDL_FINGERDOWN;
      const int id = PointerFor(e.tfinger.fingerId, down);
      if (id < 0) return false;  // motion or release of a finger we never saw go down
      // Finger positions are fractions of the window, so they scale by the drawable size directly:
      // 0.5 of 1600 is 800.
      const Vec2 pos(e.tfinger.x * m_DrawableW, e.tfinger.y * m_DrawableH);
      const PointerEvent::Type type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                      : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                               : PointerEvent::Type::Move;
      input.QueuePointer({type, id, pos});
      // The entry goes only after Up is queued under its id, which is then free for the next
      // finger.
      if (e.type == SDL_FINGERUP)
        m_Fingers.erase(std::remove_if(m_Fingers.begin(), m_Fingers.end(),
                                       [&](const auto& p) { return p.first == e.tfinger.fingerId; }),
                        m_Fingers.end());
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k;
      if (!ToKey(e.key.keysym.scancode, k)) return false;
      // Repeats of a held key are passed on with their flag, so they can be told from a first
      // press.
      input.QueueKey(k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      return true;
    }
    case SDL_TEXTINPUT:
      input.QueueText(e.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace platform
