/*
 * Carries out the steps of the start countdown when its clip calls for them, passing text to the
 * label and sounds to the shared SoundManager. Timing rests with the clip, and a step whose target
 * is absent is skipped.
 */
#include "match/BeginGameCountDown.h"

#include "feedback/SoundManager.h"
#include "platform/animation/Animation.h"
#include "platform/ui/Text.h"

namespace game {

void BeginGameCountDown::Play() {
  if (platform::Animation* a = animator.Get()) a->Play();
}

void BeginGameCountDown::SetText(const std::string& text) {
  if (platform::Text* t = countdownText.Get()) t->SetText(text);
}

void BeginGameCountDown::CountSound() {
  if (SoundManager* s = SoundManager::s_Instance) s->PlayBeginGameCountdownSound();
}

void BeginGameCountDown::GOSound() {
  if (SoundManager* s = SoundManager::s_Instance) s->PlayBeginGameCountdownGOSound();
}

void BeginGameCountDown::GameMusic() {
  if (SoundManager* s = SoundManager::s_Instance) s->PlayGameMusic();
}

}  // namespace game
