/*
 * Plays a match at a fixed time step, with the autopilot as the player and a summary recording it.
 * The constructor installs the scene and runs the first frame. Run and RunMatch differ only in the
 * stop condition they hand to StepUntil, which holds the shared loop.
 */
#include "app/HeadlessMatch.h"

#include <chrono>

#include "app/GameSession.h"
#include "platform/core/Engine.h"

namespace app {

HeadlessMatch::HeadlessMatch(Opening opening, bool shop, int courseId,
                             const std::function<void(platform::Engine&)>& beforeRace,
                             const std::filesystem::path& assets)
    : m_Engine(std::make_unique<platform::Engine>()) {
  m_Autopilot.SetShop(shop);
  InstallGame(*m_Engine, courseId, assets);
  m_Engine->Frame(kDt);  // first frame: counters, skins, nickname and flag load; the menu shows
  if (beforeRace) beforeRace(*m_Engine);
  if (opening == Opening::Race) StartFirstStage(*m_Engine);
}

HeadlessMatch::~HeadlessMatch() = default;

// `done` is asked before each frame, so a condition that already holds steps nothing and returns
// 0. The autopilot goes first because its pointer events must be queued before the frame that
// reads them. Only Engine::Frame is timed.
long long HeadlessMatch::StepUntil(const std::function<bool()>& done, long long maxFrames,
                                   const std::function<void(long long)>& afterFrame) {
  long long frames = 0;
  while (frames < maxFrames && !done()) {
    m_Autopilot.Step(*m_Engine);
    const auto start = std::chrono::steady_clock::now();
    m_Engine->Frame(kDt);
    m_Summary.AfterFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frames;
    if (afterFrame) afterFrame(frames);
  }
  return frames;
}

long long HeadlessMatch::Run(int stages, long long maxFrames, const std::function<void(long long)>& afterFrame) {
  return StepUntil([&] { return m_Summary.StagesFinalized() >= stages; }, maxFrames, afterFrame);
}

long long HeadlessMatch::RunMatch(int stages, long long maxFrames, const std::function<void(long long)>& afterFrame) {
  return StepUntil(
      [&] {
        if (m_Summary.BackAtMenu()) return true;
        return !m_Summary.MatchOver() && m_Summary.CeremoniesDone() >= stages;
      },
      maxFrames, afterFrame);
}

}  // namespace app
