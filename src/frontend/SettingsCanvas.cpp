/*
 * Drives the settings panel and the credits that open over it. Awake() loads the stored choices
 * and wires the controls; a handler then changes the state, stores or announces it, and calls
 * Refresh(), which redraws the captions from that state. Volumes and mutes are only announced
 * through events, and their current values come in through ShowMix(). Quality, reduced motion and
 * vibration are stored from here.
 */
#include "frontend/SettingsCanvas.h"

#include "frontend/BackNavigation.h"
#include "frontend/LocalizedText.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/Texts.h"
#include "frontend/UIManager.h"
#include "frontend/UISlider.h"
#include "match/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Ref;
using platform::Settings;

namespace {
// Falls back both when the key is missing and when its value isn't a flag: a stored 2 for
// vibration logs a warning and yields the default, true.
bool StoredFlag(const char* key, bool fallback) {
  if (!Settings::HasKey(key)) return fallback;
  const int v = Settings::GetInt(key, fallback ? 1 : 0);
  if (v == 0 || v == 1) return v == 1;
  platform::Log::Warning(std::string("settings: '") + key + "' is neither 0 nor 1; the default is used");
  return fallback;
}

void StoreFlag(const char* key, bool on) {
  Settings::SetInt(key, on ? 1 : 0);
  Settings::Save();
}

// The listener keeps a Ref and resolves it on each click, so `fn` runs only while the canvas can
// still be reached.
template <typename Fn>
void OnClick(const Ref<platform::Button>& button, SettingsCanvas& self, Fn fn) {
  if (platform::Button* b = button.Get()) {
    Ref<SettingsCanvas> ref(&self);
    b->onClick.AddListener([ref, fn] {
      if (SettingsCanvas* s = ref.Get()) fn(*s);
    });
  }
}

void SetCaption(const Ref<platform::Text>& label, const std::string& text) {
  if (platform::Text* t = label.Get()) t->SetText(text);
}

// A caption that follows the language of its own accord.
void SetWord(const Ref<platform::Text>& label, const char* id) { LocalizedText::Relabel(label.Get(), id); }
}  // namespace

void SettingsCanvas::Awake() {
  s_ReducedMotion = StoredFlag(StoredKeys::kReducedMotion, false);
  s_Vibration = StoredFlag(StoredKeys::kVibration, true);
  m_Quality = static_cast<int>(platform::StoredRenderQuality());

  Ref<SettingsCanvas> self(this);
  if (UISlider* s = musicSlider.Get())
    s->onValueChanged.AddListener([self](float v) {
      if (SettingsCanvas* c = self.Get()) c->onMusicVolumeChanged.Invoke(v);
    });
  if (UISlider* s = effectsSlider.Get())
    s->onValueChanged.AddListener([self](float v) {
      if (SettingsCanvas* c = self.Get()) c->onEffectsVolumeChanged.Invoke(v);
    });
  OnClick(musicMuteButton, *this, [](SettingsCanvas& c) {
    c.m_MusicMuted = !c.m_MusicMuted;
    c.onMusicMutedChanged.Invoke(c.m_MusicMuted);
    c.Refresh();
  });
  OnClick(effectsMuteButton, *this, [](SettingsCanvas& c) {
    c.m_EffectsMuted = !c.m_EffectsMuted;
    c.onEffectsMutedChanged.Invoke(c.m_EffectsMuted);
    c.Refresh();
  });
  // A button's position in the list is its quality number, captured by value so each listener
  // keeps its own. SetQuality() accepts 0 to 2, so a fourth button would do nothing.
  for (size_t i = 0; i < qualityButtons.size(); ++i)
    OnClick(qualityButtons[i], *this, [i](SettingsCanvas& c) { c.SetQuality(static_cast<int>(i)); });
  OnClick(reducedMotionButton, *this, [](SettingsCanvas& c) { c.SetReducedMotion(!s_ReducedMotion); });
  OnClick(vibrationButton, *this, [](SettingsCanvas& c) { c.SetVibration(!s_Vibration); });
  OnClick(languageButton, *this, [](SettingsCanvas& c) { c.NextLanguage(); });
  OnClick(creditsButton, *this, [](SettingsCanvas& c) { c.ShowCredits(); });
  OnClick(creditsBackButton, *this, [](SettingsCanvas& c) { c.HideCredits(); });
  OnClick(backButton, *this, [](SettingsCanvas& c) { c.Hide(); });

  Refresh();
  auto* back = gameObject().AddComponent<BackHandler>();
  back->priority = 40;
  // m_Open stays true while the credits are up, so this one handler serves both levels and Back()
  // decides which of them closes.
  back->isOpen = [self] { return self.Get() && self.Get()->m_Open; };
  back->back = [self] {
    if (SettingsCanvas* c = self.Get()) c->Back();
  };
}

// Takes the mix in without raising any change event: the sliders are set silently and the mute
// flags directly, so the values aren't announced back to whoever supplied them.
void SettingsCanvas::ShowMix(float musicVolume, float effectsVolume, bool musicMuted, bool effectsMuted) {
  if (UISlider* s = musicSlider.Get()) s->SetValueWithoutNotify(musicVolume);
  if (UISlider* s = effectsSlider.Get()) s->SetValueWithoutNotify(effectsVolume);
  m_MusicMuted = musicMuted;
  m_EffectsMuted = effectsMuted;
  Refresh();
}

void SettingsCanvas::Show() {
  if (m_Open) return;
  m_Open = true;
  // Raised before Refresh() and the slide, so a listener can still supply current values through
  // ShowMix(). m_Open is already set, so a listener that calls Show() again returns at once.
  onShowing.Invoke();
  Refresh();
  if (platform::GameObject* s = shade.Get()) s->SetActive(true);
  if (RectTransformLerp* p = panel.Get()) p->Show();
  UIManager::ScreenShown("settings");
}

void SettingsCanvas::Hide() {
  if (!m_Open) return;
  m_Open = false;
  // Closes the credits along with the panel, so they can't stay up over a closed one; it does
  // nothing when they aren't open.
  HideCredits();
  if (platform::GameObject* s = shade.Get()) s->SetActive(false);
  if (RectTransformLerp* p = panel.Get()) p->Hide();
}

void SettingsCanvas::ShowCredits() {
  if (!m_Open || m_CreditsOpen) return;
  m_CreditsOpen = true;
  if (RectTransformLerp* c = creditsPanel.Get()) c->Show();
  UIManager::ScreenShown("credits");
}

void SettingsCanvas::HideCredits() {
  if (!m_CreditsOpen) return;
  m_CreditsOpen = false;
  if (RectTransformLerp* c = creditsPanel.Get()) c->Hide();
}

void SettingsCanvas::Back() {
  if (m_CreditsOpen) {
    HideCredits();
  } else {
    Hide();
  }
}

void SettingsCanvas::SetQuality(int quality) {
  if (quality < 0 || quality > 2) return;
  m_Quality = quality;
  // Stored before the event, so a listener that reads the stored quality gets the new one.
  platform::StoreRenderQuality(static_cast<platform::RenderQuality>(quality));
  onQualityChanged.Invoke(quality);
  Refresh();
}

void SettingsCanvas::SetReducedMotion(bool reduced) {
  s_ReducedMotion = reduced;
  StoreFlag(StoredKeys::kReducedMotion, reduced);
  Refresh();
}

void SettingsCanvas::SetVibration(bool on) {
  s_Vibration = on;
  StoreFlag(StoredKeys::kVibration, on);
  Refresh();
}

void SettingsCanvas::NextLanguage() {
  const auto& tables = Texts::Tables();
  if (tables.empty()) return;
  size_t next = 0;
  // Steps to the table after the current one and wraps at the end: with three tables and the last
  // in use, (2 + 1) % 3 gives 0. If no table matches the current language, `next` stays 0 and the
  // first is chosen.
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].language == Texts::Current()) next = (i + 1) % tables.size();
  Texts::Choose(tables[next].language, scene());
  // The language name and the credits are set as plain text, so they have to be rebuilt here after
  // a change.
  Refresh();
}

// Captions say the state; the chosen quality is the one drawn in full colour.
void SettingsCanvas::Refresh() {
  SetWord(musicMuteLabel, m_MusicMuted ? "settings.muted" : "common.on");
  SetWord(effectsMuteLabel, m_EffectsMuted ? "settings.muted" : "common.on");
  SetWord(reducedMotionLabel, s_ReducedMotion ? "common.on" : "common.off");
  SetWord(vibrationLabel, s_Vibration ? "common.on" : "common.off");
  for (const Texts::Table& t : Texts::Tables())
    if (t.language == Texts::Current()) SetCaption(languageLabel, t.name);
  std::string made = Texts::Get("credits.madeWith");
  // Adds one line per credit below the heading, with the licence put into the translated pattern.
  for (const auto& [what, licence] : credits) made += "\n" + what + " - " + Texts::Format("credits.licence", {licence});
  SetCaption(creditsText, made);
  for (size_t i = 0; i < qualityButtons.size(); ++i)
    if (platform::Button* b = qualityButtons[i].Get()) {
      // With m_Quality at 1 the second button gets full white and the others an alpha of 0.45.
      b->normalColor = static_cast<int>(i) == m_Quality ? platform::Vec4(1.0f) : platform::Vec4(1, 1, 1, 0.45f);
    }
}

}  // namespace game
