/*
 * Draws at random which doors of a wall are frozen. Init captures the doors once and makes the
 * first draw. ResetDoors frees them all before it draws again, or the new hard doors would be
 * undone.
 */
#include "courses/Doors.h"

#include "characters/BotControlPoint.h"
#include "platform/core/Random.h"

namespace game {

void Doors::Init() {
  if (m_IsInitialized) return;
  for (Door& door : m_Doors) door.Init();
  Randomize();
  m_IsInitialized = true;
}

void Doors::ResetDoors() {
  for (size_t i = 0; i < m_Doors.size(); ++i) {
    m_Doors[i].Reset(m_CollisionLayer);
    if (i < m_BotControlPoints.size())
      if (BotControlPoint* point = m_BotControlPoints[i].Get()) point->m_IsEnabled = true;
  }
  Randomize();
}

void Doors::Randomize() {
  std::vector<int> pool;
  for (int i = 0; i < static_cast<int>(m_Doors.size()); ++i) pool.push_back(i);
  std::vector<int> chosen;
  // Draws without replacement: of 5 doors, k = 3 takes door 3 and leaves {0, 1, 2, 4}, so another
  // k = 3 takes door 4.
  for (int n = 0; n < m_HardDoors && !pool.empty(); ++n) {
    const int k = platform::Random::Range(0, static_cast<int>(pool.size()));
    chosen.push_back(pool[static_cast<size_t>(k)]);
    pool.erase(pool.begin() + k);
  }
  for (int j : chosen) {
    m_Doors[static_cast<size_t>(j)].SetAsHardDoor(m_CollisionLayer);
    if (static_cast<size_t>(j) < m_BotControlPoints.size())
      if (BotControlPoint* point = m_BotControlPoints[static_cast<size_t>(j)].Get()) point->m_IsEnabled = false;
  }
}

}  // namespace game
