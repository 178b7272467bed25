// Writes every synthesised clip to OUTDIR/<name>.wav (music twice over, to hear the seam)
// and prints its levels.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "ClipStats.h"
#include "platform/audio/SoundBank.h"

int main(int argc, char** argv) {
  // Without an argument the clips go to the current directory. An existing directory is fine, and
  // missing parents are created.
  const std::filesystem::path out = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(out);
  std::printf("%-15s %7s %8s %8s %9s %9s %9s %9s %9s\n", "clip", "secs", "peak dB", "rms dB", "loud dB", "dc",
              "maxstep", "seam", "nearseam");
  for (const std::string& name : platform::SoundBank::Names()) {
    const auto start = std::chrono::steady_clock::now();
    auto clip = platform::SoundBank::Get(name);
    // The time covers Get alone, not the measuring after it.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const audiotest::ClipStats s = audiotest::Measure(*clip);
    std::printf("%-15s %7.3f %8.2f %8.2f %9.2f %9.6f %9.5f %9.5f %9.5f  (%.1f ms)\n", name.c_str(), clip->length(),
                audiotest::ToDecibels(s.peak), audiotest::ToDecibels(s.rms), audiotest::ToDecibels(s.loudestWindowRms),
                s.mean, s.maxStep, s.seamStep, s.nearSeamStep, ms);
    // Works on a copy, as the bank's clip is shared and must stay as it is.
    std::vector<int16_t> pcm = clip->samples();
    // The second pass is read from the clip, because a vector must not insert a range of itself. A
    // 4 s loop becomes 8 s with the seam in the middle.
    if (platform::SoundBank::IsLoop(name)) pcm.insert(pcm.end(), clip->samples().begin(), clip->samples().end());
    audiotest::WriteWav(platform::AudioClip(name, std::move(pcm), clip->sampleRate(), clip->channels()),
                        out / (name + ".wav"));
  }
  return 0;
}
