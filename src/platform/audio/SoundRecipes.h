#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class AudioClip;
}

/// The game's clips, synthesised from notes and noise. Music loops last whole bars so they
/// repeat in time; one-shots start and end on silence.
namespace platform::synth {

/// A music loop's tempo and length in beats: its length is known before it is made.
struct Tempo {
  double bpm;
  int beats;
  constexpr double Seconds() const { return beats * 60.0 / bpm; }
};
inline constexpr Tempo kMenuTempo{100.0, 32};
inline constexpr Tempo kRaceTempo{140.0, 32};
inline constexpr Tempo kVictoryTempo{120.0, 16};
/// Frames of a loop made at this tempo (mono, SynthBuffer::kSampleRate).
int64_t LoopFrames(const Tempo& tempo);

/// One clip each, named `name`, shared by every source that plays it.
std::shared_ptr<const AudioClip> MenuMusic(const std::string& name);
std::shared_ptr<const AudioClip> RaceMusic(const std::string& name);
std::shared_ptr<const AudioClip> VictoryMusic(const std::string& name);
std::shared_ptr<const AudioClip> ButtonClick(const std::string& name);
std::shared_ptr<const AudioClip> CountdownBeep(const std::string& name);
std::shared_ptr<const AudioClip> CountdownGo(const std::string& name);
std::shared_ptr<const AudioClip> SpeedWhoosh(const std::string& name);
std::shared_ptr<const AudioClip> BodyDrop(const std::string& name);
std::shared_ptr<const AudioClip> BumpPop(const std::string& name);
std::shared_ptr<const AudioClip> JumpBoing(const std::string& name);
std::shared_ptr<const AudioClip> KnockoutWhistle(const std::string& name);
std::shared_ptr<const AudioClip> RespawnSparkle(const std::string& name);
std::shared_ptr<const AudioClip> FinishJingle(const std::string& name);
std::shared_ptr<const AudioClip> DoorKnock(const std::string& name);
std::shared_ptr<const AudioClip> TileCrack(const std::string& name);
std::shared_ptr<const AudioClip> BallBonk(const std::string& name);
std::shared_ptr<const AudioClip> CoinsChime(const std::string& name);

}  // namespace platform::synth
