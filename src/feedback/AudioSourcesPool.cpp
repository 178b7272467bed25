/*
 * Scans the copies in list order and starts the first idle one, so a play with none idle is
 * dropped and reported as nullptr.
 */
#include "feedback/AudioSourcesPool.h"

#include "platform/audio/AudioSource.h"

namespace game {

platform::AudioSource* AudioSourcesPool::PlayAtVolume(float strength) {
  for (auto& ref : m_AudioSources) {
    platform::AudioSource* s = ref.Get();
    if (s && !s->IsPlaying()) {
      s->SetVolume(m_Volume * strength);
      s->Play();
      return s;
    }
  }
  return nullptr;
}

}  // namespace game
