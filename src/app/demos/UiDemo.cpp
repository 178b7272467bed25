#include "app/RunModes.h"

namespace app {

// Filled in with the module it shows.
void BuildUiDemo(platform::Scene&) {}

}  // namespace app
