/*
 * Draws a control point from the trigger's own list through BotControlPoint's shared chooser,
 * which gives nullptr for an empty choice.
 */
#include "characters/FellToTheLowerLevelTrigger.h"

#include "characters/BotControlPoint.h"

namespace game {

BotControlPoint* FellToTheLowerLevelTrigger::GetRandomControlPoint() {
  return BotControlPoint::ChooseRandom(m_BotControlPoints, m_ReturnOnlyEnabledControlPoints,
                                       m_BotControlPointsFiltered);
}

}  // namespace game
