/*
 * Checks the random choices made by control points and respawn points. The fixture builds points
 * in a live scene from two end positions and an enabled flag, and seeds the random generator
 * before each test so that the draws repeat from run to run. The tests then draw many times and
 * check what must hold for every draw instead of expecting particular values.
 */
#include <gtest/gtest.h>

#include "characters/BotControlPoint.h"
#include "characters/RespawnPoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace {

using game::BotControlPoint;
using platform::Vec3;

struct ControlPoints : ::testing::Test {
  platform::Engine engine;
  platform::Scene& scene = engine.scene();

  BotControlPoint* MakePoint(const Vec3& a, const Vec3& b, bool enabled = true) {
    auto* go = scene.CreateObject("cp");
    auto* cp = go->AddComponent<BotControlPoint>();
    cp->pointA = &scene.CreateObject("a", &go->transform())->transform();
    cp->pointB = &scene.CreateObject("b", &go->transform())->transform();
    cp->pointA->SetPosition(a);
    cp->pointB->SetPosition(b);
    cp->m_IsEnabled = enabled;
    return cp;
  }
  void SetUp() override { platform::Random::InitState(7); }
};

TEST_F(ControlPoints, RandomPositionLiesOnTheSegment) {
  BotControlPoint* cp = MakePoint({0, 0, 0}, {4, 0, 2});
  for (int i = 0; i < 200; ++i) {
    const Vec3 p = cp->GetRandomPositionBetweenPoints();
    // The segment runs from (0, 0, 0) to (4, 0, 2), so a fraction t gives x = 4t and z = 2t. At t
    // = 0.25 that is (1, 0, 0.5), with x twice z as anywhere on the line.
    EXPECT_NEAR(p.x, 2.0f * p.z, 1e-5f);
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 4.0f);
  }
  // With both ends equal the result must be exact, whatever fraction is drawn.
  BotControlPoint* point = MakePoint({1, 2, 3}, {1, 2, 3});
  EXPECT_EQ(point->GetRandomPositionBetweenPoints(), Vec3(1, 2, 3));
}

TEST_F(ControlPoints, FilteringNeverPicksADisabledPoint) {
  BotControlPoint* from = MakePoint({0, 0, 0}, {1, 0, 0});
  BotControlPoint* on = MakePoint({0, 0, 5}, {1, 0, 5});
  BotControlPoint* off = MakePoint({0, 0, 6}, {1, 0, 6}, false);
  from->nextControlPoints = {off, on, off};

  from->m_ReturnOnlyEnabledControlPoints = true;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(from->GetRandomNextControlPoint(), on);

  from->m_ReturnOnlyEnabledControlPoints = false;
  bool sawDisabled = false;
  for (int i = 0; i < 100; ++i) sawDisabled |= from->GetRandomNextControlPoint() == off;
  EXPECT_TRUE(sawDisabled);
}

TEST_F(ControlPoints, NothingToChooseGivesNoPoint) {
  BotControlPoint* from = MakePoint({0, 0, 0}, {1, 0, 0});
  // There are two ways to have no candidate: an empty list here, and below a list whose single
  // entry is removed by the filter.
  EXPECT_EQ(from->GetRandomNextControlPoint(), nullptr);
  from->nextControlPoints = {MakePoint({0, 0, 1}, {1, 0, 1}, false)};
  from->m_ReturnOnlyEnabledControlPoints = true;
  EXPECT_EQ(from->GetRandomNextControlPoint(), nullptr);
}

TEST_F(ControlPoints, RespawnPointChoosesAmongItsOwnPoints) {
  BotControlPoint* on = MakePoint({0, 0, 5}, {1, 0, 5});
  BotControlPoint* off = MakePoint({0, 0, 6}, {1, 0, 6}, false);
  auto* rp = scene.CreateObject("respawn")->AddComponent<game::RespawnPoint>();
  rp->m_BotControlPoints = {off, on};
  rp->m_ReturnOnlyEnabledControlPoints = true;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rp->GetRandomControlPoint(), on);
}

}  // namespace
