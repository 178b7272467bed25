#pragma once
#include <memory>
#include <string>

namespace platform {
class AudioClip;
}

/// The game's clips, synthesised from notes and noise. Music loops last whole bars so they
/// repeat in time; one-shots start and end on silence.
namespace platform::synth {

std::shared_ptr<const AudioClip> MenuMusic(const std::string& name);
std::shared_ptr<const AudioClip> RaceMusic(const std::string& name);
std::shared_ptr<const AudioClip> VictoryMusic(const std::string& name);
std::shared_ptr<const AudioClip> ButtonClick(const std::string& name);
std::shared_ptr<const AudioClip> CountdownBeep(const std::string& name);
std::shared_ptr<const AudioClip> CountdownGo(const std::string& name);
std::shared_ptr<const AudioClip> SpeedWhoosh(const std::string& name);
std::shared_ptr<const AudioClip> BodyDrop(const std::string& name);
std::shared_ptr<const AudioClip> BumpPop(const std::string& name);

}  // namespace platform::synth
