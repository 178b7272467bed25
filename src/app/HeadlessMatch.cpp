#include "app/HeadlessMatch.h"

#include "app/GameSession.h"
#include "platform/core/Engine.h"

namespace app {

HeadlessMatch::HeadlessMatch() : m_Engine(std::make_unique<platform::Engine>()) {
  InstallGame(*m_Engine);
  m_Engine->Frame(kDt);  // first frame: counters and skins load
  StartFirstStage(*m_Engine);
  m_Summary.Attach();
}

HeadlessMatch::~HeadlessMatch() = default;

long long HeadlessMatch::Run(int stages, long long maxFrames, const std::function<void(long long)>& afterFrame) {
  long long frames = 0;
  while (frames < maxFrames && m_Summary.StagesFinalized() < stages) {
    m_Autopilot.Step(*m_Engine);
    m_Engine->Frame(kDt);
    m_Summary.AfterFrame();
    ++frames;
    if (afterFrame) afterFrame(frames);
  }
  return frames;
}

}  // namespace app
