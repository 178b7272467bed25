#include "platform/audio/SoundBank.h"

#include <functional>
#include <map>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipes.h"

namespace platform {

namespace {

struct Recipe {
  const char* name;
  bool loop;
  std::shared_ptr<const AudioClip> (*make)(const std::string&);
};

const Recipe kRecipes[] = {
    {SoundBank::kMenuMusic, true, synth::MenuMusic},
    {SoundBank::kRaceMusic, true, synth::RaceMusic},
    {SoundBank::kVictoryMusic, true, synth::VictoryMusic},
    {SoundBank::kButtonClick, false, synth::ButtonClick},
    {SoundBank::kCountdownBeep, false, synth::CountdownBeep},
    {SoundBank::kCountdownGo, false, synth::CountdownGo},
    {SoundBank::kSpeedWhoosh, false, synth::SpeedWhoosh},
    {SoundBank::kBodyDrop, false, synth::BodyDrop},
    {SoundBank::kBumpPop, false, synth::BumpPop},
};

const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

std::mutex g_Mutex;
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
  std::lock_guard lock(g_Mutex);
  if (auto it = g_Clips.find(name); it != g_Clips.end()) return it->second;
  auto clip = recipe->make(recipe->name);
  g_Clips.emplace(recipe->name, clip);
  return clip;
}

void SoundBank::Preload() {
  for (const std::string& name : Names()) Get(name);
}

}  // namespace platform
