#pragma once
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace platform {

/// Sends nothing anywhere; keeps the reports in memory so tests can read what was reported.
class NullAnalytics : public Analytics {
 public:
  /// One report as it was made.
  struct Report {
    std::string event;  // "game_started" or "game_finished"
    std::string level;
    bool complete = false;
    int score = 0;
  };

  void GameStarted() override { m_Reports.push_back({"game_started", {}, false, 0}); }
  void GameFinished(std::string level, bool complete, int score) override {
    m_Reports.push_back({"game_finished", std::move(level), complete, score});
  }

  /// Every report so far, oldest first.
  const std::vector<Report>& reports() const { return m_Reports; }

 private:
  std::vector<Report> m_Reports;
};

}  // namespace platform
