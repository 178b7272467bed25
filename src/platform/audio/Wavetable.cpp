/*
 * Sums sine harmonics into one sampled period, scales it to peak 1 and closes it with a copy of
 * the first sample. Each preset is a function-local static, built on its first call and shared by
 * reference afterwards.
 */
#include "platform/audio/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

Wavetable::Wavetable(const std::vector<float>& harmonics) : m_Table(kSize + 1, 0.0f) {
  for (int i = 0; i < kSize; ++i) {
    const double t = static_cast<double>(i) / kSize;
    double v = 0.0;
    for (size_t k = 0; k < harmonics.size(); ++k) v += harmonics[k] * std::sin(2.0 * std::numbers::pi * (k + 1) * t);
    m_Table[i] = static_cast<float>(v);
  }
  float peak = 0.0f;
  for (int i = 0; i < kSize; ++i) peak = std::max(peak, std::abs(m_Table[i]));
  // All-zero harmonics leave peak at 0; skipping the division keeps the table silent instead of
  // NaN.
  if (peak > 0.0f)
    for (float& v : m_Table) v /= peak;
  // Must follow the scaling; At() reads this entry when i is 2047.
  m_Table[kSize] = m_Table[0];
}

const Wavetable& Wavetable::Sine() {
  static const Wavetable table({1.0f});
  return table;
}

const Wavetable& Wavetable::Soft() {
  static const Wavetable table({1.0f, 0.0f, 0.12f, 0.0f, 0.03f});
  return table;
}

const Wavetable& Wavetable::Bright() {
  static const Wavetable table = [] {
    std::vector<float> h;
    for (int k = 1; k <= 10; ++k) h.push_back(1.0f / k);
    return Wavetable(h);
  }();
  return table;
}

const Wavetable& Wavetable::Square() {
  static const Wavetable table = [] {
    std::vector<float> h;
    for (int k = 1; k <= 9; ++k) h.push_back(k % 2 ? 1.0f / k : 0.0f);
    return Wavetable(h);
  }();
  return table;
}

}  // namespace platform::synth
