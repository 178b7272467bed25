/*
 * Runs the navigation demo scene frame by frame in a bare engine and watches how far the agent
 * gets and whether its link marker ever shows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/RunModes.h"
#include "characters/NavigationTest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// The agent crosses the platform course's jumps on their links (marker shown) and arrives.
TEST(NavDemo, AgentWalksToTheFinishAndIsMarkedOnLinks) {
  platform::Engine engine;
  engine.Service<platform::PhysicsWorld>();
  engine.SetSceneBuilder(0, [](platform::Scene& scene) { app::BuildNavDemo(scene, 3); });
  engine.BuildSceneNow(0);
  game::NavigationTest* test = engine.scene().FindObjectOfType<game::NavigationTest>();
  ASSERT_NE(test, nullptr);
  int markedFrames = 0;
  float farthest = 0.0f;
  // Stops within 1 m of the target along z, or after 3600 frames (60 s). The check below tells the
  // two apart.
  for (int frame = 0; frame < 60 * 60 && farthest < test->target->position().z - 1.0f; ++frame) {
    engine.Frame(1.0f / 60.0f);
    markedFrames += test->linkMarker->activeSelf() ? 1 : 0;
    // Keeping the maximum means a step backwards does not lose progress.
    farthest = std::max(farthest, test->agent->position().z);
  }
  EXPECT_GT(farthest, test->target->position().z - 1.0f);
  EXPECT_GT(markedFrames, 0);
}

}  // namespace
