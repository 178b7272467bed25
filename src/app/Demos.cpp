/*
 * Fills a scene with the demo of the given name; an unknown name builds nothing.
 */
#include "app/RunModes.h"

namespace app {

void BuildDemoScene(const std::string& name, platform::Scene& scene, int course) {
  if (name == "render") BuildRenderDemo(scene);
  if (name == "ui") BuildUiDemo(scene);
  if (name == "ragdoll") BuildRagdollDemo(scene);
  if (name == "nav") BuildNavDemo(scene, course);
}

}  // namespace app
