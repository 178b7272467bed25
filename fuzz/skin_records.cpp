// The generated skin records: any bytes load against the game's own meshes and materials or
// stop with a ContentError; records that load are written back to the same text.
#include "FuzzInput.h"
#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/SkinRecordsFile.h"
#include "content/SkinTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static game::AssetLibrary* library = [] {
    auto* l = new game::AssetLibrary;
    game::SkinTemplates::CreateAssets(*l);
    return l;
  }();
  const fuzz::MemoryFile file(data, size);
  std::vector<game::SkinParameters> records;
  try {
    records = game::SkinRecordsFile::Load(file.path(), *library);
  } catch (const game::ContentError&) {
    return 0;
  }
  // What was read is the library's own: writing it again must not fail.
  const std::string text = game::SkinRecordsFile::Text(records, *library);
  const fuzz::MemoryFile again(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  fuzz::Check(game::SkinRecordsFile::Text(game::SkinRecordsFile::Load(again.path(), *library), *library) == text);
  return 0;
}
