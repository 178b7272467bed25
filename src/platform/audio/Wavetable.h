#pragma once
#include <vector>

namespace platform::synth {

/// One period of a waveform built from a few harmonics, so notes stay band-limited (soft,
/// no aliasing) and cost a table read per sample.
class Wavetable {
 public:
  /// `harmonics[k]` is the amplitude of harmonic k + 1; the period is scaled to peak 1.
  explicit Wavetable(const std::vector<float>& harmonics);

  /// Value at `phase` in [0, 1).
  float At(double phase) const {
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return m_Table[i] + (m_Table[i + 1] - m_Table[i]) * f;
  }

  /// Samples in one period (the table holds one more, for interpolation).
  static constexpr int kSize = 2048;

  /// A pure sine.
  static const Wavetable& Sine();
  /// Odd harmonics falling fast: a soft flute-like tone.
  static const Wavetable& Soft();
  /// Harmonics 1/k: a warm brass or string tone.
  static const Wavetable& Bright();
  /// Odd harmonics 1/k: a rounded square, the chiptune lead.
  static const Wavetable& Square();

 private:
  std::vector<float> m_Table;  // kSize + 1 values, the last equal to the first
};

}  // namespace platform::synth
