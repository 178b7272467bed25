#include <gtest/gtest.h>

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace tmtest {
namespace {

// Scripted input: fixed stick values and a count of pending jump presses.
class TestInput : public Component, public CharacterInput {
 public:
  float h = 0.0f, v = 0.0f;
  // Each press is handed out once. The consumed count lets a test tell a press that was taken and
  // ignored from one that was never asked for.
  int pendingJumps = 0;
  int consumed = 0;
  float Horizontal() override { return h; }
  float Vertical() override { return v; }
  bool ConsumeJump() override {
    if (pendingJumps == 0) return false;
    --pendingJumps;
    ++consumed;
    return true;
  }
};

class CharacterTest : public EngineFixture {
 protected:
  void SetUp() override {
    engine.Service<PhysicsWorld>();
    // Centred at -0.5 with a height of 1, so the surface is at y = 0 and heights in the tests can
    // be read as feet above the floor.
    Box({0, -0.5f, 0}, {100, 1, 100});
    GameObject* go = scene().CreateObject("character");
    go->transform().SetPosition({0, 0.01f, 0});
    input = go->AddComponent<TestInput>();
    controller = go->AddComponent<CharacterMovementController>();
    Step(20);  // settle
  }

  GameObject* Box(const Vec3& at, const Vec3& size, const Quat& rotation = IdentityQuat()) {
    GameObject* go = scene().CreateObject("box");
    go->transform().SetPositionAndRotation(at, rotation);
    go->AddComponent<BoxCollider>(Vec3(0.0f), size);
    return go;
  }

  Vec3 Position() const { return controller->transform().position(); }

  // Highest feet height over `frames`.
  float Apex(int frames) {
    // Starts from the present height, so the result is never lower than where the character is
    // now. Calling it also moves the simulation on by that many frames.
    float top = Position().y;
    for (int i = 0; i < frames; ++i) {
      Step();
      top = std::max(top, Position().y);
    }
    return top;
  }

  TestInput* input = nullptr;
  CharacterMovementController* controller = nullptr;
};

TEST_F(CharacterTest, StandsOnTheGroundAndReachesItsSpeedFacingTheMotion) {
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_NEAR(Position().y, 0.0f, 0.03f);
  controller->SetSpeed(6.0f);
  input->v = 1.0f;
  Step(60);
  EXPECT_NEAR(controller->planarVelocity().z, 6.0f, 0.05f);
  EXPECT_NEAR(controller->planarVelocity().x, 0.0f, 0.05f);
  EXPECT_NEAR(Position().y, 0.0f, 0.03f);
  EXPECT_TRUE(controller->IsGrounded());
  // A dot product above 0.99 means within about 8 degrees.
  EXPECT_GT(glm::dot(controller->transform().forward(), kForward), 0.99f);
  input->v = 0.0f;
  Step(30);
  EXPECT_NEAR(glm::length(controller->planarVelocity()), 0.0f, 0.05f);
}

struct CameraCase {
  bool camera;
  float yaw;  // degrees
  float h, v;
  Vec3 direction;
};

class CameraRelativeTest : public CharacterTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRelativeTest, InputFollowsTheCameraView) {
  const CameraCase c = GetParam();
  GameObject* cam = scene().CreateObject("camera");
  // Tilted down like a follow camera: only the flattened view counts.
  cam->transform().SetRotation(Euler(40.0f, c.yaw, 0.0f));
  if (c.camera) controller->SetCameraTransform(&cam->transform());
  input->h = c.h;
  input->v = c.v;
  const Vec3 start = Position();
  Step(60);
  // Height is left out before normalizing, so only the direction along the ground is compared.
  const Vec3 moved = Position() - start;
  EXPECT_GT(glm::dot(glm::normalize(Vec3(moved.x, 0, moved.z)), c.direction), 0.99f) << moved.x << " " << moved.z;
}

// With yaw 90 the view points along +X, so stick forward moves to +X and stick right to -Z. With
// yaw 180, pulling back moves to +Z. The first case turns a camera that is never handed over, so
// its yaw must not matter.
INSTANTIATE_TEST_SUITE_P(Views, CameraRelativeTest,
                         ::testing::Values(CameraCase{false, 90.0f, 0, 1, {0, 0, 1}},  // camera not set
                                           CameraCase{false, 0.0f, 1, 0, {1, 0, 0}},
                                           CameraCase{true, 0.0f, 0, 1, {0, 0, 1}},
                                           CameraCase{true, 90.0f, 0, 1, {1, 0, 0}},
                                           CameraCase{true, 90.0f, 1, 0, {0, 0, -1}},
                                           CameraCase{true, 180.0f, 0, -1, {0, 0, 1}}));

TEST_F(CharacterTest, OneJumpRequestGivesOneJumpAboutAMetreHigh) {
  input->pendingJumps = 1;
  const float apex = Apex(90);
  EXPECT_NEAR(apex, 1.0f, 0.08f);
  EXPECT_EQ(input->consumed, 1);
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_LT(Apex(60), 0.02f);  // no further jumps after landing
}

TEST_F(CharacterTest, NoJumpInTheAir) {
  input->pendingJumps = 1;
  Step(20);  // rising, well off the ground
  ASSERT_FALSE(controller->IsGrounded());
  input->pendingJumps = 1;  // a second press in the air is consumed and dropped
  const float apex = Apex(120);
  // Both presses were taken, yet the height stays that of a single jump, so the second gave no
  // lift.
  EXPECT_EQ(input->consumed, 2);
  EXPECT_LT(apex, 1.1f);
  EXPECT_LT(Apex(60), 0.02f);
}

TEST_F(CharacterTest, WalksUpARampAndOverALowStep) {
  // A 20° ramp up to a ledge 1.5 m high, then a 0.2 m step on the ledge.
  const float angle = 20.0f, length = 1.5f / std::sin(glm::radians(angle));
  // The ramp is about 4.39 long and covers 4.12 along Z, so it ends near z = 9.12. Its centre is
  // at half the ledge height, less half the slab's thickness, which brings the upper face close to
  // the floor and the ledge.
  Box({0, 0.75f - 0.1f, 5 + length * 0.5f * std::cos(glm::radians(angle))}, {4, 0.2f, length}, Euler(-angle, 0, 0));
  const float top = 5 + length * std::cos(glm::radians(angle));
  Box({0, 0.75f, top + 5}, {4, 1.5f, 10});
  // Reaches from 1.5 to 1.7 in height and begins 4 m past the top of the ramp. The walk below ends
  // 3 m beyond that edge, which is why the feet should be at 1.7.
  Box({0, 1.6f, top + 7}, {4, 0.2f, 6});
  controller->SetSpeed(4.0f);
  input->v = 1.0f;
  ASSERT_GT(StepUntil([&] { return Position().z > top + 7.0f; }, 60 * 6), 0);
  EXPECT_NEAR(Position().y, 1.7f, 0.05f);
  EXPECT_TRUE(controller->IsGrounded());
}

struct SlopeCase {
  float degrees;
  bool stands;
};

class SlopeTest : public CharacterTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, StandsStillOnWalkableSlopesAndSlidesOffSteepOnes) {
  const SlopeCase c = GetParam();
  // A wide slab 3 m up, rising towards +Z; the character is put just above its middle.
  const float rad = glm::radians(c.degrees);
  Box({0, 3, 3}, {6, 0.2f, 12}, Euler(-c.degrees, 0, 0));
  // The upper face lies 0.1 / cos above the slab's centre. On a slope the round end of the capsule
  // touches with its side, which lifts the feet by another radius * (1 / cos - 1). At 60 degrees
  // cos is 0.5, so the feet start at 3.2 plus one radius.
  const float feet = 3.0f + 0.1f / std::cos(rad) + controller->m_CapsuleRadius * (1.0f / std::cos(rad) - 1.0f);
  controller->Teleport({0, feet + 0.02f, 3}, IdentityQuat());
  Step(20);
  const Vec3 early = Position();
  if (c.stands) {
    EXPECT_TRUE(controller->IsGrounded());
    Step(120);
    // Creeping counts as a failure: after settling, 120 frames may move the character by less than
    // 1 cm.
    EXPECT_LT(glm::length(Position() - early), 0.01f);
  } else {
    EXPECT_FALSE(controller->IsGrounded());
    Step(40);
    EXPECT_LT(Position().y, feet - 0.5f);  // slid down
  }
}

// The steepest slope that still holds is somewhere from 45 up to 60 degrees; these cases do not
// pin it down further.
INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeCase{10, true}, SlopeCase{30, true}, SlopeCase{45, true},
                                           SlopeCase{60, false}));

TEST_F(CharacterTest, TeleportStartsAfreshWhereItLands) {
  controller->SetDrivingEnabled(false);
  controller->Teleport({0, 30, 0}, IdentityQuat());
  Step(40);  // falling fast while "off balance"
  ASSERT_LT(controller->body()->velocity().y, -5.0f);
  controller->Teleport({3, 0.01f, 4}, Euler(0, 90, 0));
  // Checked before any step, so the fall speed must be cleared by Teleport itself and not by
  // landing.
  EXPECT_EQ(controller->body()->velocity(), Vec3(0.0f));
  controller->SetDrivingEnabled(true);
  Step(10);
  EXPECT_NEAR(glm::length(Position() - Vec3(3, 0, 4)), 0.0f, 0.03f);
  EXPECT_GT(glm::dot(controller->transform().forward(), kRight), 0.99f);
  EXPECT_TRUE(controller->IsGrounded());
}

// The floor it stood on before a move in code does not hold it up afterwards.
TEST_F(CharacterTest, MovedIntoTheAirItFallsAtOnce) {
  ASSERT_TRUE(controller->IsGrounded());
  // Moves the body directly, past the controller's own Teleport, so the controller has to notice
  // by itself that the floor is gone. One step must be enough.
  controller->body()->Teleport({0, 5, 0}, IdentityQuat());
  Step();
  EXPECT_FALSE(controller->IsGrounded());
  EXPECT_LT(controller->body()->velocity().y, 0.0f);
}

struct GroundLayerCase {
  bool inMask;
};
class GroundLayerTest : public CharacterTest, public ::testing::WithParamInterface<GroundLayerCase> {};

// Standing on a box counts as ground only when the box's layer is in the ground mask.
TEST_P(GroundLayerTest, OnlyGroundLayersCount) {
  GameObject* crate = Box({0, 0.25f, 10}, {2, 0.5f, 2});
  crate->SetLayer(5);
  // Clears bit 5 alone, the crate's layer, and leaves the other layers as ground.
  if (!GetParam().inMask) controller->m_GroundLayerMask &= ~(1u << 5);
  controller->Teleport({0, 0.51f, 10}, IdentityQuat());
  Step(30);
  EXPECT_NEAR(Position().y, 0.5f, 0.05f);  // held up either way
  EXPECT_EQ(controller->IsGrounded(), GetParam().inMask);
}

INSTANTIATE_TEST_SUITE_P(Masks, GroundLayerTest, ::testing::Values(GroundLayerCase{true}, GroundLayerCase{false}));

TEST_F(CharacterTest, RidesAMovingPlatform) {
  GameObject* deck = Box({0, 0.25f, 10}, {3, 0.5f, 3});
  deck->AddComponent<Rigidbody>()->SetIsKinematic(true);
  controller->Teleport({0, 0.6f, 10}, IdentityQuat());
  Step(30);
  ASSERT_TRUE(controller->IsGrounded());
  const float startX = Position().x;
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 2/60 add up to the 2 m the character should be carried. The deck is
    // kinematic, so code moves it and the character's weight does not.
    deck->transform().Translate({2.0f / 60.0f, 0, 0});
    Step();
  }
  EXPECT_NEAR(Position().x - startX, 2.0f, 0.1f);
  EXPECT_NEAR(Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(controller->planarVelocity()), 0.0f, 0.1f);  // idle relative to the deck
}

TEST_F(CharacterTest, DrivingOffIgnoresInputAndPushesFade) {
  controller->SetDrivingEnabled(false);
  input->v = 1.0f;
  input->pendingJumps = 1;
  Step(30);
  EXPECT_NEAR(Position().z, 0.0f, 0.01f);
  EXPECT_LT(Apex(30), 0.02f);
  controller->SetDrivingEnabled(true);
  input->v = 0.0f;
  Step(2);
  EXPECT_NEAR(Apex(30), 0.0f, 0.02f);  // the press made while off was dropped

  // The push must be mostly there after 5 frames and gone after 90 more, while the distance it
  // covered remains.
  controller->AddExternalVelocity({8, 0, 0});
  Step(5);
  EXPECT_GT(controller->planarVelocity().x, 4.0f);
  Step(90);
  EXPECT_NEAR(controller->planarVelocity().x, 0.0f, 0.05f);
  EXPECT_GT(Position().x, 0.5f);
}

struct SlideCase {
  float h;        // sideways input; the forward input is 1 (a runner pressing on)
  float wallYaw;  // degrees the wall is turned from square across the run
};

class WallSlideTest : public CharacterTest, public ::testing::WithParamInterface<SlideCase> {};

// Pressed against a wall, the sideways part of the wish carries the character along it;
// straight at it, it stays where it is.
TEST_P(WallSlideTest, SteeringSidewaysSlidesAlongTheWall) {
  const SlideCase c = GetParam();
  Box({0, 1.5f, 2.5f}, {40, 3, 0.4f}, Euler(0, c.wallYaw, 0));
  controller->SetSpeed(6.0f);
  input->v = 1.0f;
  Step(60);  // run into it
  input->h = c.h;
  const Vec3 start = Position();
  Step(60);
  const Vec3 along = glm::normalize(Vec3(std::cos(glm::radians(c.wallYaw)), 0, -std::sin(glm::radians(c.wallYaw))));
  const float moved = glm::dot(Position() - start, along);
  // The wish's part along the wall, less a little for the turn and the start.
  const Vec3 wish = glm::normalize(Vec3(c.h, 0, 1)) * 6.0f;
  const float expected = glm::dot(wish, along);
  if (c.h == 0.0f && c.wallYaw == 0.0f) {
    EXPECT_NEAR(moved, 0.0f, 0.05f);
  } else {
    EXPECT_GT(moved * expected, 0.0f) << moved;
    EXPECT_GT(std::abs(moved), 0.7f * std::abs(expected)) << moved;
  }
  // Never through it: the capsule stays on the near side of the wall's plane.
  const Vec3 wallNormal(std::sin(glm::radians(c.wallYaw)), 0, std::cos(glm::radians(c.wallYaw)));
  EXPECT_LT(glm::dot(Position() - Vec3(0, 0, 2.3f), wallNormal), -0.25f);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallSlideTest,
                         ::testing::Values(SlideCase{1.0f, 0.0f}, SlideCase{-1.0f, 0.0f}, SlideCase{0.4f, 0.0f},
                                           SlideCase{0.0f, 0.0f}, SlideCase{1.0f, 25.0f}, SlideCase{-1.0f, -25.0f}));

class DoorBayTest : public CharacterTest, public ::testing::WithParamInterface<float> {};

// A row of hard (kinematic) doors between posts that stand out in front of them, as on the
// door walls: a runner pressed into a bay gets round the post it steers towards and on
// along the row, however it came in.
TEST_P(DoorBayTest, AHardDoorNeverHoldsASteeringRunner) {
  const float side = GetParam();
  for (int i = -3; i <= 3; ++i) {
    GameObject* door = Box({i * 3.28f, 1.5f, 5.0f}, {2.58f, 3.0f, 0.3f});
    door->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Box({i * 3.28f + 1.64f, 1.7f, 5.0f}, {0.6f, 3.4f, 0.8f});
  }
  controller->SetSpeed(6.0f);
  input->v = 1.0f;
  Step(90);
  ASSERT_GT(Position().z, 4.4f);  // pressed into the middle bay
  input->h = side;
  auto along = [&] { return side > 0.0f ? Position().x : -Position().x; };
  // Past the post and into the next bay within 2 s, then on past the one after it.
  EXPECT_GT(StepUntil([&] { return along() > 1.64f + 0.6f; }, 120), 0) << Position().x;
  EXPECT_GT(StepUntil([&] { return along() > 1.64f + 3.28f + 0.6f; }, 120), 0) << Position().x;
  EXPECT_LT(Position().z, 4.85f);
}

INSTANTIATE_TEST_SUITE_P(Sides, DoorBayTest, ::testing::Values(1.0f, -1.0f, 0.5f));

TEST_F(CharacterTest, FollowCameraTrailsAndStaysOutOfWalls) {
  GameObject* camObject = scene().CreateObject("camera");
  auto* cam = camObject->AddComponent<FollowCamera>();
  cam->SetTarget(&controller->transform());
  Step(1);  // a new target: jumps into place
  const Vec3 behind = Position() + cam->m_Offset;
  EXPECT_NEAR(glm::length(camObject->transform().position() - behind), 0.0f, 1e-3f);
  const Vec3 view = camObject->transform().forward();
  EXPECT_GT(view.z, 0.3f);   // looking down the course
  EXPECT_LT(view.y, -0.3f);  // and down at the character

  input->v = 1.0f;
  Step(120);
  input->v = 0.0f;
  // The camera lags while the character walks, so it gets time at rest to catch up before its
  // offset is compared.
  Step(120);
  EXPECT_NEAR(glm::length(camObject->transform().position() - (Position() + cam->m_Offset)), 0.0f, 0.05f);

  // A wall between the character and the camera pulls the camera in front of it.
  const float wallZ = Position().z - 3.0f;
  // The wall is 0.5 thick, so its near face is at wallZ + 0.25, and the camera must end up on the
  // character's side of that.
  Box({0, 3, wallZ}, {20, 10, 0.5f});
  Step(10);
  EXPECT_GT(camObject->transform().position().z, wallZ + 0.25f);

  // Without a target the camera stays exactly where it is, hence the comparison with no margin.
  cam->SetTarget(nullptr);
  const Vec3 stay = camObject->transform().position();
  Step(5);
  EXPECT_EQ(camObject->transform().position(), stay);
}

}  // namespace
}  // namespace tmtest
