#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/FramePhases.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Engine;
}
namespace game {
class GameManager;
class Player;
}  // namespace game

namespace app {

/// Watches a match through the screens it shows, the director and the podium, and writes
/// the JSON summary of a headless run. It follows the flow across the scene reload that
/// ends a match.
class MatchSummary {
 public:
  MatchSummary();
  ~MatchSummary();
  MatchSummary(const MatchSummary&) = delete;
  MatchSummary& operator=(const MatchSummary&) = delete;

  /// Hooks into the director, the countdown and the podium of the scene now built.
  void Attach();
  /// Call once per frame after Engine::Frame with that frame's CPU times (counts who has
  /// crossed the finish so far, watches for bots standing still, keeps the worst frame).
  void AfterFrame(const platform::FrameTimes& frame = {});
  int StagesFinalized() const { return static_cast<int>(m_Stages.size()); }
  /// Podium ceremonies that have paid their rewards.
  int CeremoniesDone() const { return m_Ceremonies; }
  /// The match is over for the human: eliminated or won (known once the last podium paid).
  bool MatchOver() const { return !m_Result.empty(); }
  /// The scene has been loaded anew after the match and shows the menu again.
  bool BackAtMenu() const;
  const std::vector<std::string>& screens() const { return m_Screens; }
  /// Parallel to screens(): the music tracks ("menu", "race", "victory") playing four seconds
  /// after each screen showed (past the countdown), or at the latest frame seen before then.
  const std::vector<std::vector<std::string>>& music() const { return m_Music; }
  /// Some screen is not yet four seconds old.
  bool MusicPending() const { return m_MusicSampled < m_Music.size(); }
  /// "won", "eliminated", or "stopped" when the run ended before the match did.
  std::string Result() const { return m_Result.empty() ? "stopped" : m_Result; }
  int CoinsPaid() const;
  int TrophiesPaid() const;

  std::string Json(unsigned long long seed, long long frames, double simSeconds, double wallSeconds) const;

 public:
  struct Stage {
    int index = 0;
    std::string name;
    int locationId = 0;
    std::vector<int> competitors, finished, qualified;
    std::vector<std::pair<int, bool>> podium;  // judging order, passed
    int leftPlayers = 0;
    /// The human's place in the race: its finishing place when it crossed before the race was
    /// decided; otherwise behind those who had crossed, ranked among the rest by how far down
    /// the course each had got when it was decided (a final ends at its winner, so its finishing
    /// order alone would only ever say first or second).
    int humanPlace = 0;
    bool humanQualified = false;
    int knockouts = 0;
    int crossed = 0;
    int coinsPaid = 0;
    int trophiesPaid = 0;
    int distinctKnockedOut = 0;
    double longestStill = 0.0;
    int navRebuilds = 0;
    /// The worst frame's CPU time from the stage change before the stage to its end.
    double maxFrameMs = 0.0;
    platform::FramePhase maxFramePhase = platform::FramePhase::Simulation;
    double simSeconds = 0.0;
    int outOfBounds = 0;         // racers knocked out for leaving the course's bounds
    double maxRacerSpeed = 0.0;  // the fastest a step made any racer's body, before the speed limit
    double maxRacerHeight = 0.0;
    std::map<std::string, int> effects;  // effects played, by kind, from the race to its podium's end
  };
  const std::vector<Stage>& stages() const { return m_Stages; }
  /// The worst frame of the whole run and the phase that took most of it.
  double maxFrameMs() const { return m_MaxFrameMs; }
  platform::FramePhase maxFramePhase() const { return m_MaxFramePhase; }

 private:
  /// Where a bot was last seen moving and since when it has stayed within reach of it.
  struct Still {
    platform::Vec3 anchor{0.0f};
    double since = 0.0;
    const void* body = nullptr;
  };
  void BeginStage();
  void EndStage();
  void CeremonyDone();
  void ScreenShown(const std::string& name);

  std::vector<Stage> m_Stages;
  Stage m_Current;
  std::vector<std::string> m_Screens;
  std::vector<std::vector<std::string>> m_Music;
  std::vector<double> m_ShownAt;  // unscaled time each screen showed
  size_t m_MusicSampled = 0;      // screens whose music has been taken four seconds in
  void SampleMusic();
  std::string m_Result;
  bool m_Racing = false;
  double m_RaceStart = 0.0;
  void WatchRacer(const game::Player& p);
  void WatchRacers(const game::GameManager& gm);
  void RaceDecided();

  std::map<int, float> m_Progress;  // each competitor's distance down the course (z), last seen
  int m_DecidedPlace = 0;           // the human's place from the ranking when the race was decided

  int m_Knockouts = 0;
  int m_OutOfBounds = 0;
  int m_Crossed = 0;
  int m_Ceremonies = 0;
  int m_Paused = 0;     // pauses the player made
  bool m_Left = false;  // the match was left from a race
  int m_BoughtSkin = -1;
  int m_CoinsBefore = 0;
  int m_TrophiesBefore = 0;
  const void* m_AttachedTo = nullptr;
  platform::Event<const std::string&>::ListenerId m_ScreenListener = 0;
  platform::Event<const std::string&>::ListenerId m_EffectListener = 0;
  std::set<int> m_KnockedOut;
  std::map<int, Still> m_Still;
  nlohmann::json m_BotProfiles = nlohmann::json::array();  // the roster's bots, as drawn
  int m_NavRebuildsBefore = 0;
  double m_MaxFrameMs = 0.0;
  platform::FramePhase m_MaxFramePhase = platform::FramePhase::Simulation;
  // The worst frame since the last stage ended (the stage change and countdown before the next).
  double m_BetweenMaxMs = 0.0;
  platform::FramePhase m_BetweenPhase = platform::FramePhase::Simulation;
};

}  // namespace app
