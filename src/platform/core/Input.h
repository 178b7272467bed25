#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"

namespace platform {

/// One pointer event: a finger or the mouse, merged into a single stream.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int pointerId = 0;    // the mouse is pointer 0; touches get ids from 1 up
  Vec2 position{0.0f};  // window pixels, origin at the top left
};

/// Keys the game reads on desktop (the joystick alternatives) and the text field.
enum class Key { Left, Right, Up, Down, A, D, W, S, Space, Enter, Backspace, Escape, F3, Count };

/// Per-frame input state. The window (or a test, or the autopilot) feeds it; readers see
/// this frame's events from PreFrame on. Everything queued between frames is delivered in
/// the next frame, in order, however long the frame was: pointer events, typed text and key
/// presses (a key pressed and released within one frame still counts as pressed).
class Input : public Subsystem {
 public:
  /// A service of the engine: reach it through Engine::Service<Input>().
  explicit Input(class Engine&) {}
  int Priority() const override { return -100; }  // before the UI event system
  void PreFrame() override;

  /// Feeding side: events queued now are read in the next frame. Positions in window pixels.
  void QueuePointer(const PointerEvent& e) { m_Queued.push_back(e); }
  void QueueText(const std::string& utf8) { m_QueuedText += utf8; }
  /// A key going down or up; `repeat` for the auto-repeat of a held key (it edits text, but
  /// is not a new press).
  void QueueKey(Key key, bool down, bool repeat = false);
  void SetGamepadAxes(const Vec2& leftStick) { m_Gamepad = leftStick; }
  void SetGamepadButton(bool jumpDown) { m_PendingGamepadJump = jumpDown; }
  /// The device ended the text edit itself: a phone keyboard's Done, or the keyboard put away.
  void QueueTextInputEnded() { m_PendingTextEnded = true; }

  /// Reading side: this frame's events, keys held, and keys or the button gone down this frame.
  const std::vector<PointerEvent>& PointerEvents() const { return m_Frame; }
  /// This frame's text editing in the order it was typed: UTF-8 text, with kBackspace for
  /// each Backspace press or repeat.
  const std::string& TextInput() const { return m_FrameText; }
  static constexpr char kBackspace = '\b';
  /// The device ended the edit during the frame's events (see QueueTextInputEnded).
  bool TextInputEnded() const { return m_TextEnded; }
  /// Held at the end of the frame's events.
  bool GetKey(Key k) const { return m_Keys[static_cast<int>(k)]; }
  /// Went down during the frame's events (pressed, whether or not released again).
  bool GetKeyDown(Key k) const { return m_Presses[static_cast<int>(k)] > 0; }
  /// Presses during the frame's events.
  int KeyPresses(Key k) const { return m_Presses[static_cast<int>(k)]; }
  Vec2 GamepadStick() const { return m_Gamepad; }
  bool GamepadJump() const { return m_GamepadJump; }
  bool GamepadJumpDown() const { return m_GamepadJump && !m_PrevGamepadJump; }

  /// Whether some text field is being edited (the window starts/stops text input by it).
  void SetTextInputWanted(bool wanted) { m_TextWanted = wanted; }
  bool TextInputWanted() const { return m_TextWanted; }

 private:
  std::vector<PointerEvent> m_Queued, m_Frame;
  std::string m_QueuedText, m_FrameText;
  bool m_Keys[static_cast<int>(Key::Count)] = {};
  bool m_PendingKeys[static_cast<int>(Key::Count)] = {};
  int m_Presses[static_cast<int>(Key::Count)] = {};
  int m_PendingPresses[static_cast<int>(Key::Count)] = {};
  Vec2 m_Gamepad{0.0f};
  // Like keys, the button takes its new state at PreFrame, so a press shows as "down" once.
  bool m_GamepadJump = false, m_PrevGamepadJump = false, m_PendingGamepadJump = false;
  bool m_TextWanted = false;
  bool m_TextEnded = false, m_PendingTextEnded = false;
};

/// Size of the window's drawable area in pixels (what pointer positions refer to).
class Screen {
 public:
  /// Drawable size in pixels (set by the window, or by tests).
  static int width() { return s_Width; }
  static int height() { return s_Height; }
  static void SetSize(int w, int h) {
    s_Width = w;
    s_Height = h;
  }

 private:
  static inline int s_Width = 540;
  static inline int s_Height = 960;
};

}  // namespace platform
