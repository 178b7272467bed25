#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace game {

class RectTransformLerp;
class UISlider;

/// The settings screen, from the menu's gear and from the pause overlay: music and effects
/// volume with a mute each, graphics quality, reduced motion, vibration, the version and a
/// credits page. Every change is stored at once.
class SettingsCanvas : public platform::Component {
 public:
  platform::Ref<platform::GameObject> shade;
  platform::Ref<RectTransformLerp> panel;
  platform::Ref<RectTransformLerp> creditsPanel;
  platform::Ref<UISlider> musicSlider;
  platform::Ref<UISlider> effectsSlider;
  platform::Ref<platform::Button> musicMuteButton;
  platform::Ref<platform::Text> musicMuteLabel;
  platform::Ref<platform::Button> effectsMuteButton;
  platform::Ref<platform::Text> effectsMuteLabel;
  /// Low, medium, high.
  std::vector<platform::Ref<platform::Button>> qualityButtons;
  platform::Ref<platform::Button> reducedMotionButton;
  platform::Ref<platform::Text> reducedMotionLabel;
  platform::Ref<platform::Button> vibrationButton;
  platform::Ref<platform::Text> vibrationLabel;
  /// Steps through the game's languages, each shown by its own name.
  platform::Ref<platform::Button> languageButton;
  platform::Ref<platform::Text> languageLabel;
  platform::Ref<platform::Text> creditsText;
  /// What the game is made with, and each one's licence name.
  std::vector<std::pair<std::string, std::string>> credits;
  platform::Ref<platform::Button> creditsButton;
  platform::Ref<platform::Button> creditsBackButton;
  platform::Ref<platform::Button> backButton;

  /// The mix belongs to the sound director above: it is told of changes and fills the
  /// sliders in when the screen opens (onShowing).
  platform::Event<float> onMusicVolumeChanged;
  platform::Event<float> onEffectsVolumeChanged;
  platform::Event<bool> onMusicMutedChanged;
  platform::Event<bool> onEffectsMutedChanged;
  platform::Event<> onShowing;
  /// A new graphics quality (0 low, 1 medium, 2 high), already stored.
  platform::Event<int> onQualityChanged;

  /// Fewer moving things on screen: slower pulses, no fireworks, no spinning sunburst.
  static inline bool s_ReducedMotion = false;
  /// Short rumbles on knockout and finish.
  static inline bool s_Vibration = true;

  void Awake() override;

  void ShowMix(float musicVolume, float effectsVolume, bool musicMuted, bool effectsMuted);
  void Show();
  void Hide();
  void ShowCredits();
  void HideCredits();
  bool IsOpen() const { return m_Open; }
  /// Escape: the credits close first, then the screen.
  void Back();

  void SetQuality(int quality);
  void SetReducedMotion(bool reduced);
  void SetVibration(bool on);
  /// The next of the game's languages, stored and shown everywhere at once.
  void NextLanguage();

 private:
  void Refresh();

  bool m_Open = false;
  bool m_CreditsOpen = false;
  bool m_MusicMuted = false;
  bool m_EffectsMuted = false;
  int m_Quality = 1;
};

}  // namespace game
