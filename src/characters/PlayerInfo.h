#pragma once
#include <string>
#include <vector>

#include "characters/BotProfile.h"

namespace game {

/// A competitor's identity, copied by value. Id 1 is the human, 2 and up are bots, 0 or
/// less is no competitor; two records are the same competitor when their ids are equal.
struct PlayerInfo {
  int m_Id = 0;
  int m_SkinIdx = 0;
  int m_CountryIdx = 0;
  std::string m_Nickname;
  /// How the bot races (bots only; drawn with the roster).
  BotProfile m_Profile;

  /// True when `_list` holds a record with this record's id.
  bool ContainsIn(const std::vector<PlayerInfo>& _list) const;
};

}  // namespace game
