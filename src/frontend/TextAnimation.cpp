/*
 * Advances a looping timer and shows the text frame it falls on, after the fixed prefix.
 */
#include "frontend/TextAnimation.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace game {

void TextAnimation::Update() {
  timer += platform::Time::deltaTime() * speed;
  if (timer > 1.0f) timer = 0.0f;
  const int frames = static_cast<int>(animatedText.size());
  if (frames == 0) return;
  // With 3 frames, 0.5 gives 1.5 and so frame 1; exactly 1.0 would give 3, which the clamp brings
  // back to 2.
  idx = std::clamp(static_cast<int>(timer * static_cast<float>(frames)), 0, frames - 1);
  if (platform::Text* label = textCom.Get()) label->SetText(minimalText + animatedText[static_cast<size_t>(idx)]);
}

}  // namespace game
