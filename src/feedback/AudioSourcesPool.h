#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class AudioSource;
}

namespace game {

/// Copies of one sound, so overlapping plays do not cut each other off.
class AudioSourcesPool : public platform::Component {
 public:
  std::vector<platform::Ref<platform::AudioSource>> m_AudioSources;
  /// Every copy's volume at full strength.
  float m_Volume = 1.0f;

  /// Plays the first copy that is idle; nothing when all are busy.
  void Play() { PlayAtVolume(1.0f); }
  /// The same at `strength` (0–1) of the pool's volume; the copy played, or nullptr.
  platform::AudioSource* PlayAtVolume(float strength);
};

}  // namespace game
