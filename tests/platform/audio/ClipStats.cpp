/*
 * Measures a clip's first channel and writes whole clips as WAV files. Samples are scaled by
 * 1/32768, and the figures cover level, offset and the jumps between neighbours, with extra ones
 * for the seam where a loop returns to its start.
 */
#include "ClipStats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace audiotest {

ClipStats Measure(const platform::AudioClip& clip) {
  ClipStats s;
  const int64_t n = clip.frameCount();
  // An empty clip keeps all figures at zero; going on would divide by n and read a sample that is
  // not there.
  if (n == 0) return s;
  const int ch = clip.channels();
  // Samples are interleaved, so stepping by the channel count stays on the first channel.
  auto at = [&](int64_t i) { return clip.samples()[static_cast<size_t>(i * ch)] / 32768.0; };
  double sum = 0.0, squares = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double x = at(i);
    sum += x;
    squares += x * x;
    s.peak = std::max(s.peak, std::abs(x));
    if (i > 0) s.maxStep = std::max(s.maxStep, std::abs(x - at(i - 1)));
  }
  s.mean = sum / n;
  s.rms = std::sqrt(squares / n);
  const int64_t window = std::min<int64_t>(n, clip.sampleRate() / 20);
  for (int64_t start = 0; start + window <= n; start += window / 2) {
    double w = 0.0;
    for (int64_t i = start; i < start + window; ++i) w += at(i) * at(i);
    s.loudestWindowRms = std::max(s.loudestWindowRms, std::sqrt(w / window));
  }
  s.first = at(0);
  s.last = at(n - 1);
  s.seamStep = std::abs(s.first - s.last);
  // Capping at n - 1 keeps n - i - 1 from going below zero in short clips.
  const int64_t near = std::min<int64_t>(64, n - 1);
  for (int64_t i = 1; i <= near; ++i) {
    s.nearSeamStep = std::max(s.nearSeamStep, std::abs(at(i) - at(i - 1)));
    s.nearSeamStep = std::max(s.nearSeamStep, std::abs(at(n - i) - at(n - i - 1)));
  }
  return s;
}

// Zero has no logarithm, so silence gets a floor of -300. A level of 0.5 gives about -6.02.
double ToDecibels(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -300.0; }

bool WriteWav(const platform::AudioClip& clip, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
  const uint16_t channels = static_cast<uint16_t>(clip.channels());
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(channels);
  u32(static_cast<uint32_t>(clip.sampleRate()));
  u32(static_cast<uint32_t>(clip.sampleRate()) * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(clip.samples().data()), dataBytes);
  return static_cast<bool>(out);
}

}  // namespace audiotest
