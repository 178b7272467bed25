// The skin catalogue: any bytes load or stop with a ContentError; what loads is consistent.
#include "FuzzInput.h"
#include "content/ContentError.h"
#include "content/SkinCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MemoryFile file(data, size);
  try {
    const game::SkinCatalogue cat = game::SkinCatalogue::Load(file.path());
    const int count = static_cast<int>(cat.names.size());
    fuzz::Check(count > 0 && cat.weights.size() == cat.names.size());
    fuzz::Check(cat.defaultSkin >= 0 && cat.defaultSkin < count && cat.price >= 0);
    for (int i : cat.defaultUnlocked) fuzz::Check(i >= 0 && i < count);
  } catch (const game::ContentError&) {
  }
  return 0;
}
