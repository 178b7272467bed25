#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {
class Animation;
class Text;
}  // namespace platform

namespace game {

/// The start countdown display. Its clip decides what is shown and when, and calls the
/// operations below as animation events.
class BeginGameCountDown : public platform::Component {
 public:
  platform::Ref<platform::Text> countdownText;
  platform::Ref<platform::Animation> animator;
  platform::Event<> onFinished;
  /// The beeps, the GO and the start of the race music, for the sound director.
  platform::Event<> onCount;
  platform::Event<> onGo;
  platform::Event<> onRaceMusic;

  /// Plays the countdown clip from its start.
  void Play();

  // Animation events.
  void SetText(const std::string& text);
  void CountSound() { onCount.Invoke(); }
  void GOSound() { onGo.Invoke(); }
  void GameMusic() { onRaceMusic.Invoke(); }
  void ShowTapToRunTutorialView() {}
  void Finished() { onFinished.Invoke(); }
};

}  // namespace game
