// The flag catalogue: any bytes load (painting every flag) or stop with a ContentError.
#include "FuzzInput.h"
#include "content/ContentError.h"
#include "content/FlagCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MemoryFile file(data, size);
  try {
    const game::FlagCatalogue flags = game::FlagCatalogue::Load(file.path());
    fuzz::Check(flags.sprites.size() == flags.weights.size());
    for (int index : flags.languageFlags) fuzz::Check(index >= 0 && index < static_cast<int>(flags.sprites.size()));
  } catch (const game::ContentError&) {
  }
  return 0;
}
