#include "platform/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void HeapPolicy::KeepFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // Address space only: pages count once they are touched.
  mallopt(M_TOP_PAD, 64 << 20);
#endif
}

}  // namespace platform
