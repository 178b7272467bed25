/*
 * Splits the name list into a pool and draws from it at random without putting names back.
 * ParseNicknames has to run before the first draw, or the pool is empty.
 */
#include "match/BotNicknames.h"

#include "platform/core/Random.h"

namespace game {

void BotNicknames::Awake() { Instance = this; }

std::string BotNicknames::GetRandomNickname() {
  if (excludeNicknames.empty()) return std::string();  // a drained pool has no name left to give
  const int k = platform::Random::Range(0, static_cast<int>(excludeNicknames.size()));
  std::string name = excludeNicknames[static_cast<size_t>(k)];
  excludeNicknames.erase(excludeNicknames.begin() + k);
  return name;
}

void BotNicknames::ParseNicknames() {
  nicknames.clear();
  size_t start = 0;
  for (;;) {
    const size_t lf = nicknamesAsset.find('\n', start);
    // A trailing line feed yields a last empty name: "A\nB\n" gives "A", "B" and "".
    nicknames.push_back(nicknamesAsset.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  // Parsing again refills the pool, including names already handed out.
  excludeNicknames = nicknames;
}

}  // namespace game
