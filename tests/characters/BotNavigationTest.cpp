/*
 * Checks how a bot follows control points, steers, jumps and loses its balance, on a flat floor
 * with a navigation mesh. The fixture wires the bot by hand, and the tests then give it a point,
 * start it and step the engine, reading the result from the bot or through its input component.
 */
#include <gtest/gtest.h>

#include "characters/AICharacterInput.h"
#include "characters/Bot.h"
#include "characters/BotControlPoint.h"
#include "characters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using platform::Vec2;
using platform::Vec3;

struct BotOnAFloor : tmtest::EngineFixture {
  game::Bot* bot = nullptr;
  game::AICharacterInput* input = nullptr;

  // Both ends are one transform, so the aim has no width to vary over and distances can be worked
  // out exactly.
  game::BotControlPoint* Point(const Vec3& at, bool finish = false) {
    auto* go = scene().CreateObject("cp");
    auto* cp = go->AddComponent<game::BotControlPoint>();
    cp->pointA = cp->pointB = &scene().CreateObject("end", &go->transform())->transform();
    cp->pointA->SetPosition(at);
    cp->isFinish = finish;
    return cp;
  }

  // The box is 1 m thick and centred at y = -0.5, so its top lies at 0, the height of the bot and
  // the points. The step at the end has to come before a test starts the bot, or there would be no
  // surface to find a path on.
  void SetUp() override {
    engine.Service<platform::PhysicsWorld>();
    platform::GameObject* floor = scene().CreateObject("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(20, 1, 20));
    floor->AddComponent<platform::NavMeshSurface>();
    platform::GameObject* go = scene().CreateObject("Bot");
    auto* player = go->AddComponent<game::Player>();
    bot = go->AddComponent<game::Bot>();
    input = go->AddComponent<game::AICharacterInput>();
    input->bot = bot;
    bot->playerComponent = player;
    bot->characterInput = input;
    bot->characterTransform = &go->transform();
    Step();  // the surface builds
  }
};

TEST_F(BotOnAFloor, AnAimPointAtExactlyTheThresholdIsReached) {
  game::BotControlPoint* next = Point(Vec3(0, 0, 5));
  // The bot stands at the origin, so the distance is 0.16 m, the reach itself. The comparison has
  // to include equality.
  game::BotControlPoint* first = Point(Vec3(0.16f, 0, 0));
  first->nextControlPoints = {next};
  bot->currentControlPoint = first;
  bot->StartGame();
  Step();
  EXPECT_EQ(bot->currentControlPoint.Get(), next);
  EXPECT_EQ(bot->pathTarget->position(), Vec3(0, 0, 5));
}

TEST_F(BotOnAFloor, AnAimPointLeftBehindCountsAsReached) {
  game::BotControlPoint* next = Point(Vec3(0, 0, 8));
  game::BotControlPoint* first = Point(Vec3(2, 0, 0));
  first->nextControlPoints = {next};
  bot->currentControlPoint = first;
  bot->StartGame();
  bot->transform().SetPosition(Vec3(1.8f, 0, 0.1f));  // just past it, within the reach: not yet
  Step();
  // It is about 0.22 m from the point, outside the 0.16 m reach, and not yet far enough past it to
  // skip it.
  EXPECT_EQ(bot->currentControlPoint.Get(), first);
  bot->transform().SetPosition(Vec3(1.0f, 0, 3.0f));  // 3 m past and 1 m to the side
  Step();
  // Now about 3.16 m away, so distance alone cannot count as arrival; only having passed the point
  // can.
  EXPECT_EQ(bot->currentControlPoint.Get(), next);
}

TEST_F(BotOnAFloor, SteersTowardTheNextCornerAndStandsOnItsAim) {
  bot->currentControlPoint = Point(Vec3(3, 0, 4), true);
  bot->StartGame();
  Step();
  // The way to (3, 4) has length 5, giving 0.6 and 0.8. World z becomes the y of the movement.
  EXPECT_NEAR(bot->_newMovement.x, 0.6f, 0.02f);
  EXPECT_NEAR(bot->_newMovement.y, 0.8f, 0.02f);
  EXPECT_FLOAT_EQ(input->GetVerticalMovementInput(), 0.7f);  // clamped

  // Standing on the aim point: a path of one point gives no movement, and a finish stops it.
  bot->transform().SetPosition(Vec3(3, 0, 4));
  Step();
  EXPECT_EQ(bot->_newMovement, Vec2(0.0f));
  EXPECT_EQ(bot->NextWaypointIndex, -1);
  EXPECT_TRUE(bot->isFinished);
}

TEST_F(BotOnAFloor, JumpsOnEnteringAZoneThenEveryHalfSecond) {
  bot->currentControlPoint = Point(Vec3(0, 0, 8), true);
  bot->OnJumpTriggerEnter();
  EXPECT_TRUE(input->IsJumpKeyPressed());  // even before the race starts
  // Reading the key consumes the jump, so a second read is false. The loop below therefore reads
  // exactly once per step.
  EXPECT_FALSE(input->IsJumpKeyPressed());
  bot->StartGame();
  int jumps = 0;
  for (int i = 0; i < 100; ++i) {
    Step();
    jumps += input->IsJumpKeyPressed() ? 1 : 0;
  }
  EXPECT_EQ(jumps, 3);  // one each time the timer passes 0.5 s: around frames 30, 60 and 90
  bot->OnJumpTriggerExit();
  bot->OnJumpTriggerEnter();
  // Entering again jumps at once, although the last timed jump was only about 10 frames ago.
  EXPECT_TRUE(input->IsJumpKeyPressed());
}

TEST_F(BotOnAFloor, AnUnbalancedBotStandsStillUnlessForcedSideways) {
  bot->currentControlPoint = Point(Vec3(3, 0, 4), true);
  bot->StartGame();
  // This step gives the bot a real movement first, so the zeros below come from the lost balance
  // and not from an idle bot.
  Step();
  bot->playerComponent->currentRagdollState = platform::PuppetState::Unpinned;
  EXPECT_EQ(input->GetHorizontalMovementInput(), 0.0f);
  EXPECT_EQ(input->GetVerticalMovementInput(), 0.0f);
  input->forceHorizontalInput = true;
  input->forceHorizontalInputValue = -1.0f;
  // The forced value is passed on as it is, even while the bot is unpinned.
  EXPECT_EQ(input->GetHorizontalMovementInput(), -1.0f);
}

}  // namespace
