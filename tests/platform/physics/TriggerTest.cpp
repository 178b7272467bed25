#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

using namespace platform;

namespace tmtest {
namespace {

class TriggerTest : public PhysicsFixture {};

TEST_F(TriggerTest, FallingBodyEntersAndLeavesOnceOnBothSides) {
  BoxCollider* zone = TriggerBox({0, 5, 0}, {4, 1, 4});
  Log(&zone->gameObject());
  Rigidbody* ball = Ball({0, 8, 0});
  Log(&ball->gameObject());
  Step(150);  // falls through the zone (no ground)
  EXPECT_LT(ball->position().y, 3.0f);
  EXPECT_EQ(Count("zone.OnTriggerEnter"), 1);
  EXPECT_EQ(Count("zone.OnTriggerExit"), 1);
  EXPECT_EQ(Count("ball.OnTriggerEnter"), 1);
  EXPECT_EQ(Count("ball.OnTriggerExit"), 1);
  // Enter strictly before exit.
  const auto enter = std::find(lines.begin(), lines.end(), "zone.OnTriggerEnter");
  const auto exit = std::find(lines.begin(), lines.end(), "zone.OnTriggerExit");
  EXPECT_LT(enter, exit);
  EXPECT_EQ(Count("ball.OnCollisionEnter"), 0);
}

TEST_F(TriggerTest, BodyRestingInsideStaysInsideWhileAsleep) {
  Ground();
  TriggerBox({0, 0.5f, 0}, {2, 1, 2});
  Rigidbody* ball = Ball({0, 1, 0});
  Log(&ball->gameObject());
  Step(600);  // long enough for the ball to fall asleep
  EXPECT_TRUE(ball->IsSleeping());
  EXPECT_EQ(Count("ball.OnTriggerEnter"), 1);
  EXPECT_EQ(Count("ball.OnTriggerExit"), 0);
}

// Left alone, triggers sleep like the static world; one that comes in, or is moved in code,
// onto a body asleep there meets it in the next step, and a body that wakes and leaves exits.
TEST_F(TriggerTest, ArrivingOrMovedTriggersMeetSleepingBodies) {
  Ground();
  Rigidbody* ball = Ball({0, 0.3f, 0});
  Log(&ball->gameObject());
  Step(600);
  ASSERT_TRUE(ball->IsSleeping());
  BoxCollider* moved = TriggerBox({10, 0.5f, 0}, {2, 1, 2}, "moved");
  Step(120);
  EXPECT_EQ(Count("ball.OnTriggerEnter"), 0);
  moved->transform().SetPosition({0, 0.5f, 0});
  Step(1);
  EXPECT_EQ(Count("ball.OnTriggerEnter"), 1);
  Step(120);
  TriggerBox({0, 0.5f, 0}, {3, 1, 3}, "arrived");
  Step(1);
  EXPECT_EQ(Count("ball.OnTriggerEnter"), 2);
  EXPECT_TRUE(ball->IsSleeping());
  ball->SetVelocity({0, 0, 6});
  Step(90);
  EXPECT_EQ(Count("ball.OnTriggerExit"), 2);
}

// Removing the entered collider while inside: each way gives one exit; coming back one enter.
enum class Removal { DisableCollider, DeactivateObject, DisableTrigger };

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerRemovalTest, ExitOnceAndEnterAgain) {
  BoxCollider* zone = TriggerBox({0, 1, 0}, {4, 2, 4});
  Log(&zone->gameObject());
  GameObject* mover = scene().CreateObject("mover");
  mover->transform().SetPosition({0, 1, 0});
  auto* body = mover->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  auto* sphere = mover->AddComponent<SphereCollider>(Vec3(0.0f), 0.3f);
  Step(2);
  ASSERT_EQ(Count("zone.OnTriggerEnter"), 1);

  auto set = [&](bool on) {
    switch (GetParam()) {
      case Removal::DisableCollider:
        sphere->SetEnabled(on);
        break;
      case Removal::DeactivateObject:
        mover->SetActive(on);
        break;
      case Removal::DisableTrigger:
        zone->SetEnabled(on);
        break;
    }
  };
  set(false);
  EXPECT_EQ(Count("zone.OnTriggerExit"), 1);  // at once, not at the next step
  Step(3);
  EXPECT_EQ(Count("zone.OnTriggerExit"), 1);
  EXPECT_EQ(Count("zone.OnTriggerEnter"), 1);
  set(true);
  Step(2);
  EXPECT_EQ(Count("zone.OnTriggerEnter"), 2);
  EXPECT_EQ(Count("zone.OnTriggerExit"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemovalTest,
                         ::testing::Values(Removal::DisableCollider, Removal::DeactivateObject,
                                           Removal::DisableTrigger));

TEST_F(TriggerTest, DestroyedObjectInsideGivesExit) {
  BoxCollider* zone = TriggerBox({0, 0, 0}, {4, 4, 4});
  Log(&zone->gameObject());
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  Step(2);
  ASSERT_EQ(Count("zone.OnTriggerEnter"), 1);
  scene().Destroy(&ball->gameObject());
  Step(2);
  EXPECT_EQ(Count("zone.OnTriggerExit"), 1);
}

TEST_F(TriggerTest, KinematicMovedInCodeTouchesBeforeTheNextStep) {
  BoxCollider* zone = TriggerBox({10, 0, 0}, {2, 2, 2});
  Log(&zone->gameObject());
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetIsKinematic(true);
  Step(2);
  EXPECT_EQ(Count("zone.OnTriggerEnter"), 0);
  ball->transform().SetPosition({10, 0, 0});
  Step(1);
  EXPECT_EQ(Count("zone.OnTriggerEnter"), 1);
  ball->transform().SetPosition({-10, 0, 0});
  Step(1);
  EXPECT_EQ(Count("zone.OnTriggerExit"), 1);
}

// Names the colliders that enter, in the order they are reported.
class EntrySpy : public Component {
 public:
  std::vector<std::string> names;
  void OnTriggerEnter(Collider& other) override { names.push_back(other.gameObject().name); }
};

TEST_F(TriggerTest, SimultaneousEntriesArriveInCreationOrder) {
  BoxCollider* zone = TriggerBox({0, 0, 0}, {6, 2, 2});
  auto* spy = zone->gameObject().AddComponent<EntrySpy>();
  const std::vector<std::pair<const char*, float>> balls{{"first", 2.0f}, {"second", -2.0f}, {"third", 0.0f}};
  std::vector<Rigidbody*> bodies;
  for (const auto& [name, x] : balls) {
    Rigidbody* b = Ball({x, 5, 0}, name);
    b->SetUseGravity(false);
    bodies.push_back(b);
  }
  Step(1);
  // All three are put inside at once, in another order.
  for (size_t i : {2u, 0u, 1u}) bodies[i]->Teleport({balls[i].second, 0, 0}, IdentityQuat());
  Step(1);
  EXPECT_EQ(spy->names, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(TriggerTest, StaticGeometryDoesNotFireTriggers) {
  BoxCollider* zone = TriggerBox({0, 0, 0}, {4, 4, 4});
  Log(&zone->gameObject());
  Ground();  // static, overlapping the zone
  Step(3);
  EXPECT_EQ(Count("zone.OnTriggerEnter"), 0);
}

TEST_F(TriggerTest, ReceiverOnTheBodyObjectHearsChildColliders) {
  BoxCollider* zone = TriggerBox({0, 0, 0}, {4, 4, 4});
  GameObject* root = scene().CreateObject("root");
  root->transform().SetPosition({0, 0, 0});
  auto* body = root->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  Log(root);
  GameObject* part = scene().CreateObject("part", &root->transform());
  part->transform().SetLocalPosition({0, 0.5f, 0});
  auto* sphere = part->AddComponent<SphereCollider>(Vec3(0.0f), 0.2f);
  Log(part);
  EXPECT_EQ(sphere->attachedRigidbody(), body);
  Step(2);
  EXPECT_EQ(Count("root.OnTriggerEnter"), 1);
  EXPECT_EQ(Count("part.OnTriggerEnter"), 1);
  (void)zone;
}

// Where along its path a body sliding through a zone was when its first collider entered
// and its last one left.
class CrossingSpy : public Component {
 public:
  float enteredAt = NAN, leftAt = NAN;
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider&) override {
    if (enters++ == 0) enteredAt = transform().position().x;
  }
  void OnTriggerExit(Collider&) override {
    ++exits;
    leftAt = transform().position().x;
  }
};

struct Crossing {
  const char* name;
  float reach;  // how far the shape reaches ahead of (and behind) its object's origin along x
  int colliders;
  std::function<void(GameObject&)> build;
};

class TriggerCrossing : public PhysicsFixture, public ::testing::WithParamInterface<Crossing> {};

// A body at 1 cm per step enters as its surface reaches the zone's, stays in while deep
// inside (well past its own size), and leaves once it is clear of the zone. Poses are read
// after the step, a step or two past where the contact was found.
TEST_P(TriggerCrossing, EntersAtTheSurfaceAndLeavesWhenClear) {
  const Crossing& c = GetParam();
  TriggerBox({0, 0, 0}, {1, 1, 1});
  GameObject* go = scene().CreateObject("mover");
  go->transform().SetPosition({-0.5f - c.reach - 0.1f, 0, 0});
  auto* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetSleepingAllowed(false);
  c.build(*go);
  auto* spy = go->AddComponent<CrossingSpy>();
  Step(1);
  body->SetVelocity({0.6f, 0, 0});
  Step(200);
  EXPECT_EQ(spy->enters, c.colliders);
  EXPECT_EQ(spy->exits, c.colliders);
  const float step = 0.6f / 60.0f;
  EXPECT_GT(spy->enteredAt, -0.5f - c.reach);
  EXPECT_LT(spy->enteredAt, -0.5f - c.reach + 3.0f * step);
  // Bullet keeps a point up to 2 cm apart, then a step or two of grace.
  EXPECT_GT(spy->leftAt, 0.5f + c.reach);
  EXPECT_LT(spy->leftAt, 0.5f + c.reach + 0.02f + 4.0f * step);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerCrossing,
    ::testing::Values(
        Crossing{"Sphere", 0.25f, 1, [](GameObject& g) { g.AddComponent<SphereCollider>(Vec3(0.0f), 0.25f); }},
        Crossing{"CapsuleAlong", 0.4f, 1,
                 [](GameObject& g) { g.AddComponent<CapsuleCollider>(Vec3(0.0f), 0.1f, 0.8f, 0); }},
        Crossing{"CapsuleAcross", 0.1f, 1,
                 [](GameObject& g) { g.AddComponent<CapsuleCollider>(Vec3(0.0f), 0.1f, 0.8f, 1); }},
        Crossing{"Box", 0.15f, 1, [](GameObject& g) { g.AddComponent<BoxCollider>(Vec3(0.0f), Vec3(0.3f)); }},
        // Two children: a compound body, tested child by child.
        Crossing{"TwoChildren", 0.35f, 2,
                 [](GameObject& g) {
                   for (float x : {-0.25f, 0.25f}) {
                     GameObject* part = g.scene().CreateObject("part", &g.transform());
                     part->transform().SetLocalPosition({x, 0, 0});
                     part->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(0.2f));
                   }
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tmtest
