#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioClip;
}

namespace platform::synth {

class Wavetable;

/// Attack-decay-sustain-release, in seconds; the release starts when the note's length ends.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  float sustain = 0.7f;
  double release = 0.1;
};

/// A tone: a waveform at a pitch that may glide exponentially to `endFrequency`.
struct Tone {
  const Wavetable* wave = nullptr;
  double frequency = 440.0;
  double endFrequency = 0.0;  // 0: no glide
  Envelope envelope;
  float gain = 1.0f;
  double vibratoDepth = 0.0;  // fraction of the frequency
  double vibratoRate = 5.0;   // Hz
};

/// Which band of the noise the filter lets through.
enum class FilterMode { Lowpass, Bandpass, Highpass };

/// Noise through a state-variable filter whose cutoff glides from `cutoff` to `endCutoff`.
struct Noise {
  FilterMode mode = FilterMode::Bandpass;
  double cutoff = 1000.0;
  double endCutoff = 0.0;  // 0: fixed
  double resonance = 0.7;  // filter Q
  Envelope envelope;
  float gain = 1.0f;
};

/// A mono float buffer that sounds are mixed into. A looping buffer wraps everything around
/// its end (note tails carry over into the start, filters run round the loop), so its last
/// sample leads smoothly into its first.
class SynthBuffer {
 public:
  /// Samples per second of every synthesised clip.
  static constexpr int kSampleRate = 44100;

  /// A silent buffer of `seconds` (a loop wraps sounds round its end).
  SynthBuffer(double seconds, bool loop);

  /// Length in samples, and the mixed samples.
  int64_t size() const { return static_cast<int64_t>(m_Samples.size()); }
  const std::vector<float>& samples() const { return m_Samples; }

  /// Sounds `tone` from `start` for `length` seconds plus its release.
  void AddTone(double start, double length, const Tone& tone);
  /// Filtered noise from `start` for `length` seconds plus its release.
  void AddNoise(double start, double length, const Noise& noise, uint32_t seed);

  /// One-pole filters for soft highs and no rumble or offset.
  void Lowpass(double cutoff);
  void Highpass(double cutoff);
  /// Removes any remaining offset: the mean for a loop, which keeps the seam intact.
  void RemoveDcOffset();
  /// Short linear fades so a one-shot starts and ends at exactly zero.
  void FadeEdges(double fadeIn, double fadeOut);
  /// Scales so the largest sample is `peak` (linear, 0–1).
  void Normalize(float peak);

  /// Rounds to 16-bit mono PCM.
  std::shared_ptr<const AudioClip> ToClip(const std::string& name) const;

 private:
  /// Walks the buffer from one sample on, wrapping round a loop and dropping writes past the
  /// end of a one-shot.
  class Cursor {
   public:
    Cursor(SynthBuffer& buffer, int64_t index) : m_Buffer(buffer), m_Index(index) {
      if (buffer.m_Loop && buffer.size() > 0) {
        m_Index %= buffer.size();
        if (m_Index < 0) m_Index += buffer.size();
      }
    }
    /// Adds `value` here and moves on one sample.
    void Add(float value) {
      if (m_Index >= 0 && m_Index < m_Buffer.size()) m_Buffer.m_Samples[static_cast<size_t>(m_Index)] += value;
      if (++m_Index == m_Buffer.size() && m_Buffer.m_Loop) m_Index = 0;
    }

   private:
    SynthBuffer& m_Buffer;
    int64_t m_Index;
  };

  std::vector<float> m_Samples;
  bool m_Loop;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(double midiNote);

}  // namespace platform::synth
