/*
 * Walks the copies in list order and starts the first idle one, skipping empty references.
 */
#include "feedback/AudioSourcesPool.h"

#include "platform/audio/AudioSource.h"

namespace game {

void AudioSourcesPool::Play() {
  for (auto& ref : m_AudioSources) {
    platform::AudioSource* s = ref.Get();
    if (s && !s->IsPlaying()) {
      s->Play();
      return;
    }
  }
}

}  // namespace game
