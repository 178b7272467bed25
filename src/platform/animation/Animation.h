#pragma once
#include <memory>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/ClipCursor.h"

namespace platform {

class AnimationClip;

/// Plays one clip on its object (tracks are resolved below it), such as the start countdown
/// whose events set the text and play the sounds.
class Animation : public AnimationPlayer {
 public:
  /// The clip played (shared with other players; null plays nothing).
  void SetClip(std::shared_ptr<const AnimationClip> clip) { m_Clip = std::move(clip); }
  const std::shared_ptr<const AnimationClip>& clip() const { return m_Clip; }

  /// Plays from the start on the first frame (when a clip is set).
  bool playAutomatically() const { return m_PlayAutomatically; }
  void SetPlayAutomatically(bool on) { m_PlayAutomatically = on; }

  /// Playback rate; negative values count as 0.
  float speed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed < 0.0f ? 0.0f : speed; }

  /// Plays the clip from its start (a running playback restarts; events fire again).
  void Play();
  /// Stops where it is; the pose written last stays.
  void Stop();
  bool IsPlaying() const { return m_Playing; }
  /// Seconds played since Play.
  float time() const { return m_Cursor.time(); }

  void Start() override;
  void Evaluate(float dt) override;

 private:
  std::shared_ptr<const AnimationClip> m_Clip;
  ClipCursor m_Cursor;
  float m_Speed = 1.0f;
  unsigned m_PlayCount = 0;
  bool m_PlayAutomatically = false;
  bool m_Playing = false;
};

}  // namespace platform
