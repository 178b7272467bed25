#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace game {

class GameManager;
class RectTransformLerp;
class SettingsCanvas;

/// The race's pause: a corner button (and Escape, and the window going to the background)
/// holds the match; the overlay offers RESUME (after a short 3-2-1), SETTINGS and LEAVE
/// MATCH (after one question). Offered only while the human's stage counts down or races.
class PauseCanvas : public platform::Component {
 public:
  enum class State { Closed, Open, Question, Resuming, Leaving };

  platform::Ref<RectTransformLerp> pauseButtonRect;
  platform::Ref<platform::Button> pauseButton;
  /// Dims the race and takes every touch while the overlay is up.
  platform::Ref<platform::GameObject> shade;
  platform::Ref<RectTransformLerp> panel;
  platform::Ref<platform::Button> resumeButton;
  platform::Ref<platform::Button> settingsButton;
  platform::Ref<platform::Button> leaveButton;
  platform::Ref<RectTransformLerp> leaveQuestion;
  platform::Ref<platform::Button> leaveYesButton;
  platform::Ref<platform::Button> leaveNoButton;
  platform::Ref<platform::Text> resumeCountdownText;
  platform::Ref<SettingsCanvas> settingsCanvas;
  /// Seconds each number of the resume count shows (real time: the match is still held).
  float resumeStepSeconds = 0.7f;

  /// Hooks the buttons, the back step and the window's focus.
  void Awake() override;
  void OnDestroy() override;
  /// Follows the match: the corner button is offered while a pause can help.
  void Listen(GameManager& gm);

  State state() const { return m_State; }
  void Pause();
  void Resume();
  void OpenSettings();
  void AskLeave();
  void ConfirmLeave();
  void CancelLeave();
  /// Escape: closes the question, resumes from the overlay, pauses a running race.
  void Back();

 private:
  void SetPauseButtonShown(bool shown);
  void SetShade(bool shown);
  platform::Routine resumeCount();

  State m_State = State::Closed;
  platform::RoutineId m_ResumeRoutine{};
  platform::Event<bool>::ListenerId m_BackgroundListener = 0;
};

}  // namespace game
