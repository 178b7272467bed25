/*
 * Looks names up in a fixed table of recipes and keeps what they make in one map. Get finds the
 * recipe, then under g_Mutex returns the stored clip or makes and stores it. Effects are
 * synthesised during that call, while music gets a clip that knows its length but runs its recipe
 * later. The map holds a reference to each clip, so a clip stays alive after its last player lets
 * go.
 */
#include "platform/audio/SoundBank.h"

#include <functional>
#include <map>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/SynthBuffer.h"

namespace platform {

namespace {

struct Recipe {
  const char* name;
  bool loop;
  std::shared_ptr<const AudioClip> (*make)(const std::string&);
  const synth::Tempo* tempo = nullptr;  // music: made on first use, its length known now
};

const Recipe kRecipes[] = {
    {SoundBank::kMenuMusic, true, synth::MenuMusic, &synth::kMenuTempo},
    {SoundBank::kRaceMusic, true, synth::RaceMusic, &synth::kRaceTempo},
    {SoundBank::kVictoryMusic, true, synth::VictoryMusic, &synth::kVictoryTempo},
    {SoundBank::kButtonClick, false, synth::ButtonClick},
    {SoundBank::kCountdownBeep, false, synth::CountdownBeep},
    {SoundBank::kCountdownGo, false, synth::CountdownGo},
    {SoundBank::kSpeedWhoosh, false, synth::SpeedWhoosh},
    {SoundBank::kBodyDrop, false, synth::BodyDrop},
    {SoundBank::kBumpPop, false, synth::BumpPop},
    {SoundBank::kJumpBoing, false, synth::JumpBoing},
    {SoundBank::kKnockoutWhistle, false, synth::KnockoutWhistle},
    {SoundBank::kRespawnSparkle, false, synth::RespawnSparkle},
    {SoundBank::kFinishJingle, false, synth::FinishJingle},
    {SoundBank::kDoorKnock, false, synth::DoorKnock},
    {SoundBank::kTileCrack, false, synth::TileCrack},
    {SoundBank::kBallBonk, false, synth::BallBonk},
    {SoundBank::kCoinsChime, false, synth::CoinsChime},
};

// Music takes a tenth of a second or more per track: it is made when first played (or on a
// worker thread once the window is up), never in a run without sound.
std::shared_ptr<const AudioClip> Make(const Recipe& r) {
  if (!r.tempo) return r.make(r.name);
  // The length comes from the tempo alone, before any sample exists. It has to agree with what the
  // recipe renders, so table entry and recipe must use the same Tempo.
  return std::make_shared<AudioClip>(r.name, synth::LoopFrames(*r.tempo), synth::SynthBuffer::kSampleRate, 1,
                                     [r] { return r.make(r.name); });
}

const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

std::mutex g_Mutex;
// std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> g_Clips;

}  // namespace

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : kRecipes) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

bool SoundBank::IsLoop(std::string_view name) {
  const Recipe* r = FindRecipe(name);
  return r && r->loop;
}

std::shared_ptr<const AudioClip> SoundBank::Get(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) return nullptr;
  // Held through Make too, so two threads asking for a new clip share one. A recipe must not call
  // Get, as its thread already holds this mutex.
  std::lock_guard lock(g_Mutex);
  if (auto it = g_Clips.find(name); it != g_Clips.end()) return it->second;
  auto clip = Make(*recipe);
  g_Clips.emplace(recipe->name, clip);
  return clip;
}

void SoundBank::Preload() {
  // The names come from the recipe table, so Get finds each of them. Its lock is released before
  // samples runs, so rendering music does not hold up other callers.
  for (const std::string& name : Names()) Get(name)->samples();
}

void SoundBank::MakeMusicInBackground() {
  for (const Recipe& r : kRecipes)
    if (r.tempo) Get(r.name)->MakeInBackground();
}

}  // namespace platform
