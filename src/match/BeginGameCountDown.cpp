/*
 * Starts the countdown clip and writes the countdown text; each call does nothing when its
 * reference is empty.
 */
#include "match/BeginGameCountDown.h"

#include "platform/animation/Animation.h"
#include "platform/ui/Text.h"

namespace game {

void BeginGameCountDown::Play() {
  if (platform::Animation* a = animator.Get()) a->Play();
}

void BeginGameCountDown::SetText(const std::string& text) {
  if (platform::Text* t = countdownText.Get()) t->SetText(text);
}

}  // namespace game
