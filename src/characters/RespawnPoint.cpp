/*
 * Draws a random control point through BotControlPoint::ChooseRandom, lending it a member vector
 * for filtering.
 */
#include "characters/RespawnPoint.h"

#include "characters/BotControlPoint.h"

namespace game {

BotControlPoint* RespawnPoint::GetRandomControlPoint() {
  return BotControlPoint::ChooseRandom(m_BotControlPoints, m_ReturnOnlyEnabledControlPoints,
                                       m_BotControlPointsFiltered);
}

}  // namespace game
