#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform {
class Engine;
}

namespace app {

/// Watches a match and writes the JSON summary of a headless run.
class MatchSummary {
 public:
  /// Hooks into the director and the countdown of the built scene.
  void Attach();
  /// Call once per frame after Engine::Frame (counts who has crossed the finish so far).
  void AfterFrame();
  int StagesFinalized() const { return static_cast<int>(m_Stages.size()); }
  std::string Json(unsigned long long seed, long long frames, double simSeconds, double wallSeconds) const;

 private:
  struct Stage {
    int index = 0;
    std::string name;
    int locationId = 0;
    std::vector<int> competitors, finished, qualified;
    int leftPlayers = 0;
    int humanPlace = 0;
    bool humanQualified = false;
    int knockouts = 0;
    int crossed = 0;
    double simSeconds = 0.0;
  };
  void BeginStage();
  void EndStage();

  std::vector<Stage> m_Stages;
  Stage m_Current;
  bool m_Racing = false;
  double m_RaceStart = 0.0;
  int m_Knockouts = 0;
  int m_Crossed = 0;
};

}  // namespace app
