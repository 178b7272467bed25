#pragma once
#include <filesystem>
#include <vector>

#include "match/GameStage.h"

namespace game {

/// The stage table file: competitors, speeds and the stages in race order.
struct StageTable {
  int initialPlayersCount = 16;
  float playerSpeed = 6.0f;
  float botSpeed = 5.6f;
  float noRagdollBotSpeed = 5.3f;
  std::vector<GameStage> stages;

  /// Loads and checks the table against the course ids the scene has; a bad entry is a
  /// ContentError naming the file and the stage.
  static StageTable Load(const std::filesystem::path& file, const std::vector<int>& courseIds);
};

}  // namespace game
