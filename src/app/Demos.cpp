#include "app/RunModes.h"

namespace app {

void BuildDemoScene(const std::string& name, platform::Scene& scene) {
  if (name == "render") BuildRenderDemo(scene);
  if (name == "ui") BuildUiDemo(scene);
  if (name == "ragdoll") BuildRagdollDemo(scene);
}

}  // namespace app
