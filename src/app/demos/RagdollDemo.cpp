#include "app/RunModes.h"

namespace app {

// Filled in with the module it shows.
void BuildRagdollDemo(platform::Scene&) {}

}  // namespace app
