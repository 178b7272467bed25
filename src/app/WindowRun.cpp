#include <cstdio>

#include "app/RunModes.h"

namespace app {

int RunWindow(const Options&) {
  std::puts("tumblemates: the game window is not built yet; run with --headless --frames N");
  return 0;
}

}  // namespace app
