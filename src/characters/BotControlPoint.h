#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace game {

/// A segment of the course that bots aim at, and the control points that may follow it.
class BotControlPoint : public platform::Component {
 public:
  platform::Transform* pointA = nullptr;
  platform::Transform* pointB = nullptr;
  bool m_IsEnabled = true;
  bool isFinish = false;
  std::vector<platform::Ref<BotControlPoint>> nextControlPoints;
  bool m_ReturnOnlyEnabledControlPoints = false;
  std::vector<platform::Ref<BotControlPoint>> m_BotControlPointsFiltered;

  /// A uniformly random point of the segment (ends included).
  platform::Vec3 GetRandomPositionBetweenPoints() const;
  /// One of `nextControlPoints`, drawn at random (enabled ones only with filtering).
  BotControlPoint* GetRandomNextControlPoint();

  /// The random choice shared by every owner of a control point array. Returns nullptr when
  /// there is nothing to choose from, so a badly authored course cannot crash the game.
  static BotControlPoint* ChooseRandom(const std::vector<platform::Ref<BotControlPoint>>& array, bool onlyEnabled,
                                       std::vector<platform::Ref<BotControlPoint>>& scratch);
};

}  // namespace game
