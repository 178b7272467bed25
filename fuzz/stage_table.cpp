// The stage table: any bytes load or stop with a ContentError, nothing else.
#include "FuzzInput.h"
#include "content/ContentError.h"
#include "content/StageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MemoryFile file(data, size);
  try {
    const game::StageTable table = game::StageTable::Load(file.path(), {1, 2, 3});
    fuzz::Check(!table.stages.empty());
    fuzz::Check(table.stages.back().m_IsLastStage);
  } catch (const game::ContentError&) {
  }
  return 0;
}
