/*
 * Searches a list linearly for an equal id, ignoring other fields.
 */
#include "characters/PlayerInfo.h"

namespace game {

bool PlayerInfo::ContainsIn(const std::vector<PlayerInfo>& _list) const {
  for (const PlayerInfo& p : _list)
    if (p.m_Id == m_Id) return true;
  return false;
}

}  // namespace game
