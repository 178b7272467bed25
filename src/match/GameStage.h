#pragma once
#include <string>

namespace game {

/// One stage of a match (the director names it GameManager::GameStage).
struct GameStage {
  std::string m_Name;
  int m_LeftPlayers = 0;
  bool m_IsLastStage = false;
  int m_SpawnLimit = 0;
  int m_LocationId = 0;
  int m_WinCoins = 0;
  int m_LoseCoins = 0;
  int m_WinTrophys = 0;
  int m_LoseTrophys = 0;
};

}  // namespace game
