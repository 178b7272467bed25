#pragma once
#include <functional>
#include <memory>

#include "app/Autopilot.h"
#include "app/MatchSummary.h"

namespace platform {
class Engine;
}

namespace app {

/// A match without window or sound: the game scene installed, its first frame run, stage 1
/// started, the summary watching, and the autopilot steering the human through the joystick.
class HeadlessMatch {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  HeadlessMatch();
  ~HeadlessMatch();
  HeadlessMatch(const HeadlessMatch&) = delete;
  HeadlessMatch& operator=(const HeadlessMatch&) = delete;

  platform::Engine& engine() { return *m_Engine; }
  const MatchSummary& summary() const { return m_Summary; }

  /// Steps fixed frames (autopilot, frame, summary, then `afterFrame`) until `stages` stages
  /// have been finalised or `maxFrames` frames have run; returns the frames stepped.
  long long Run(int stages, long long maxFrames, const std::function<void(long long frame)>& afterFrame = {});

 private:
  std::unique_ptr<platform::Engine> m_Engine;
  MatchSummary m_Summary;
  Autopilot m_Autopilot;
};

}  // namespace app
