#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms: low latency for clicks without underruns
constexpr int kFirstChannels = 16;
bool g_DeviceTaken = false;  // the mixer has one global device and one channel table

// The mixer adds its channels into 16 bits and clips the sum. Chunks are kept at a quarter
// of their level, so four full-scale sounds at once still sum without clipping; the limiter
// after the mix brings the level back and holds any louder moment under its ceiling.
constexpr int kHeadroom = 4;

/// A peak limiter on the device's stereo stream: the gain drops at once to keep a frame
/// under the ceiling and recovers over about a tenth of a second.
struct Limiter {
  static constexpr float kCeiling = 0.89f * 32767.0f;  // -1 dBFS
  float gain = 1.0f;
  float release = 1.0f;  // per-frame step back towards unity

  explicit Limiter(int rate) : release(1.0f - std::exp(-1.0f / (0.1f * static_cast<float>(rate)))) {}

  void Process(int16_t* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
      int16_t* frame = samples + static_cast<ptrdiff_t>(f) * kDeviceChannels;
      float peak = 0.0f;
      for (int c = 0; c < kDeviceChannels; ++c) peak = std::max(peak, std::abs(static_cast<float>(frame[c])));
      peak *= kHeadroom;
      const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
      gain = wanted < gain ? wanted : gain + (1.0f - gain) * release;
      for (int c = 0; c < kDeviceChannels; ++c)
        frame[c] = static_cast<int16_t>(std::lround(std::clamp(frame[c] * (kHeadroom * gain), -32768.0f, 32767.0f)));
    }
  }

  static void PostMix(void* self, Uint8* stream, int len) {
    static_cast<Limiter*>(self)->Process(reinterpret_cast<int16_t*>(stream),
                                         len / static_cast<int>(sizeof(int16_t) * kDeviceChannels));
  }
};
}  // namespace

struct MixerAudioBackend::Impl {
  struct CachedClip {
    std::shared_ptr<const AudioClip> clip;
    std::vector<uint8_t> converted;  // empty when the clip is already in the device format
    // Points into converted or into the clip's own samples, so both must stay alive as long as the
    // chunk does.
    Mix_Chunk* chunk = nullptr;
  };

  int channelCount = 0;
  std::vector<bool> inUse;
  std::vector<std::shared_ptr<const AudioClip>> voiceClips;  // what each voice last played
  std::vector<float> voiceVolumes;                           // each voice's own, before its bus
  std::vector<AudioBus> voiceBuses;
  // Plays asked for while paused start on resume: started and paused at once, a short clip
  // could be mixed to its end in between.
  struct PendingPlay {
    Mix_Chunk* chunk = nullptr;
    bool loop = false;
    std::shared_ptr<const AudioClip> waiting;  // a clip still being made: starts once it is
  };
  std::vector<PendingPlay> pending;
  std::vector<Voice> freeVoices;
  std::unordered_map<const AudioClip*, CachedClip> chunks;
  Limiter limiter{kDeviceRate};
  bool paused = false;
  bool warnedPlayFailure = false;

  void Start(Voice voice, Mix_Chunk* chunk, bool loop) {
    // SDL_mixer counts extra repeats: -1 loops forever, 0 plays once.
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
      if (!warnedPlayFailure) Log::Warning(std::string("audio play failed: ") + Mix_GetError());
      warnedPlayFailure = true;
    }
  }

  bool Valid(Voice voice) const { return voice >= 0 && voice < static_cast<Voice>(inUse.size()) && inUse[voice]; }

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks.find(clip.get()); it != chunks.end()) return it->second.chunk;
    CachedClip entry;
    entry.clip = clip;
    const auto* pcm = reinterpret_cast<const uint8_t*>(clip->samples().data());
    const int bytes = static_cast<int>(clip->samples().size() * sizeof(int16_t));
    SDL_AudioCVT cvt;
    const int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                                       AUDIO_S16SYS, kDeviceChannels, kDeviceRate);
    if (need < 0) {
      Log::Warning("audio clip " + clip->name() + " cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    entry.converted.resize(static_cast<size_t>(bytes) * static_cast<size_t>(need > 0 ? cvt.len_mult : 1));
    std::memcpy(entry.converted.data(), pcm, static_cast<size_t>(bytes));
    size_t len = static_cast<size_t>(bytes);
    if (need > 0) {
      cvt.buf = entry.converted.data();
      cvt.len = bytes;
      if (SDL_ConvertAudio(&cvt) < 0) {
        Log::Warning("audio clip " + clip->name() + " cannot be converted: " + SDL_GetError());
        return nullptr;
      }
      len = static_cast<size_t>(cvt.len_cvt);
      entry.converted.resize(len);
      entry.converted.shrink_to_fit();  // the conversion needed len_mult times the room
    }
    auto* frames = reinterpret_cast<int16_t*>(entry.converted.data());
    for (size_t i = 0; i < len / sizeof(int16_t); ++i) frames[i] = static_cast<int16_t>(frames[i] / kHeadroom);
    pcm = entry.converted.data();
    // QuickLoad keeps our buffer (owned by the entry) instead of copying it.
    entry.chunk = Mix_QuickLoad_RAW(const_cast<uint8_t*>(pcm), static_cast<Uint32>(len));
    if (!entry.chunk) {
      Log::Warning("audio clip " + clip->name() + " cannot be loaded: " + Mix_GetError());
      return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    chunks.emplace(clip.get(), std::move(entry));
    return chunk;
  }
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (g_DeviceTaken) return fail("another mixer backend has the audio device");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  // No format changes allowed: SDL converts for the hardware, so our chunks can be in one
  // fixed format.
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kChunkFrames, nullptr, 0) != 0) {
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return fail(why);
  }
  auto impl = std::make_unique<Impl>();
  impl->channelCount = Mix_AllocateChannels(kFirstChannels);
  Mix_SetPostMix(&Limiter::PostMix, &impl->limiter);
  g_DeviceTaken = true;
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(impl)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (auto& [key, entry] : m->chunks) Mix_FreeChunk(entry.chunk);
  m->chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // What SDL opened for every subsystem (its D-Bus connection) is closed by SDL_Quit only.
  if (SDL_WasInit(0) == 0) SDL_Quit();
  g_DeviceTaken = false;
}

AudioBackend::Voice MixerAudioBackend::CreateVoice() {
  Voice voice;
  if (!m->freeVoices.empty()) {
    voice = m->freeVoices.back();
    m->freeVoices.pop_back();
  } else {
    voice = static_cast<Voice>(m->inUse.size());
    m->inUse.push_back(false);
    m->voiceClips.emplace_back();
    m->voiceVolumes.push_back(1.0f);
    m->voiceBuses.push_back(AudioBus::Effects);
    m->pending.emplace_back();
    if (voice >= m->channelCount) m->channelCount = Mix_AllocateChannels(std::max(kFirstChannels, m->channelCount * 2));
  }
  m->inUse[voice] = true;
  m->voiceVolumes[voice] = 1.0f;
  m->voiceBuses[voice] = AudioBus::Effects;
  ApplyVolume(voice);
  return voice;
}

void MixerAudioBackend::DestroyVoice(Voice voice) {
  if (!m->Valid(voice)) return;
  Mix_HaltChannel(voice);
  m->inUse[voice] = false;
  // Dropped after the halt; EndFrame may then evict the chunk if this was the last outside
  // reference.
  m->voiceClips[voice].reset();
  m->pending[voice] = {};
  m->freeVoices.push_back(voice);
}

void MixerAudioBackend::Play(Voice voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  if (!m->Valid(voice)) return;
  Stop(voice);
  if (!clip || clip->frameCount() == 0) return;
  SetVolume(voice, volume);
  if (!clip->ready()) {
    m->voiceClips[voice] = clip;
    m->pending[voice] = {nullptr, loop, std::move(clip)};
    return;
  }
  Mix_Chunk* chunk = m->ChunkFor(clip);
  if (!chunk) return;
  m->voiceClips[voice] = std::move(clip);
  if (Held(voice)) {
    m->pending[voice] = {chunk, loop, nullptr};
    return;
  }
  m->Start(voice, chunk, loop);
}

void MixerAudioBackend::Stop(Voice voice) {
  if (!m->Valid(voice)) return;
  // Clears a waiting request too, or the sound would start after it had been stopped.
  m->pending[voice] = {};
  Mix_HaltChannel(voice);
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
  if (!m->Valid(voice)) return;
  m->voiceVolumes[voice] = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume(voice);
}

void MixerAudioBackend::SetBus(Voice voice, AudioBus bus) {
  if (!m->Valid(voice)) return;
  m->voiceBuses[voice] = bus;
  ApplyVolume(voice);
}

void MixerAudioBackend::BusVolumeChanged(AudioBus bus) {
  for (Voice v = 0; v < static_cast<Voice>(m->inUse.size()); ++v)
    if (m->inUse[v] && m->voiceBuses[v] == bus) ApplyVolume(v);
}

void MixerAudioBackend::ApplyVolume(Voice voice) {
  Mix_Volume(voice, static_cast<int>(Mixed(m->voiceBuses[voice], m->voiceVolumes[voice]) * MIX_MAX_VOLUME + 0.5f));
}

float MixerAudioBackend::ChannelVolume(Voice voice) const {
  if (!m->Valid(voice)) return 0.0f;
  return static_cast<float>(Mix_Volume(voice, -1)) / MIX_MAX_VOLUME;
}

bool MixerAudioBackend::IsPlaying(Voice voice) const {
  // A pending request counts as playing, and Mix_Playing also reports paused channels, so a pause
  // does not look like the end of a clip.
  return m->Valid(voice) && (m->pending[voice].chunk || m->pending[voice].waiting || Mix_Playing(voice) != 0);
}

void MixerAudioBackend::PauseAll(bool paused) {
  if (paused == m->paused) return;
  m->paused = paused;
  if (paused) {
    Mix_Pause(-1);
    return;
  }
  for (Voice v = 0; v < static_cast<Voice>(m->pending.size()); ++v)
    if (m->inUse[v] && !Held(v)) Release(v);
}

bool MixerAudioBackend::Held(Voice voice) const { return m->paused || IsBusPaused(m->voiceBuses[voice]); }

void MixerAudioBackend::Release(Voice voice) {
  Mix_Resume(voice);
  if (m->pending[voice].waiting) return;  // starts from EndFrame once its clip is made
  const Impl::PendingPlay play = std::exchange(m->pending[voice], {});
  if (play.chunk) m->Start(voice, play.chunk, play.loop);
}

void MixerAudioBackend::BusPausedChanged(AudioBus bus) {
  if (m->paused) return;  // the global pause holds everything; its end sorts the groups out
  for (Voice v = 0; v < static_cast<Voice>(m->inUse.size()); ++v) {
    if (!m->inUse[v] || m->voiceBuses[v] != bus) continue;
    if (IsBusPaused(bus)) {
      Mix_Pause(v);
    } else {
      Release(v);
    }
  }
}

bool MixerAudioBackend::IsPaused() const { return m->paused; }

int MixerAudioBackend::ChannelCount() const { return m->channelCount; }
int MixerAudioBackend::CachedClipCount() const { return static_cast<int>(m->chunks.size()); }

void MixerAudioBackend::EndFrame() {
  for (Voice v = 0; v < static_cast<Voice>(m->pending.size()); ++v) {
    Impl::PendingPlay& play = m->pending[v];
    if (!play.waiting || !play.waiting->ready()) continue;
    play.chunk = m->ChunkFor(play.waiting);
    play.waiting.reset();
    if (!Held(v) && play.chunk) m->Start(v, std::exchange(play.chunk, nullptr), play.loop);
  }
  for (auto it = m->chunks.begin(); it != m->chunks.end();) {
    // Only this cache holds the clip: no voice plays it and none can play it again.
    if (it->second.clip.use_count() == 1) {
      Mix_FreeChunk(it->second.chunk);
      it = m->chunks.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
