#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace game {

class BotControlPoint;

/// Where a knocked-out competitor comes back; for a bot, also where it heads first.
class RespawnPoint : public platform::Component {
 public:
  std::vector<platform::Ref<BotControlPoint>> m_BotControlPoints;
  bool m_ReturnOnlyEnabledControlPoints = false;
  std::vector<platform::Ref<BotControlPoint>> m_BotControlPointsFiltered;

  void Awake() override { m_BotControlPointsFiltered.reserve(m_BotControlPoints.size()); }
  BotControlPoint* GetRandomControlPoint();
};

}  // namespace game
