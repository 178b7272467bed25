#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimationTrack.h"
#include "platform/core/Humanoid.h"

namespace platform {

class ClipSample;
class GameObject;
class Transform;

/// Keyframed tracks that animate objects of a hierarchy by relative path, plus timed events.
/// A clip is shared data: players keep their own time (ClipCursor) and resolve paths against
/// their own object.
class AnimationClip {
 public:
  /// An empty clip; `name` is for logs and tests.
  explicit AnimationClip(std::string clipName = {}) : name(std::move(clipName)) {}

  /// For logs and tests.
  std::string name;

  /// The transform track of `path`, created on first use.
  TransformTrack& Track(const std::string& path);
  /// A float property written through `setter`; `property` names it so blends can match it.
  FloatTrack& AddFloatTrack(const std::string& path, const std::string& property, AnimationCurve curve,
                            std::function<void(GameObject&, float)> setter);
  /// A string property set in steps: the text of the last key at or before the time.
  TextTrack& AddTextTrack(const std::string& path, const std::string& property, std::vector<TextKey> keys,
                          std::function<void(GameObject&, const std::string&)> setter);

  /// Events stay sorted by time; events at the same time keep the order they were added in.
  void AddEvent(AnimationEvent event);
  void AddEvent(float time, std::function<void(GameObject& root)> callback);
  void AddEvent(float time, const std::string& functionName, const std::string& stringParameter = {});
  const std::vector<AnimationEvent>& events() const { return m_Events; }

  /// The tracks of each kind, in the order they were added.
  const std::vector<TransformTrack>& transformTracks() const { return m_TransformTracks; }
  const std::vector<FloatTrack>& floatTracks() const { return m_FloatTracks; }
  const std::vector<TextTrack>& textTracks() const { return m_TextTracks; }

  /// Seconds; unless set, the latest key or event time.
  float length() const;
  void SetLength(float seconds) { m_Length = seconds; }
  bool loop() const { return m_Loop; }
  void SetLoop(bool loop) { m_Loop = loop; }
  /// Playback time → clip time: wrapped into [0, length) when looping, else clamped.
  float WrapTime(float time) const;

  /// Samples every track except the humanoid bone tracks when `skipHumanoidBones`, resolving
  /// paths below `root`; missing objects are skipped. Appends to `out`.
  void Sample(Transform& root, float clipTime, bool skipHumanoidBones, ClipSample& out) const;
  /// Writes the humanoid bone tracks into `pose` (bones the clip does not animate keep their
  /// value in `pose`). Returns whether the clip has any bone track.
  bool SampleHumanoid(float clipTime, HumanoidPose& pose) const;
  bool HasHumanoidTracks() const;
  /// Samples and writes every track at once.
  void Apply(GameObject& root, float clipTime) const;

 private:
  std::vector<TransformTrack> m_TransformTracks;
  std::vector<FloatTrack> m_FloatTracks;
  std::vector<TextTrack> m_TextTracks;
  std::vector<AnimationEvent> m_Events;
  float m_Length = -1.0f;
  bool m_Loop = false;
};

/// The path of a humanoid bone below the character root ("Hips/Spine/Chest/Head").
std::string HumanoidBonePath(HumanoidBone bone);

}  // namespace platform
