// Sanitizer builds only. Mesa's software GL driver (swrast_dri.so) is unloaded when an
// offscreen display closes, before the leak check runs at exit; what the driver keeps for
// itself then shows as "<unknown module>" and cannot be told from our own leaks. Holding the
// driver loaded lets the check name it, and scripts/sanitize.supp passes that one library.
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool g_DriverHeld = [] {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) return true;
  return false;
}();

}  // namespace
