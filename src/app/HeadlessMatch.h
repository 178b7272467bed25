#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Autopilot.h"
#include "app/FrameProfile.h"
#include "app/MatchSummary.h"

namespace platform {
class Engine;
}

namespace app {

/// A match without window or sound: the game scene installed and its first frame run, the
/// summary watching, and the autopilot playing through pointer events. It opens on the menu
/// (the whole flow) or, as the race shortcut, straight into stage 1.
class HeadlessMatch {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  enum class Opening { Menu, Race };

  /// `beforeRace` runs after the first frame, before the race shortcut starts stage 1 (a
  /// benchmark changes the field there); `assets` (empty: the game's) is the content folder.
  explicit HeadlessMatch(Opening opening = Opening::Race, bool shop = false, int courseId = 0,
                         const std::function<void(platform::Engine&)>& beforeRace = {},
                         const std::filesystem::path& assets = {});
  ~HeadlessMatch();
  HeadlessMatch(const HeadlessMatch&) = delete;
  HeadlessMatch& operator=(const HeadlessMatch&) = delete;

  platform::Engine& engine() { return *m_Engine; }
  Autopilot& autopilot() { return m_Autopilot; }
  const MatchSummary& summary() const { return m_Summary; }
  /// Writes every frame's phase times to `file` from here on (the loading frame first); false
  /// when the file cannot be created.
  bool ProfileFrames(const std::filesystem::path& file);
  /// Finishes the profile; false when any of it could not be written.
  bool CloseProfile() { return m_Profile.Close(); }

  /// Steps fixed frames (autopilot, frame, summary, then `afterFrame`) until `stages` stages
  /// have been finalised or `maxFrames` frames have run; returns the frames stepped.
  long long Run(int stages, long long maxFrames, const std::function<void(long long frame)>& afterFrame = {});
  /// Steps until the match is over and the scene is back at the menu, or until the
  /// `stages`-th podium has paid while the human would go on, or until one stage has taken
  /// `maxStageFrames`; returns the frames stepped.
  long long RunMatch(int stages, long long maxFrames, const std::function<void(long long frame)>& afterFrame = {},
                     long long maxStageFrames = -1);
  /// Frames stepped since the last stage was finalised (or the run began).
  long long framesInStage() const { return m_FramesInStage; }

 private:
  long long StepUntil(const std::function<bool()>& done, long long maxFrames,
                      const std::function<void(long long)>& afterFrame);

  void AfterFrame();

  MatchSummary m_Summary;  // listens before the first frame shows the menu
  FrameProfile m_Profile;
  platform::FrameTimes m_FirstFrame;
  std::unique_ptr<platform::Engine> m_Engine;
  Autopilot m_Autopilot;
  long long m_FramesInStage = 0;
};

}  // namespace app
