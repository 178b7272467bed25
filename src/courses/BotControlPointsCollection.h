#pragma once
#include <vector>

namespace game {

class BotControlPoint;

/// The control points from which the bots of one spawn group start.
struct BotControlPointsCollection {
  std::vector<BotControlPoint*> m_BotsInitialControlPoints;
};

}  // namespace game
