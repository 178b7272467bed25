/*
 * Renders the game's music and effects from notes, tones and filtered noise written out as
 * numbers. A music recipe builds a Song from its Tempo, places chords, bass, drums and melody by
 * beat, and ends with Finish. An effect recipe fills a SynthBuffer directly, with times in
 * seconds. Both mix first, then filter, and set the peak last, so the gains given to the parts fix
 * only their balance and not the final loudness. Noise seeds are fixed or computed from the beat,
 * so they are the same on each run.
 */
#include "platform/audio/SoundRecipes.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/audio/SynthBuffer.h"
#include "platform/audio/Wavetable.h"

namespace platform::synth {

namespace {

// Peaks: music well under the effects, so clicks and beeps sit on top of it.
constexpr float kMusicPeak = 0.316f;     // -10 dBFS
// For effects that should stand out, such as the countdown and the finish; 10^(-3/20) is 0.708.
constexpr float kEffectPeak = 0.708f;    // -3 dBFS
// A step quieter, for sounds such as clicks, hops and knocks.
constexpr float kSoftEffectPeak = 0.6f;  // -4.4 dBFS

// Start and length are in beats, not seconds, and the start counts from the top of the song rather
// than from its bar.
struct Note {
  double beat;
  double beats;
  int midi;
};

/// A loop of whole beats at one tempo, with the instruments its music uses.
class Song {
 public:
  // The buffer is sized from the same tempo that turns beats into seconds, so the last beat ends
  // where the loop does. Songs pass true here, one-shot effects false.
  explicit Song(const Tempo& tempo) : m_Bpm(tempo.bpm), m_Buffer(tempo.Seconds(), true) {}

  // At 120 bpm, 3 beats give 3 * 60 / 120 = 1.5 s.
  double Seconds(double beats) const { return beats * 60.0 / m_Bpm; }
  SynthBuffer& buffer() { return m_Buffer; }

  // Works on a copy, since the voices are shared constants with no pitch of their own. The gain
  // scales the voice's level: kBass at 0.8 plays at 0.45 * 0.8 = 0.36. The pitch is a double so
  // that Chord can ask for a fraction of a semitone.
  void Play(const Tone& voice, double beat, double beats, double midi, float gain = 1.0f) {
    Tone t = voice;
    t.frequency = NoteFrequency(midi);
    t.gain *= gain;
    m_Buffer.AddTone(Seconds(beat), Seconds(beats), t);
  }
  // Transposing is in semitones and shifts the whole line, so the same notes can be layered: 24
  // puts a copy two octaves up.
  void Melody(const Tone& voice, std::initializer_list<Note> notes, int transpose = 0, float gain = 1.0f) {
    for (const Note& n : notes) Play(voice, n.beat, n.beats, n.midi + transpose, gain);
  }
  /// A chord held for `beats`, each note doubled slightly sharp for a gentle chorus.
  void Chord(const Tone& voice, double beat, double beats, const std::vector<int>& notes, float gain = 1.0f) {
    // The second copy is 0.07 of a semitone sharp, a ratio of about 1.004, so the pair beats
    // slowly instead of sounding out of tune. At 0.6 of the gain it stays behind the true note.
    for (int n : notes) {
      Play(voice, beat, beats, n, gain);
      Play(voice, beat, beats, n + 0.07, gain * 0.6f);
    }
  }

  // The pitch falls from 150 to 45 Hz. As with the other drums, the start follows the tempo but
  // the length is in seconds, so a faster song does not shorten the hit.
  void Kick(double beat, float gain = 1.0f) {
    Tone t{&Wavetable::Sine(), 150.0, 45.0, {0.001, 0.22, 0.0f, 0.03}, 0.9f * gain};
    m_Buffer.AddTone(Seconds(beat), 0.12, t);
  }
  // A noise burst for the slap and a short falling tone for body. Both scale with gain, so a
  // softer clap keeps their 3 to 1 balance.
  void Clap(double beat, float gain = 1.0f) {
    Noise n{FilterMode::Bandpass, 1400.0, 0.0, 0.8, {0.001, 0.12, 0.0f, 0.02}, 0.9f * gain};
    m_Buffer.AddNoise(Seconds(beat), 0.1, n, Seed(beat, 1));
    Tone body{&Wavetable::Sine(), 230.0, 180.0, {0.001, 0.06, 0.0f, 0.02}, 0.3f * gain};
    m_Buffer.AddTone(Seconds(beat), 0.05, body);
  }
  // Noise above 7.5 kHz only, which keeps it clear of the melody and the kick.
  void Hat(double beat, float gain = 1.0f) {
    Noise n{FilterMode::Highpass, 7500.0, 0.0, 0.7, {0.001, 0.035, 0.0f, 0.01}, 0.3f * gain};
    m_Buffer.AddNoise(Seconds(beat), 0.03, n, Seed(beat, 2));
  }
  // Each noise drum has its own number for Seed, so two of them on one beat do not get the same
  // noise.
  void Shaker(double beat, float gain = 1.0f) {
    Noise n{FilterMode::Bandpass, 6000.0, 0.0, 1.0, {0.02, 0.05, 0.0f, 0.02}, 0.35f * gain};
    m_Buffer.AddNoise(Seconds(beat), 0.06, n, Seed(beat, 3));
  }
  // A tone sagging from 98 to 87 Hz like a struck skin, with low noise for the mallet.
  void Timpani(double beat, float gain = 1.0f) {
    Tone t{&Wavetable::Soft(), 98.0, 87.0, {0.002, 0.7, 0.0f, 0.2}, 0.8f * gain};
    m_Buffer.AddTone(Seconds(beat), 0.5, t);
    Noise n{FilterMode::Lowpass, 350.0, 0.0, 0.7, {0.001, 0.08, 0.0f, 0.02}, 0.6f * gain};
    m_Buffer.AddNoise(Seconds(beat), 0.06, n, Seed(beat, 4));
  }
  /// Soft highs, no offset, the music level.
  std::shared_ptr<const AudioClip> Finish(const std::string& name) {
    // The level is set last because the filters and the offset removal all change the peak. These
    // steps rework the buffer in place, so Finish belongs after the last note and is called once.
    m_Buffer.Lowpass(7000.0);
    m_Buffer.Highpass(25.0);
    m_Buffer.RemoveDcOffset();
    m_Buffer.Normalize(kMusicPeak);
    return m_Buffer.ToClip(name);
  }

 private:
  // Turns the position into 96ths of a beat, so 0.5 becomes 48 and rounding error in the beat
  // drops out. The large odd multiplier wraps in 32 bits and sends different ticks to different
  // values, so successive hits of one drum get different seeds.
  static uint32_t Seed(double beat, uint32_t kind) {
    return static_cast<uint32_t>(std::llround(beat * 96.0)) * 2654435761u + kind * 40503u + 1u;
  }

  // Must stay the tempo that sized m_Buffer, or notes would drift against the loop's end.
  double m_Bpm;
  SynthBuffer m_Buffer;
};

// Voices.
const Tone kPad{&Wavetable::Soft(), 0, 0, {0.25, 0.6, 0.65f, 0.7}, 0.11f, 0.003, 4.5};
// The two zeros after the wavetable are placeholders in these voices: Play fills in the frequency
// for each note.
const Tone kBell{&Wavetable::Sine(), 0, 0, {0.003, 0.9, 0.0f, 0.25}, 0.5f};
// Meant to be layered over kBell. At 0.08 against 0.5 it colours the strike without being heard as
// a second tune.
const Tone kBellOvertone{&Wavetable::Sine(), 0, 0, {0.002, 0.25, 0.0f, 0.1}, 0.08f};
const Tone kBass{&Wavetable::Soft(), 0, 0, {0.01, 0.25, 0.6f, 0.08}, 0.45f};
const Tone kPluck{&Wavetable::Bright(), 0, 0, {0.003, 0.14, 0.0f, 0.05}, 0.12f};
const Tone kLead{&Wavetable::Square(), 0, 0, {0.01, 0.12, 0.6f, 0.07}, 0.22f, 0.004, 5.5};
const Tone kBrass{&Wavetable::Bright(), 0, 0, {0.035, 0.2, 0.8f, 0.18}, 0.3f, 0.005, 5.5};

// Chords of C major's I, vi, IV and V, around middle C.
const std::vector<int> kC = {60, 64, 67};
// The chords are voiced close together so that changes move few notes: C to Am keeps 60 and 64,
// and Am to F only lifts 64 to 65.
const std::vector<int> kAm = {57, 60, 64};
const std::vector<int> kF = {57, 60, 65};
const std::vector<int> kG = {55, 59, 62};

}  // namespace

// Rounded, not truncated, so a product that lands just under a whole frame does not lose one.
int64_t LoopFrames(const Tempo& tempo) { return std::llround(tempo.Seconds() * SynthBuffer::kSampleRate); }

std::shared_ptr<const AudioClip> MenuMusic(const std::string& name) {
  // 100 bpm, 8 bars: C Am F G twice; pads, a bell melody, a light shaker.
  Song song(kMenuTempo);
  // Chords and roots are parallel arrays with one entry per bar. A change to the harmony has to be
  // made in both.
  const std::vector<int>* chords[] = {&kC, &kAm, &kF, &kG, &kC, &kAm, &kF, &kG};
  const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43};
  for (int bar = 0; bar < 8; ++bar) {
    const double b = bar * 4.0;
    // Held for 3.6 of the 4 beats, which leaves room for the pad to fade before the next chord.
    song.Chord(kPad, b, 3.6, *chords[bar]);
    song.Play(kBass, b, 1.5, roots[bar]);
    // The bass climbs from the root to the fifth, 7 semitones up, and then the octave, 12 up, each
    // softer than the last. In the first bar that is 48, 55, 60.
    song.Play(kBass, b + 2.0, 1.0, roots[bar] + 7, 0.8f);
    song.Play(kBass, b + 3.0, 0.8, roots[bar] + 12, 0.6f);
    for (int beat = 0; beat < 4; ++beat) song.Shaker(b + beat + 0.5, beat % 2 ? 1.0f : 0.7f);
  }
  // Covers beats 0 to 32 without gaps: the last note starts at 31 and lasts 1, ending exactly at
  // the loop point.
  const std::initializer_list<Note> melody = {
      {0, 1.5, 76}, {1.5, 0.5, 79}, {2, 1, 84},     {3, 1, 79},  {4, 1.5, 81},  {5.5, 0.5, 79},  {6, 2, 76},
      {8, 1, 77},   {9, 0.5, 76},   {9.5, 0.5, 74}, {10, 1, 72}, {11, 1, 74},   {12, 1, 76},     {13, 1, 74},
      {14, 1, 71},  {15, 1, 74},    {16, 1, 76},    {17, 1, 79}, {18, 1.5, 84}, {19.5, 0.5, 83}, {20, 1, 81},
      {21, 1, 84},  {22, 1, 81},    {23, 1, 76},    {24, 1, 77}, {25, 1, 81},   {26, 1, 79},     {27, 1, 77},
      {28, 1, 76},  {29, 1, 74},    {30, 1, 71},    {31, 1, 67}};
  song.Melody(kBell, melody);
  // Two octaves up is four times the frequency, which gives the bell its ring.
  song.Melody(kBellOvertone, melody, 24);
  return song.Finish(name);
}

std::shared_ptr<const AudioClip> RaceMusic(const std::string& name) {
  // 140 bpm, 8 bars: C G Am F twice; four-on-the-floor, bouncing octave bass, off-beat
  // stabs and a chiptune lead.
  Song song(kRaceTempo);
  const std::vector<int>* chords[] = {&kC, &kG, &kAm, &kF, &kC, &kG, &kAm, &kF};
  // Starts an octave lower than the menu's bass, at 36, because the second note of each beat jumps
  // 12 semitones up.
  const int roots[] = {36, 43, 45, 41, 36, 43, 45, 41};
  for (int bar = 0; bar < 8; ++bar) {
    const double b = bar * 4.0;
    for (int beat = 0; beat < 4; ++beat) {
      song.Kick(b + beat);
      // True on beats 1 and 3 counted from 0, the usual backbeat.
      if (beat % 2) song.Clap(b + beat, 0.8f);
      song.Hat(b + beat + 0.5);
      song.Hat(b + beat + 0.75, 0.4f);
      // The stab falls halfway between kicks, together with the bass's upper note, which gives the
      // track its bounce.
      song.Chord(kPluck, b + beat + 0.5, 0.3, *chords[bar]);
      song.Play(kBass, b + beat, 0.4, roots[bar]);
      song.Play(kBass, b + beat + 0.5, 0.35, roots[bar] + 12, 0.8f);
    }
  }
  // Fills bars 1 to 4, beats 0 to 16. The answer below counts on from 16 to 32, so the two lines
  // meet without overlapping.
  const std::initializer_list<Note> phrase = {
      {0, .5, 72},   {.5, .5, 76},  {1, .5, 79},    {1.5, .5, 76}, {2, 1, 84},    {3, .5, 79},  {3.5, .5, 76},
      {4, .5, 74},   {4.5, .5, 79}, {5, .5, 83},    {5.5, .5, 79}, {6, 1, 86},    {7, 1, 83},   {8, .5, 81},
      {8.5, .5, 79}, {9, .5, 76},   {9.5, .5, 72},  {10, 1, 76},   {11, 1, 81},   {12, .5, 77}, {12.5, .5, 81},
      {13, 1, 84},   {14, .5, 81},  {14.5, .5, 79}, {15, .5, 77},  {15.5, .5, 74}};
  song.Melody(kLead, phrase);
  const std::initializer_list<Note> answer = {
      {16, .5, 72}, {16.5, .5, 76}, {17, .5, 79}, {17.5, .5, 84}, {18, 1, 83}, {19, 1, 79},
      {20, .5, 74}, {20.5, .5, 79}, {21, .5, 83}, {21.5, .5, 86}, {22, 1, 84}, {23, 1, 83},
      {24, .5, 81}, {24.5, .5, 84}, {25, .5, 81}, {25.5, .5, 76}, {26, 1, 77}, {27, 1, 79},
      {28, .5, 77}, {28.5, .5, 76}, {29, .5, 74}, {29.5, .5, 72}, {30, 1, 74}, {31, 1, 79}};
  song.Melody(kLead, answer);
  return song.Finish(name);
}

std::shared_ptr<const AudioClip> VictoryMusic(const std::string& name) {
  // 120 bpm, 4 bars: C F G C; a brass fanfare over held chords and timpani.
  Song song(kVictoryTempo);
  const std::vector<int>* chords[] = {&kC, &kF, &kG, &kC};
  const int roots[] = {48, 41, 43, 48};
  for (int bar = 0; bar < 4; ++bar) {
    const double b = bar * 4.0;
    song.Chord(kPad, b, 3.7, *chords[bar], 1.2f);
    song.Play(kBass, b, 2.0, roots[bar]);
    song.Play(kBass, b + 2.0, 1.5, roots[bar] + 7, 0.8f);
    // A strong stroke on the first beat and a softer one on the third mark the march.
    song.Timpani(b);
    song.Timpani(b + 2.0, 0.6f);
    for (int beat = 0; beat < 4; ++beat) song.Hat(b + beat + 0.5, 0.6f);
  }
  // Six strokes a quarter beat apart, from 14.5 to 15.75, rising from 0.25 to 0.65. The next
  // quarter beat is 16, where the loop starts again with a full stroke.
  for (int i = 0; i < 6; ++i) song.Timpani(14.5 + i * 0.25, 0.25f + 0.08f * i);  // roll back into the top
  // The opening is a triplet: three notes of a third of a beat land the held note on beat 1. The
  // 1.0 matters, since 1 / 3 in integers is 0.
  const std::initializer_list<Note> fanfare = {{0, 1.0 / 3, 67},
                                               {1.0 / 3, 1.0 / 3, 72},
                                               {2.0 / 3, 1.0 / 3, 76},
                                               {1, 2, 79},
                                               {3, .5, 76},
                                               {3.5, .5, 79},
                                               {4, 1.5, 81},
                                               {5.5, .5, 77},
                                               {6, .5, 81},
                                               {6.5, 1.5, 84},
                                               {8, 1, 83},
                                               {9, 1, 79},
                                               {10, 1, 74},
                                               {11, 1, 79},
                                               {12, 2.5, 84},
                                               {14.5, .5, 79},
                                               {15, 1, 76}};
  song.Melody(kBrass, fanfare);
  song.Melody(kBrass, fanfare, -5, 0.45f);  // a fourth below: the second trumpet
  return song.Finish(name);
}

std::shared_ptr<const AudioClip> ButtonClick(const std::string& name) {
  // A short rounded "tock": a falling blip with a touch of noise for the attack.
  SynthBuffer b(0.08, false);
  // The tones are at full length for only a few milliseconds, which makes this a tick rather than
  // a note.
  b.AddTone(0.0, 0.006, {&Wavetable::Soft(), 1800.0, 1300.0, {0.0008, 0.03, 0.0f, 0.015}, 1.0f});
  b.AddTone(0.0, 0.003, {&Wavetable::Sine(), 3600.0, 0.0, {0.0005, 0.01, 0.0f, 0.005}, 0.15f});
  b.AddNoise(0.0, 0.002, {FilterMode::Bandpass, 3000.0, 0.0, 0.7, {0.0005, 0.004, 0.0f, 0.002}, 0.3f}, 11);
  // The filters run before the edge fades, so the ends that get faded are the final ones, and
  // Normalize follows both. The other effects keep this order.
  b.Lowpass(8000.0);
  b.Highpass(40.0);
  b.FadeEdges(0.0005, 0.005);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> CountdownBeep(const std::string& name) {
  SynthBuffer b(0.4, false);
  b.AddTone(0.0, 0.18, {&Wavetable::Soft(), 880.0, 0.0, {0.005, 0.08, 0.7f, 0.12}, 1.0f});
  // Twice 880 Hz at a low gain, an octave that adds brightness without reading as a second note.
  b.AddTone(0.0, 0.1, {&Wavetable::Sine(), 1760.0, 0.0, {0.003, 0.05, 0.3f, 0.08}, 0.15f});
  b.Highpass(40.0);
  b.FadeEdges(0.001, 0.01);
  b.Normalize(kEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> CountdownGo(const std::string& name) {
  // Higher, fuller and longer than the beep: a bright major chord with a sparkle on top.
  SynthBuffer b(1.0, false);
  const Envelope env{0.005, 0.15, 0.6f, 0.4};
  // Three square waves at 0.4 can add up to 1.2, so this mix relies on Normalize to bring the peak
  // back under full scale.
  for (int midi : {84, 88, 91}) b.AddTone(0.0, 0.45, {&Wavetable::Square(), NoteFrequency(midi), 0.0, env, 0.4f});
  b.AddTone(0.0, 0.3, {&Wavetable::Sine(), NoteFrequency(96), 0.0, {0.003, 0.2, 0.3f, 0.3}, 0.2f, 0.006, 7.0});
  // Two passes cut the square waves' harsh upper harmonics more steeply than one would.
  b.Lowpass(6000.0);
  b.Lowpass(6000.0);
  b.Highpass(40.0);
  b.FadeEdges(0.001, 0.02);
  b.Normalize(kEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> SpeedWhoosh(const std::string& name) {
  // Noise swept up through a resonant band, with a faint rising tone under it.
  SynthBuffer b(0.75, false);
  // The band rises from 350 to 2800 Hz, three octaves, and that movement is what suggests speed.
  // The layers have different seeds, so their noise does not coincide.
  b.AddNoise(0.0, 0.35, {FilterMode::Bandpass, 350.0, 2800.0, 1.4, {0.18, 0.1, 0.8f, 0.35}, 1.0f}, 21);
  b.AddNoise(0.02, 0.3, {FilterMode::Lowpass, 600.0, 1500.0, 0.7, {0.15, 0.1, 0.6f, 0.3}, 0.4f}, 22);
  b.AddTone(0.05, 0.3, {&Wavetable::Soft(), 300.0, 900.0, {0.15, 0.1, 0.7f, 0.2}, 0.12f});
  b.Lowpass(4500.0);
  b.Highpass(60.0);
  b.FadeEdges(0.002, 0.02);
  // About -4 dBFS, between the two shared effect levels.
  b.Normalize(0.63f);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> BodyDrop(const std::string& name) {
  // A falling low thump with a cartoon "bonk" on top: funny rather than painful.
  SynthBuffer b(0.6, false);
  b.AddTone(0.0, 0.25, {&Wavetable::Sine(), 160.0, 42.0, {0.002, 0.3, 0.0f, 0.05}, 1.0f});
  b.AddNoise(0.0, 0.05, {FilterMode::Lowpass, 400.0, 0.0, 0.7, {0.001, 0.08, 0.0f, 0.02}, 0.8f}, 31);
  // Comes in 10 ms after the thump, so the impact is heard first.
  b.AddTone(0.01, 0.08, {&Wavetable::Soft(), 520.0, 380.0, {0.001, 0.12, 0.0f, 0.03}, 0.35f});
  // Kept below 42 Hz, where the thump ends. A higher cutoff would thin out the tail of the fall.
  b.Highpass(30.0);
  b.FadeEdges(0.001, 0.02);
  b.Normalize(kEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> BumpPop(const std::string& name) {
  // A quick upward blip, like a bubble popping.
  SynthBuffer b(0.2, false);
  // The rise of more than an octave and a half within 60 ms is the pop; the noise below only
  // sharpens its start.
  b.AddTone(0.0, 0.06, {&Wavetable::Sine(), 350.0, 1100.0, {0.001, 0.07, 0.0f, 0.02}, 1.0f});
  b.AddNoise(0.0, 0.004, {FilterMode::Bandpass, 2000.0, 0.0, 0.8, {0.0005, 0.006, 0.0f, 0.003}, 0.3f}, 41);
  b.Highpass(40.0);
  b.FadeEdges(0.0005, 0.01);
  b.Normalize(0.63f);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> JumpBoing(const std::string& name) {
  // A springy rising "boing" with a wobble, light enough to hear at every hop.
  SynthBuffer b(0.3, false);
  b.AddTone(0.0, 0.12, {&Wavetable::Soft(), 260.0, 620.0, {0.002, 0.14, 0.2f, 0.06}, 1.0f, 0.03, 18.0});
  // Both ends are twice those of the first tone, 520 and 1240 against 260 and 620, so the octave
  // holds through the slide.
  b.AddTone(0.0, 0.08, {&Wavetable::Sine(), 520.0, 1240.0, {0.002, 0.08, 0.0f, 0.04}, 0.2f});
  b.Lowpass(6000.0);
  b.Highpass(60.0);
  b.FadeEdges(0.0005, 0.01);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> KnockoutWhistle(const std::string& name) {
  // A falling slide whistle ending in a soft poof: out of the race, but only for a moment.
  SynthBuffer b(0.9, false);
  b.AddTone(0.0, 0.5, {&Wavetable::Sine(), 1400.0, 330.0, {0.02, 0.3, 0.7f, 0.1}, 0.8f, 0.012, 6.0});
  // Follows the whistle's own path, 1400 to 330 Hz over the same half second, so it sounds like
  // breath in the whistle. Change one and the other has to follow.
  b.AddNoise(0.0, 0.5, {FilterMode::Bandpass, 1400.0, 330.0, 4.0, {0.02, 0.3, 0.5f, 0.1}, 0.15f}, 51);
  // Starts at 0.6 s, after the half-second slide, so the poof reads as its landing.
  b.AddNoise(0.6, 0.08, {FilterMode::Lowpass, 900.0, 300.0, 0.7, {0.004, 0.12, 0.0f, 0.06}, 0.7f}, 52);
  b.Lowpass(6000.0);
  b.Highpass(60.0);
  b.FadeEdges(0.001, 0.02);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> RespawnSparkle(const std::string& name) {
  // Three quick bell notes up a major chord: back on the course.
  SynthBuffer b(0.6, false);
  const int notes[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) {
    // Notes start at 0, 0.06 and 0.12 s and ring over one another, so the run blends into a chord.
    const double at = i * 0.06;
    b.AddTone(at, 0.05, {&Wavetable::Sine(), NoteFrequency(notes[i]), 0.0, {0.002, 0.25, 0.0f, 0.12}, 0.8f});
    // The same note an octave up, quieter and shorter, for the strike of the bell.
    b.AddTone(at, 0.03, {&Wavetable::Sine(), NoteFrequency(notes[i] + 12), 0.0, {0.001, 0.1, 0.0f, 0.05}, 0.12f});
  }
  b.AddNoise(0.0, 0.2, {FilterMode::Highpass, 6000.0, 9000.0, 0.7, {0.02, 0.15, 0.0f, 0.08}, 0.08f}, 61);
  b.Lowpass(9000.0);
  b.Highpass(80.0);
  b.FadeEdges(0.0005, 0.02);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> FinishJingle(const std::string& name) {
  // Over the line: a bright arpeggio to the octave on a held chord, with a little shimmer.
  SynthBuffer b(1.4, false);
  const int notes[] = {72, 76, 79, 84};
  // The first three notes are short steps and the fourth, an octave above the first, is held under
  // the chord.
  for (int i = 0; i < 4; ++i)
    b.AddTone(i * 0.09, i == 3 ? 0.5 : 0.08,
              {&Wavetable::Bright(), NoteFrequency(notes[i]), 0.0, {0.004, 0.2, 0.5f, 0.3}, 0.35f, 0.004, 6.0});
  // The chord and the shimmer enter at 0.27 s, which is 3 * 0.09, together with the last arpeggio
  // note. A new step time means moving both.
  for (int midi : {60, 64, 67})
    b.AddTone(0.27, 0.5, {&Wavetable::Soft(), NoteFrequency(midi), 0.0, {0.02, 0.3, 0.6f, 0.4}, 0.2f});
  b.AddTone(0.27, 0.4, {&Wavetable::Sine(), NoteFrequency(96), 0.0, {0.003, 0.3, 0.2f, 0.3}, 0.1f, 0.008, 7.0});
  b.Lowpass(7000.0);
  b.Highpass(60.0);
  b.FadeEdges(0.001, 0.03);
  b.Normalize(kEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> DoorKnock(const std::string& name) {
  // Running into a solid door: a hollow wooden knock with a low thud behind it.
  SynthBuffer b(0.4, false);
  b.AddTone(0.0, 0.08, {&Wavetable::Sine(), 140.0, 70.0, {0.001, 0.16, 0.0f, 0.04}, 1.0f});
  // A narrow band of noise around 700 to 450 Hz gives the wooden knock, while the tone above,
  // falling an octave from 140 Hz, is the thud.
  b.AddNoise(0.0, 0.03, {FilterMode::Bandpass, 700.0, 450.0, 3.0, {0.0008, 0.07, 0.0f, 0.03}, 0.9f}, 71);
  b.AddTone(0.0, 0.03, {&Wavetable::Soft(), 430.0, 380.0, {0.0008, 0.06, 0.0f, 0.03}, 0.3f});
  b.Lowpass(5000.0);
  b.Highpass(40.0);
  b.FadeEdges(0.0005, 0.02);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> TileCrack(const std::string& name) {
  // A tile giving way: a dry crack, then a crumble sliding down.
  SynthBuffer b(0.5, false);
  b.AddNoise(0.0, 0.012, {FilterMode::Highpass, 2500.0, 0.0, 0.8, {0.0005, 0.02, 0.0f, 0.01}, 1.0f}, 81);
  // A second, duller snap 15 ms after the first makes the crack sound ragged instead of like one
  // click.
  b.AddNoise(0.015, 0.01, {FilterMode::Bandpass, 1800.0, 0.0, 1.5, {0.0005, 0.015, 0.0f, 0.01}, 0.6f}, 82);
  // The falling cutoff, 1200 to 250 Hz, darkens the noise as it goes, which is heard as debris
  // dropping away.
  b.AddNoise(0.03, 0.2, {FilterMode::Lowpass, 1200.0, 250.0, 0.9, {0.02, 0.15, 0.3f, 0.12}, 0.35f}, 83);
  b.AddTone(0.0, 0.06, {&Wavetable::Sine(), 200.0, 120.0, {0.001, 0.08, 0.0f, 0.03}, 0.3f});
  b.Lowpass(7000.0);
  b.Highpass(60.0);
  b.FadeEdges(0.0005, 0.02);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> BallBonk(const std::string& name) {
  // A rubber ball bouncing off someone: a round "bonk" that drops in pitch.
  SynthBuffer b(0.4, false);
  b.AddTone(0.0, 0.07, {&Wavetable::Soft(), 330.0, 180.0, {0.001, 0.15, 0.0f, 0.05}, 1.0f});
  // Three times the main tone at both ends, 990 and 540 against 330 and 180, so it stays a
  // harmonic and the ball sounds like one object.
  b.AddTone(0.0, 0.04, {&Wavetable::Sine(), 990.0, 540.0, {0.001, 0.06, 0.0f, 0.03}, 0.2f});
  b.AddNoise(0.0, 0.006, {FilterMode::Bandpass, 1500.0, 0.0, 0.8, {0.0005, 0.01, 0.0f, 0.005}, 0.3f}, 91);
  b.Lowpass(6000.0);
  b.Highpass(50.0);
  b.FadeEdges(0.0005, 0.02);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

std::shared_ptr<const AudioClip> CoinsChime(const std::string& name) {
  // The counter taking the payout: two bright notes, a fourth apart, like a coin landing.
  SynthBuffer b(0.6, false);
  b.AddTone(0.0, 0.06, {&Wavetable::Square(), NoteFrequency(83), 0.0, {0.001, 0.08, 0.3f, 0.05}, 0.3f});
  // Starts at 0.07 s, just after the first note's 0.06 s. 88 is 5 semitones above 83, and the sine
  // below doubles it an octave up at 100.
  b.AddTone(0.07, 0.2, {&Wavetable::Square(), NoteFrequency(88), 0.0, {0.001, 0.15, 0.3f, 0.2}, 0.3f});
  b.AddTone(0.07, 0.2, {&Wavetable::Sine(), NoteFrequency(100), 0.0, {0.001, 0.1, 0.0f, 0.1}, 0.08f});
  b.Lowpass(6000.0);
  // A second pass, as in CountdownGo, because the square waves would otherwise sound shrill at
  // this pitch.
  b.Lowpass(6000.0);
  b.Highpass(80.0);
  b.FadeEdges(0.0005, 0.02);
  b.Normalize(kSoftEffectPeak);
  return b.ToClip(name);
}

}  // namespace platform::synth
