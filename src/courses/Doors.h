#pragma once
#include <vector>

#include "courses/Door.h"
#include "platform/core/Component.h"

namespace game {

class BotControlPoint;

/// A row of doors across the course: at every stage a few, drawn at random, are frozen hard;
/// the rest give way. Bots head only for the control points of doors that give way.
class Doors : public platform::Component {
 public:
  int m_CollisionLayer = 0;
  int m_DefaultLayer = 0;
  std::vector<Door> m_Doors;
  /// Entry i is the control point through door i.
  std::vector<platform::Ref<BotControlPoint>> m_BotControlPoints;
  int m_HardDoors = 2;
  bool m_IsInitialized = false;

  void Init();
  void ResetDoors();
  void Randomize();
};

}  // namespace game
