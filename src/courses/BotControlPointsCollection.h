#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace game {

class BotControlPoint;

/// The control points from which the bots of one spawn group start.
struct BotControlPointsCollection {
  std::vector<platform::Ref<BotControlPoint>> m_BotsInitialControlPoints;
};

}  // namespace game
