/*
 * Generates sound sample by sample and sums it into a float buffer. AddTone and AddNoise shape
 * their source with EnvelopeAt and write through a Cursor, which handles the wrap of a loop. The
 * whole-buffer steps then work in place, and ToClip makes the 16-bit copy. Samples may exceed 1
 * while layers are being mixed, so Normalize belongs after the last layer and filter.
 */
#include "platform/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Wavetable.h"

namespace platform::synth {

namespace {

constexpr double kPi = std::numbers::pi;

/// Level of an envelope `t` seconds after the note began, for a note of `length` seconds.
float EnvelopeAt(const Envelope& e, double t, double length) {
  // Level while the note is held. A zero attack or decay fails its comparison and is skipped, so
  // neither divides by zero.
  auto held = [&](double u) -> double {
    if (u < e.attack) return u / e.attack;
    u -= e.attack;
    if (u < e.decay) return 1.0 - (1.0 - e.sustain) * (u / e.decay);
    return e.sustain;
  };
  if (t < length) return static_cast<float>(held(t));
  const double r = t - length;
  if (r >= e.release) return 0.0f;
  // Release from wherever the note was when it let go, on a curve that lands softly on zero.
  const double x = 1.0 - r / e.release;
  // With the default envelope and a 0.05 s note, the level at let-go is 0.865; halfway through the
  // release it is 0.865 * 0.25, about 0.216.
  return static_cast<float>(held(length) * x * x);
}

/// Length of the whole sound including its release, in samples.
int64_t SoundSamples(double length, const Envelope& e) {
  return static_cast<int64_t>(std::ceil((length + e.release) * SynthBuffer::kSampleRate));
}

/// Cheap deterministic noise; the game's own random stream is never touched.
class NoiseSource {
 public:
  // The shifts and xors in Next would stay at zero forever from a zero state, so a zero seed is
  // replaced.
  explicit NoiseSource(uint32_t seed) : m_State(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return static_cast<float>(m_State) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t m_State;
};

}  // namespace

// Twelve semitones double the frequency: note 81 gives 880 Hz.
double NoteFrequency(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

SynthBuffer::SynthBuffer(double seconds, bool loop)
    : m_Samples(static_cast<size_t>(std::llround(seconds * kSampleRate)), 0.0f), m_Loop(loop) {}

void SynthBuffer::AddTone(double start, double length, const Tone& tone) {
  const Wavetable& wave = tone.wave ? *tone.wave : Wavetable::Sine();
  const int64_t first = std::llround(start * kSampleRate);
  const int64_t count = SoundSamples(length, tone.envelope);
  // At least one, so a zero length cannot divide by zero in the glide below.
  const int64_t glideSamples = std::max<int64_t>(1, std::llround(length * kSampleRate));
  // A constant ratio per sample, which compounds to the end frequency over the note: 100 to 400 Hz
  // in two samples would be a factor of 2 each.
  const double glideStep =
      tone.endFrequency > 0.0 ? std::pow(tone.endFrequency / tone.frequency, 1.0 / glideSamples) : 1.0;
  const Wavetable& lfo = Wavetable::Sine();
  const double lfoStep = tone.vibratoRate / kSampleRate;
  double f = tone.frequency;
  double phase = 0.0, lfoPhase = 0.0;
  Cursor out(*this, first);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double step = f / kSampleRate;
    if (tone.vibratoDepth > 0.0) {
      // Bends this sample's step and leaves f alone, so the vibrato does not build up in the
      // glide.
      step *= 1.0 + tone.vibratoDepth * lfo.At(lfoPhase);
      lfoPhase += lfoStep;
      lfoPhase -= std::floor(lfoPhase);
    }
    out.Add(tone.gain * EnvelopeAt(tone.envelope, t, length) * wave.At(phase));
    phase += step;
    // Adding up phase, rather than computing it from time, keeps the wave unbroken while the pitch
    // moves. Dropping whole cycles keeps it within one period.
    phase -= std::floor(phase);
    if (i < glideSamples) f *= glideStep;
  }
}

void SynthBuffer::AddNoise(double start, double length, const Noise& noise, uint32_t seed) {
  const int64_t first = std::llround(start * kSampleRate);
  const int64_t count = SoundSamples(length, noise.envelope);
  const double ratio = noise.endCutoff > 0.0 ? noise.endCutoff / noise.cutoff : 1.0;
  NoiseSource source(seed);
  // Trapezoidal state-variable filter: stable at any cutoff, so sweeps are safe.
  const double k = 1.0 / noise.resonance;
  double ic1 = 0.0, ic2 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
  Cursor cursor(*this, first);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // tan and pow are costly, so the coefficients are refreshed every 16 samples, about 0.36 ms.
    // The first pass sets them before they are used.
    if (i % 16 == 0) {
      // The cap at 19845 Hz keeps tan away from its pole at half the sample rate; after the note's
      // length the sweep holds its end value.
      const double fc = std::min(noise.cutoff * std::pow(ratio, std::min(t / length, 1.0)), 0.45 * kSampleRate);
      const double g = std::tan(kPi * fc / kSampleRate);
      a1 = 1.0 / (1.0 + g * (g + k));
      a2 = g * a1;
      a3 = g * a2;
    }
    const double v0 = source.Next();
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    double out = v2;
    if (noise.mode == FilterMode::Bandpass) out = v1;
    // The highpass is what remains of the input once the band and low parts are taken out.
    if (noise.mode == FilterMode::Highpass) out = v0 - k * v1 - v2;
    cursor.Add(static_cast<float>(noise.gain * EnvelopeAt(noise.envelope, t, length) * out));
  }
}

void SynthBuffer::Lowpass(double cutoff) {
  if (m_Samples.empty()) return;
  // The share of the gap to the input closed per sample: about 0.63 at 7000 Hz.
  const float a = static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoff / kSampleRate));
  float y = 0.0f;
  // Round a loop once first, so the filter enters the start in the state the end leaves.
  if (m_Loop)
    for (float x : m_Samples) y += a * (x - y);
  for (float& x : m_Samples) {
    y += a * (x - y);
    x = y;
  }
}

void SynthBuffer::Highpass(double cutoff) {
  if (m_Samples.empty()) return;
  const float a = static_cast<float>(std::exp(-2.0 * kPi * cutoff / kSampleRate));
  // In a loop the sample before the first is the last one; a one-shot starts from silence.
  float prevX = m_Loop ? m_Samples.back() : 0.0f, y = 0.0f;
  if (m_Loop)
    for (float x : m_Samples) {
      y = a * (y + x - prevX);
      prevX = x;
    }
  for (float& x : m_Samples) {
    // Saved because x is overwritten in place, while the next step needs the unfiltered value.
    const float in = x;
    y = a * (y + in - prevX);
    prevX = in;
    x = y;
  }
}

void SynthBuffer::RemoveDcOffset() {
  if (m_Samples.empty()) return;
  // Summed in double, since a float would lose small samples against a long loop's total.
  double sum = 0.0;
  for (float x : m_Samples) sum += x;
  const float mean = static_cast<float>(sum / static_cast<double>(m_Samples.size()));
  for (float& x : m_Samples) x -= mean;
}

void SynthBuffer::FadeEdges(double fadeIn, double fadeOut) {
  const int64_t n = size();
  const int64_t in = std::min<int64_t>(n, std::llround(fadeIn * kSampleRate));
  const int64_t out = std::min<int64_t>(n, std::llround(fadeOut * kSampleRate));
  // The factor starts at 0 and the second loop counts back from the end, so the outermost samples
  // become exactly zero. On a loop this would cut a gap at the seam.
  for (int64_t i = 0; i < in; ++i) m_Samples[i] *= static_cast<float>(i) / in;
  for (int64_t i = 0; i < out; ++i) m_Samples[n - 1 - i] *= static_cast<float>(i) / out;
}

void SynthBuffer::Normalize(float peak) {
  float largest = 0.0f;
  for (float x : m_Samples) largest = std::max(largest, std::abs(x));
  // A silent or empty buffer has no peak to scale from.
  if (largest <= 0.0f) return;
  const float scale = peak / largest;
  for (float& x : m_Samples) x *= scale;
}

std::shared_ptr<const AudioClip> SynthBuffer::ToClip(const std::string& name) const {
  std::vector<int16_t> pcm(m_Samples.size());
  for (size_t i = 0; i < m_Samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(m_Samples[i], -1.0f, 1.0f) * 32767.0f));
  return std::make_shared<AudioClip>(name, std::move(pcm), kSampleRate, 1);
}

}  // namespace platform::synth
