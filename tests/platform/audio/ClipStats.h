#pragma once
#include <filesystem>

#include "platform/audio/AudioClip.h"

namespace audiotest {

/// Level and continuity figures of a clip's first channel, in full-scale units (1 = 0 dBFS).
struct ClipStats {
  double peak = 0.0;
  double rms = 0.0;
  double mean = 0.0;
  double loudestWindowRms = 0.0;  // over 50 ms windows
  double maxStep = 0.0;           // largest jump between neighbouring samples
  double seamStep = 0.0;          // jump from the last sample back to the first
  double nearSeamStep = 0.0;      // largest jump within 64 samples either side of the seam
  double first = 0.0;
  double last = 0.0;
};

ClipStats Measure(const platform::AudioClip& clip);
double ToDecibels(double level);
/// 16-bit PCM WAV, for listening to a clip elsewhere.
bool WriteWav(const platform::AudioClip& clip, const std::filesystem::path& file);

}  // namespace audiotest
