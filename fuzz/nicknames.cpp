// The nickname list: any bytes give a pool without blank names, and reading is stable.
#include "FuzzInput.h"
#include "content/NicknameList.h"
#include "match/BotNicknames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string names = game::NicknameList::Parse(text);
  fuzz::Check(game::NicknameList::Parse(names) == names);
  if (names.empty()) return 0;
  game::BotNicknames pool;
  pool.nicknamesAsset = names;
  pool.ParseNicknames();
  for (const std::string& name : pool.nicknames) fuzz::Check(name.find_first_not_of(" \t\r") != std::string::npos);
  fuzz::Check(pool.excludeNicknames == pool.nicknames);
  return 0;
}
