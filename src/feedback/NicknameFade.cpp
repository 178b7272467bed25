/*
 * Hands the caller a fading white once a frame and leaves the painting to it.
 */
#include "feedback/NicknameFade.h"

#include "platform/core/Time.h"

namespace game {

platform::Routine NicknameFade::Run(std::function<void(const platform::Vec4&)> paint) {
  platform::Vec4 colour(1.0f);
  co_await platform::WaitForSeconds(1.5f);
  float timer = 0.0f;
  while (timer < 0.5f) {
    // With frames of 0.0625 s, the painted alphas are 1, 0.75, 0.5 and 0.25, never 0.
    colour.a = 1.0f - 2.0f * timer;
    timer += platform::Time::deltaTime();
    paint(colour);
    timer += platform::Time::deltaTime();
    co_await platform::NextFrame();
  }
}

}  // namespace game
