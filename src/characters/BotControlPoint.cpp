/*
 * Makes the random draws that spread bots over a course: a spot to aim at on a control point's
 * segment, and the point that follows it. The member draw hands its own list, filter flag and
 * scratch buffer to the shared static one.
 */
#include "characters/BotControlPoint.h"

#include "platform/core/Random.h"

namespace game {

platform::Vec3 BotControlPoint::GetRandomPositionBetweenPoints() const {
  const platform::Vec3 a = pointA->position();
  const platform::Vec3 b = pointB->position();
  const float t = platform::Clamp01(platform::Random::Range(0.0f, 1.0f));
  return a + (b - a) * t;
}

BotControlPoint* BotControlPoint::GetRandomNextControlPoint() {
  return ChooseRandom(nextControlPoints, m_ReturnOnlyEnabledControlPoints, m_BotControlPointsFiltered);
}

// A point destroyed with its course comes back as nullptr, like an empty choice.
BotControlPoint* BotControlPoint::ChooseRandom(const std::vector<platform::Ref<BotControlPoint>>& array,
                                               bool onlyEnabled, std::vector<platform::Ref<BotControlPoint>>& scratch) {
  if (!onlyEnabled) {
    if (array.empty()) return nullptr;
    // With three points the index must be 0 to 2, so this relies on Range leaving out its integer
    // upper bound.
    return array[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(array.size())))].Get();
  }
  // Rebuilt on every filtered draw, so a point enabled or disabled since the last one counts at
  // once.
  scratch.clear();
  for (const platform::Ref<BotControlPoint>& p : array)
    if (p && p->m_IsEnabled) scratch.push_back(p);
  if (scratch.empty()) return nullptr;
  return scratch[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(scratch.size())))].Get();
}

}  // namespace game
