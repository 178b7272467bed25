#include "app/RunModes.h"

namespace app {

// Filled in with the module it shows.
void BuildRenderDemo(platform::Scene&) {}

}  // namespace app
