/*
 * Sets up an engine with the game in it and drives it at a fixed step. In each step the autopilot
 * queues its input, the engine runs a frame, and the frame's times go to the summary and the
 * profile. Run and RunMatch supply the stop condition that StepUntil tests before every frame.
 */
#include "app/HeadlessMatch.h"

#include "app/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace app {

HeadlessMatch::HeadlessMatch(Opening opening, bool shop, int courseId,
                             const std::function<void(platform::Engine&)>& beforeRace,
                             const std::filesystem::path& assets)
    : m_Engine(std::make_unique<platform::Engine>()) {
  m_Autopilot.SetShop(shop);
  InstallGame(*m_Engine, courseId, assets);
  m_Engine->Frame(kDt);  // first frame: counters, skins, nickname and flag load; the menu shows
  // Kept because a profile can only be opened after construction; ProfileFrames then writes it as
  // frame 1.
  m_FirstFrame = platform::FramePhases::LastFrame();
  m_Summary.AfterFrame(m_FirstFrame);
  if (beforeRace) beforeRace(*m_Engine);
  if (opening == Opening::Race) StartFirstStage(*m_Engine);
}

// Defined here because the header only declares Engine, and unique_ptr needs the full type to
// delete it.
HeadlessMatch::~HeadlessMatch() = default;

long long HeadlessMatch::StepUntil(const std::function<bool()>& done, long long maxFrames,
                                   const std::function<void(long long)>& afterFrame) {
  long long frames = 0;
  while (frames < maxFrames && !done()) {
    m_Autopilot.Step(*m_Engine);
    m_Engine->Frame(kDt);
    AfterFrame();
    ++frames;
    if (afterFrame) afterFrame(frames);
  }
  return frames;
}

void HeadlessMatch::AfterFrame() {
  const platform::FrameTimes& times = platform::FramePhases::LastFrame();
  m_Summary.AfterFrame(times);
  m_Profile.Row(platform::Time::frameCount(), times);
}

bool HeadlessMatch::ProfileFrames(const std::filesystem::path& file) {
  if (!m_Profile.Open(file)) return false;
  m_Profile.Row(1, m_FirstFrame);
  return true;
}

long long HeadlessMatch::Run(int stages, long long maxFrames, const std::function<void(long long)>& afterFrame) {
  return StepUntil([&] { return m_Summary.StagesFinalized() >= stages; }, maxFrames, afterFrame);
}

long long HeadlessMatch::RunMatch(int stages, long long maxFrames, const std::function<void(long long)>& afterFrame,
                                  long long maxStageFrames) {
  int stage = m_Summary.StagesFinalized();
  m_FramesInStage = 0;
  return StepUntil(
      [&] {
        // Called once before every frame, which the count below relies on: with a limit of 3,
        // three frames run and the fourth call stops. A negative limit switches the test off.
        if (m_Summary.BackAtMenu()) return true;
        if (m_Summary.StagesFinalized() != stage) {
          stage = m_Summary.StagesFinalized();
          m_FramesInStage = 0;
        }
        // Once the match is over the podium count no longer stops the run, so it can go on to the
        // menu.
        if (!m_Summary.MatchOver() && m_Summary.CeremoniesDone() >= stages) return true;
        if (maxStageFrames >= 0 && m_FramesInStage >= maxStageFrames) return true;
        ++m_FramesInStage;  // this frame is about to run
        return false;
      },
      maxFrames, afterFrame);
}

}  // namespace app
