#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace game {

class BotControlPoint;

/// A volume on a lower floor: a bot dropping in gets a control point down there, once.
class FellToTheLowerLevelTrigger : public platform::Component {
 public:
  std::vector<platform::Ref<BotControlPoint>> m_BotControlPoints;
  bool m_ReturnOnlyEnabledControlPoints = false;
  std::vector<platform::Ref<BotControlPoint>> m_BotControlPointsFiltered;

  void Awake() override { m_BotControlPointsFiltered.reserve(m_BotControlPoints.size()); }
  BotControlPoint* GetRandomControlPoint();
};

}  // namespace game
