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

  /// Plays the first copy that is idle; nothing when all are busy.
  void Play();
};

}  // namespace game
