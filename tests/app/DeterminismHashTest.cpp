#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessMatch.h"
#include "characters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"

// A golden figure of whole stages: any change to the arithmetic of play (physics, ragdolls,
// bots, courses, random draws) moves it, where "the same run twice" would not notice.
// The committed values live in determinism-hashes.txt beside this file.

namespace {

// FNV-1a over the bytes of each value, floats by their bits.
class Hash {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) m_Value = (m_Value ^ b) * 0x100000001b3ull;
  }
  uint64_t value() const { return m_Value; }

 private:
  uint64_t m_Value = 0xcbf29ce484222325ull;
};

struct Case {
  int course;
  uint64_t seed;
};
const Case kCases[] = {{1, 7}, {2, 7}, {3, 7}, {4, 7}, {1, 21}};

// Stage 1 on `course`: every competitor's position once a simulated second and on the last
// frame, the frames run, the finishing order, and the random source's state after it.
uint64_t StageHash(const Case& c) {
  platform::Random::InitState(c.seed);
  platform::Settings::Store().OpenInMemory();
  app::HeadlessMatch match(app::HeadlessMatch::Opening::Race, false, c.course);
  Hash h;
  auto positions = [&] {
    std::vector<std::pair<int, platform::Vec3>> all;
    for (game::Player* p : match.engine().scene().FindObjectsOfType<game::Player>())
      all.emplace_back(p->m_CurrentPlayerInfo.m_Id, p->transform().position());
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, pos] : all) {
      h.Add(id);
      h.Add(pos.x), h.Add(pos.y), h.Add(pos.z);
    }
  };
  const long long frames = match.Run(1, 60 * 240, [&](long long frame) {
    if (frame % 60 == 0) positions();
  });
  positions();
  h.Add(frames);
  for (const game::PlayerInfo& p : game::GameManager::Instance->m_FinishedPlayers) h.Add(p.m_Id);
  // Four draws of xoshiro128** pin its whole 128-bit state.
  for (int i = 0; i < 4; ++i) h.Add(platform::Random::Next());
  return h.value();
}

std::string Key(const Case& c) { return std::to_string(c.course) + " " + std::to_string(c.seed); }

std::string Hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

// "course seed hash" lines; '#' starts a comment.
std::map<std::string, std::string> ReadCommitted() {
  std::map<std::string, std::string> out;
  std::ifstream in(TM_DETERMINISM_HASHES);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string course, seed, hash;
    if (fields >> course >> seed >> hash) out[course + " " + seed] = hash;
  }
  return out;
}

void WriteCommitted(const std::map<std::string, std::string>& values) {
  std::ofstream out(TM_DETERMINISM_HASHES);
  out << "# course seed hash: stage 1 of a headless race, see tests/app/DeterminismHashTest.cpp.\n"
         "# Regenerate with TM_WRITE_HASHES=1 build/tests/app/tm_app_tests --gtest_filter='DeterminismHash.*'\n"
         "# and say in the commit what changed the play.\n";
  for (const Case& c : kCases) out << Key(c) << " " << values.at(Key(c)) << "\n";
}

TEST(DeterminismHash, FixedSeedsPlayTheCommittedStages) {
  const bool write = std::getenv("TM_WRITE_HASHES") != nullptr;
  const std::map<std::string, std::string> committed = ReadCommitted();
  std::map<std::string, std::string> now;
  for (const Case& c : kCases) {
    now[Key(c)] = Hex(StageHash(c));
    std::printf("course %d seed %" PRIu64 ": %s\n", c.course, c.seed, now[Key(c)].c_str());
    if (write) continue;
    const auto it = committed.find(Key(c));
    EXPECT_TRUE(it != committed.end() && it->second == now[Key(c)])
        << "course " << c.course << " seed " << c.seed << " played " << now[Key(c)] << ", committed "
        << (it == committed.end() ? std::string("none") : it->second) << ".\nIf play changed on purpose, regenerate "
        << TM_DETERMINISM_HASHES
        << " with\n  TM_WRITE_HASHES=1 build/tests/app/tm_app_tests --gtest_filter='DeterminismHash.*'\n"
           "and say in the commit message why the play changed.";
  }
  if (write) WriteCommitted(now);
}

}  // namespace
