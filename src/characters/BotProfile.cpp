/*
 * Draws a bot's racing traits from the shared random source and checks them against fixed limits.
 * Draw picks one sharpness and passes it, or its complement, to Trait, which blends it with a
 * fresh random value. The order of these random calls decides which profile a seed gives.
 */
#include "characters/BotProfile.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace game {

// Values follow the declaration order of the struct's fields.
const BotProfile BotProfile::kLowest{0.66f, 0.05f, 0.0f, 0.0f, 0.0f};
const BotProfile BotProfile::kHighest{0.76f, 0.6f, 0.25f, 0.5f, 0.03f};

namespace {
// A trait between its lowest and highest: mostly from the bot's sharpness, partly its own.
float Trait(float lowest, float highest, float sharpness) {
  // Sharpness 0.5 with a random value of 1 gives t = 0.65, hence a top speed of 0.725.
  const float t = std::clamp(0.7f * sharpness + 0.3f * platform::Random::Value(), 0.0f, 1.0f);
  return lowest + (highest - lowest) * t;
}
}  // namespace

BotProfile BotProfile::Draw() {
  // Sharpness 1 is the best racer, 0 the clumsiest.
  const float sharp = platform::Random::Value();
  // For the traits drawn with this, the higher limit is the worse one.
  const float clumsy = 1.0f - sharp;
  BotProfile p;
  p.m_TopSpeed = Trait(kLowest.m_TopSpeed, kHighest.m_TopSpeed, sharp);
  p.m_ReactionSeconds = Trait(kLowest.m_ReactionSeconds, kHighest.m_ReactionSeconds, clumsy);
  p.m_JumpTimingError = Trait(kLowest.m_JumpTimingError, kHighest.m_JumpTimingError, clumsy);
  // A separate draw keeps risk taking independent of sharpness.
  p.m_RiskyLineChance = Trait(kLowest.m_RiskyLineChance, kHighest.m_RiskyLineChance, platform::Random::Value());
  p.m_StumbleChance = Trait(kLowest.m_StumbleChance, kHighest.m_StumbleChance, clumsy);
  return p;
}

bool BotProfile::WithinBounds() const {
  auto in = [](float v, float a, float b) { return v >= a && v <= b; };
  return in(m_TopSpeed, kLowest.m_TopSpeed, kHighest.m_TopSpeed) &&
         in(m_ReactionSeconds, kLowest.m_ReactionSeconds, kHighest.m_ReactionSeconds) &&
         in(m_JumpTimingError, kLowest.m_JumpTimingError, kHighest.m_JumpTimingError) &&
         in(m_RiskyLineChance, kLowest.m_RiskyLineChance, kHighest.m_RiskyLineChance) &&
         in(m_StumbleChance, kLowest.m_StumbleChance, kHighest.m_StumbleChance);
}

}  // namespace game
