#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace soak {

/// What one match left behind.
struct Match {
  unsigned long long seed = 0;
  /// How the human played: "autopilot" (steering to the finish), "idle" (never touching the
  /// screen in a race) or "straight" (the stick held in the middle).
  std::string mode = "autopilot";
  int status = 0;  // exit status, or 128 + signal
  bool hung = false;
  double wall = 0.0;
  std::optional<nlohmann::json> summary;
  bool nan = false;        // a NaN position in the race trace
  int duplicateIds = 0;    // trace lines in which one competitor id shows twice
  std::string stderrTail;  // the last line the game wrote to standard error
};

struct RunInfo {
  std::filesystem::path out;
  double longStage = 120.0;
  double seconds = 0.0;
  int jobs = 1;
  unsigned long long firstSeed = 1;
  std::vector<std::string> extra;
  bool humans = false;  // every seed also played by an idle and a straight-running human
};

/// Reads the race trace (TM_TRACE lines "t=26.0 H(x,y,z) 3:(x,y,z) ...") for NaN positions
/// and competitor ids shown twice in one line.
void ReadTrace(const std::string& text, Match& m);

/// Every match as one JSON line (seed, status, figures of the trace, the summary), so a report
/// can be written again later (soak --report DIR) without running the matches again.
void SaveMatches(const std::vector<Match>& matches, const RunInfo& run, const std::filesystem::path& file);
/// Reads what SaveMatches wrote; the run's description comes back into `run`.
std::vector<Match> LoadMatches(const std::filesystem::path& file, RunInfo& run);

/// Writes out/report.md and the plots beside it; returns 1 when a match crashed, hung, did
/// not end, showed NaN or duplicated ids, or had a racer out of bounds or over 50 m/s, else 0.
int WriteReport(const std::vector<Match>& matches, const RunInfo& run);

}  // namespace soak
