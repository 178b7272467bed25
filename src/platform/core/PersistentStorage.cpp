#include "platform/core/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void PersistentStorage::Flush() {
#ifdef __EMSCRIPTEN__
  // The page's storage script defines it; the game under node has files on disk already.
  EM_ASM({
    if (Module['tmFlushStorage']) Module['tmFlushStorage']();
  });
#endif
}

bool PersistentStorage::Settled() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return !Module['tmStorageSettled'] || Module['tmStorageSettled']() ? 1 : 0; }) != 0;
#else
  return true;
#endif
}

}  // namespace platform
