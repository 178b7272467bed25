#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"

using namespace platform;

namespace tmtest {
namespace {

class BodyTest : public PhysicsFixture {};

// Records the collisions it receives.
class CollisionSpy : public Component {
 public:
  // One entry per enter event, so the size tells a single landing from a contact that was lost and
  // entered again.
  std::vector<Collision> hits;
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c); }
};

TEST_F(BodyTest, FallingBallLandsOnceWithNormalsTowardsEachReceiver) {
  GameObject* ground = Ground();
  auto* groundSpy = ground->AddComponent<CollisionSpy>();
  Rigidbody* ball = Ball({0, 2, 0});
  auto* ballSpy = ball->gameObject().AddComponent<CollisionSpy>();
  Step(120);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
  ASSERT_EQ(ballSpy->hits.size(), 1u);
  ASSERT_EQ(groundSpy->hits.size(), 1u);
  const Collision& b = ballSpy->hits[0];
  EXPECT_EQ(b.gameObject, ground);
  EXPECT_EQ(b.rigidbody, nullptr);
  ASSERT_FALSE(b.contacts.empty());
  EXPECT_GT(b.contacts[0].normal.y, 0.99f);  // ground pushes the ball up
  EXPECT_NEAR(b.contacts[0].point.y, 0.0f, 0.05f);
  // Relative velocity is the other side's minus the receiver's: the ball falls 1.75 m and arrives
  // at several metres per second downwards, so it sees the resting ground coming up. The ground
  // sees the same number negated.
  EXPECT_GT(b.relativeVelocity.y, 4.0f);  // the ground comes at the ball at impact speed
  EXPECT_GT(b.impulse, 0.0f);
  const Collision& g = groundSpy->hits[0];
  EXPECT_EQ(g.rigidbody, ball);
  ASSERT_FALSE(g.contacts.empty());
  EXPECT_LT(g.contacts[0].normal.y, -0.99f);
  EXPECT_LT(g.relativeVelocity.y, -4.0f);
}

TEST_F(BodyTest, HeadOnHitGivesMirroredViewsToBothBodies) {
  Rigidbody* left = Ball({-1, 0, 0}, "left");
  Rigidbody* right = Ball({1, 0, 0}, "right");
  // Without gravity both balls stay on the x axis, so they meet centre to centre and the normals
  // are purely along x.
  for (Rigidbody* b : {left, right}) b->SetUseGravity(false);
  left->SetVelocity({3, 0, 0});
  right->SetVelocity({-3, 0, 0});
  auto* l = left->gameObject().AddComponent<CollisionSpy>();
  auto* r = right->gameObject().AddComponent<CollisionSpy>();
  Step(30);
  ASSERT_EQ(l->hits.size(), 1u);
  ASSERT_EQ(r->hits.size(), 1u);
  EXPECT_EQ(l->hits[0].rigidbody, right);
  EXPECT_EQ(r->hits[0].rigidbody, left);
  EXPECT_LT(l->hits[0].contacts[0].normal.x, -0.99f);  // pushes the left ball back to the left
  EXPECT_GT(r->hits[0].contacts[0].normal.x, 0.99f);
  // Left hears right's velocity minus its own, -3 - 3 = -6; right hears 3 - (-3) = 6.
  EXPECT_NEAR(l->hits[0].relativeVelocity.x, -6.0f, 0.1f);
  EXPECT_NEAR(r->hits[0].relativeVelocity.x, 6.0f, 0.1f);
  EXPECT_LE(left->velocity().x, 0.01f);  // no longer closing in
  EXPECT_GE(right->velocity().x, -0.01f);
}

TEST_F(BodyTest, AwakeRestingBodiesEnterOnlyOnce) {
  Log(Ground());
  for (int i = 0; i < 3; ++i) {
    GameObject* go = scene().CreateObject(i == 0 ? "b0" : (i == 1 ? "b1" : "b2"));
    // Bodies stand 2 m apart so that they touch only the ground, and start 5 cm above it so that
    // each one has a real landing to report.
    go->transform().SetPosition({i * 2.0f, 0.05f, 0});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetSleepingAllowed(false);  // never asleep: the contact stays live and jitters
    if (i == 0) go->AddComponent<BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1.0f));
    if (i >= 1) go->AddComponent<CapsuleCollider>(Vec3(0, 0.6f, 0), 0.3f, 1.2f, 1);
    if (i == 2) body->SetConstraints(kFreezeRotation);
    Log(go);
  }
  // Ten seconds of live contact: if jitter broke and remade a contact, the count for that body
  // would rise above one.
  Step(600);
  for (const char* line : {"b0.OnCollisionEnter", "b1.OnCollisionEnter", "b2.OnCollisionEnter"})
    EXPECT_EQ(Count(line), 1) << line;
  // The ground hears one enter for each of the three bodies, not one for the whole group.
  EXPECT_EQ(Count("ground.OnCollisionEnter"), 3);
}

// Switching kinematic <-> dynamic keeps the pose, and the body goes on from there.
TEST_F(BodyTest, KinematicSwitchKeepsPose) {
  Rigidbody* ball = Ball({0, 5, 0});
  Step(20);  // falling
  const Vec3 before = ball->position();
  ball->SetIsKinematic(true);
  // Compared exactly, before any step: the switch itself must not shift the pose, and a kinematic
  // body is not integrated afterwards, so gravity cannot move it either.
  EXPECT_EQ(ball->position(), before);
  Step(30);
  EXPECT_EQ(ball->position(), before);
  EXPECT_EQ(ball->transform().position(), before);

  ball->Teleport({3, 4, 0}, IdentityQuat());
  Step(1);
  EXPECT_EQ(ball->position(), Vec3(3, 4, 0));
  ball->SetIsKinematic(false);
  // Body and transform must both hold the teleported pose right after the switch; a stale pose
  // from before the teleport would show up here.
  EXPECT_EQ(ball->position(), Vec3(3, 4, 0));
  EXPECT_EQ(ball->transform().position(), Vec3(3, 4, 0));
  Step(1);
  EXPECT_NEAR(ball->position().x, 3.0f, 1e-4f);
  EXPECT_LT(ball->position().y, 4.0f);  // dynamic again: gravity takes it
}

TEST_F(BodyTest, TeleportKeepsVelocityAndKinematicMovesGiveVelocity) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  // Drag would eat into the spin, and the check below expects the full 2 rad/s.
  ball->SetAngularDrag(0.0f);
  ball->SetVelocity({1, 0, 0});
  ball->SetAngularVelocity({0, 2, 0});
  Step(1);
  ball->Teleport({0, 10, 0}, Euler(0, 90, 0));
  EXPECT_EQ(ball->transform().position(), Vec3(0, 10, 0));
  // The teleport also turns the ball by 90 degrees, yet velocity stays along world x: it is not
  // rotated with the body.
  EXPECT_NEAR(ball->velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(ball->angularVelocity().y, 2.0f, 1e-4f);
  Step(1);
  EXPECT_NEAR(ball->position().y, 10.0f, 1e-4f);
  // The teleport put x back to 0, so one step at 1 m/s gives 1/60, about 0.0167.
  EXPECT_NEAR(ball->position().x, 1.0f / 60.0f, 1e-4f);

  Rigidbody* platformBody = Ball({0, 0, 5}, "platform");
  platformBody->SetIsKinematic(true);
  Step(1);
  platformBody->MovePosition({0.1f, 0, 5});
  Step(1);
  EXPECT_NEAR(platformBody->velocity().x, 6.0f, 1e-3f);  // 0.1 m in one 1/60 s step
  // A teleport is a jump, not a move: read as motion, 4.9 m in one step would give 294 m/s.
  platformBody->Teleport({5, 0, 5}, IdentityQuat());
  Step(1);
  EXPECT_NEAR(glm::length(platformBody->velocity()), 0.0f, 1e-4f);
}

// However a dynamic body got its speed (set in code, or a blow from something moving in code
// at any speed), it covers no more than the limit allows within the step, and it remembers
// what it was given. What code moves is not held back.
TEST_F(BodyTest, SpeedLimitsHoldEveryDynamicBodyWithinTheStep) {
  const float dt = 1.0f / 60.0f;
  EXPECT_EQ(world().maxSpeed(), 50.0f);
  EXPECT_EQ(world().maxAngularSpeed(), 90.0f);

  Rigidbody* thrown = Ball({0, 0, 0}, "thrown");
  Rigidbody* spun = Ball({0, 0, 5}, "spun");
  for (Rigidbody* r : {thrown, spun}) r->SetUseGravity(false), r->SetAngularDrag(0.0f);
  thrown->SetVelocity({0, 300, 400});
  spun->SetAngularVelocity({0, 500, 0});
  // A mover carried at 600 m/s into a body lying where it arrives.
  Rigidbody* mover = Ball({10, 0, -10}, "mover");
  mover->SetIsKinematic(true);
  Rigidbody* struck = Ball({10, 0, 0.45f}, "struck");
  struck->SetUseGravity(false);
  Step(1);
  mover->MovePosition({10, 0, 0});
  Step(1);

  EXPECT_NEAR(glm::length(thrown->velocity()), 50.0f, 1e-3f);
  EXPECT_NEAR(thrown->velocity().z / thrown->velocity().y, 4.0f / 3.0f, 1e-4f) << "the direction is kept";
  EXPECT_LE(glm::length(thrown->position()), 2.0f * 50.0f * dt + 1e-3f);
  EXPECT_NEAR(thrown->peakSpeed(), 500.0f, 0.01f);
  EXPECT_NEAR(glm::length(spun->angularVelocity()), 90.0f, 1e-3f);
  EXPECT_LE(glm::length(struck->velocity()), 50.0f + 1e-3f);
  EXPECT_GT(struck->peakSpeed(), 50.0f) << "the blow itself was harder";
  EXPECT_NEAR(mover->velocity().z, 600.0f, 0.1f) << "kinematic bodies move as they are moved";

  world().SetSpeedLimits(10.0f, 0.0f);
  thrown->SetVelocity({0, 0, 30});
  Step(1);
  EXPECT_NEAR(glm::length(thrown->velocity()), 10.0f, 1e-3f);
  EXPECT_EQ(world().maxAngularSpeed(), 90.0f) << "a limit that is not positive is left as it was";
}

TEST_F(BodyTest, CodeMovingADynamicTransformTeleportsIt) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  Step(1);
  ball->transform().SetPosition({2, 3, 4});
  Step(1);
  EXPECT_NEAR(glm::length(ball->position() - Vec3(2, 3, 4)), 0.0f, 1e-4f);
}

TEST_F(BodyTest, VelocityFromATemplateIsKeptAndAReactivatedBodyStartsAtRest) {
  Template shot{"shot", [](GameObject& go) {
                  auto* body = go.AddComponent<Rigidbody>();
                  body->SetUseGravity(false);
                  // Set while the template is still building the object, before it has a collider;
                  // the velocity must survive until the body is simulated.
                  body->SetVelocity({0, 0, 3});
                  go.AddComponent<SphereCollider>(Vec3(0.0f), 0.1f);
                }};
  Rigidbody* body = scene().Instantiate<Rigidbody>(shot, Vec3(0.0f), IdentityQuat());
  ASSERT_NE(body, nullptr);
  Step(60);
  EXPECT_NEAR(body->position().z, 3.0f, 1e-3f);
  // Going inactive and back drops the velocity but keeps the position, so z stays at the 3 m
  // reached in the first second.
  body->gameObject().SetActive(false);
  body->gameObject().SetActive(true);
  Step(10);
  EXPECT_EQ(body->velocity(), Vec3(0.0f));
  EXPECT_NEAR(body->position().z, 3.0f, 1e-3f);
}

TEST_F(BodyTest, BodyAddedAfterItsColliderTakesItOverAndBadValuesAreRefused) {
  Ground();
  GameObject* go = scene().CreateObject("late");
  go->transform().SetPosition({0, 3, 0});
  auto* sphere = go->AddComponent<SphereCollider>(Vec3(0.0f), 0.25f);
  EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
  auto* body = go->AddComponent<Rigidbody>();
  EXPECT_EQ(sphere->attachedRigidbody(), body);
  // NaN and infinity must be dropped at each entry point. One that got through would spread into
  // the pose, and the landing checks below would fail, since NaN is near nothing.
  body->SetVelocity({0, std::nanf(""), 0});
  body->AddForce({std::numeric_limits<float>::infinity(), 0, 0});
  body->Teleport({0, std::nanf(""), 0}, IdentityQuat());
  Step(120);
  EXPECT_NEAR(body->position().y, 0.25f, 0.03f);  // fell and landed as a body
  EXPECT_NEAR(body->position().x, 0.0f, 1e-3f);
}

TEST_F(BodyTest, LoneOffsetColliderKeepsTheObjectOriginApart) {
  Ground();
  GameObject* go = scene().CreateObject("crate");
  go->transform().SetPosition({1, 3, 0});
  auto* body = go->AddComponent<Rigidbody>();
  go->AddComponent<BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1.0f));  // origin at the bottom face
  Step(120);
  // The transform reports the object's origin, not the centre of mass: the box centre rests at 0.5
  // while the origin sits at 0.
  EXPECT_NEAR(go->transform().position().y, 0.0f, 0.03f);
  EXPECT_NEAR(body->position().x, 1.0f, 1e-3f);
  // Spinning about the centre of mass (the box centre) leaves the origin below it in place.
  body->SetAngularVelocity({0, 3, 0});
  Step(10);
  EXPECT_NEAR(go->transform().position().x, 1.0f, 0.01f);
  EXPECT_NEAR(go->transform().position().z, 0.0f, 0.01f);
  // 3 rad/s over 10 steps is at most 0.5 rad, about 29 degrees; the bound of 10 leaves room for
  // friction with the ground.
  EXPECT_GT(Angle(go->transform().rotation(), IdentityQuat()), 10.0f);
  body->Teleport({5, 2, 5}, IdentityQuat());
  // The teleport target is also the origin. Mixing it up with the box centre would put the result
  // half a metre off in y.
  EXPECT_EQ(body->position(), Vec3(5, 2, 5));
  Step(1);
  EXPECT_NEAR(body->position().x, 5.0f, 1e-3f);
}

TEST_F(BodyTest, FrozenRotationIsNotSpunByTorque) {
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  ball->SetConstraints(kFreezeRotation);
  ball->AddTorque({5, 5, 5}, ForceMode::Impulse);
  Step(10);
  // Exactly zero, not merely small: the impulse must never reach the angular velocity.
  EXPECT_EQ(ball->angularVelocity(), Vec3(0.0f));
  EXPECT_LT(Angle(ball->rotation(), IdentityQuat()), 1e-3f);
}

TEST_F(BodyTest, ChildCollidersFormOneBodyThatMovesThem) {
  Ground();
  GameObject* root = scene().CreateObject("dumbbell");
  root->transform().SetPosition({0, 3, 0});
  auto* body = root->AddComponent<Rigidbody>();
  for (float x : {-0.5f, 0.5f}) {
    // The spheres sit on child objects without a Rigidbody of their own, so they attach to the one
    // on the root.
    GameObject* end = scene().CreateObject("end", &root->transform());
    end->transform().SetLocalPosition({x, 0, 0});
    end->AddComponent<SphereCollider>(Vec3(0.0f), 0.2f);
  }
  Step(120);
  EXPECT_NEAR(root->transform().position().y, 0.2f, 0.03f);  // rests on both spheres
  for (Transform* child : root->transform().children()) {
    EXPECT_EQ(child->gameObject().GetComponent<SphereCollider>()->attachedRigidbody(), body);
    EXPECT_NEAR(child->position().y, 0.2f, 0.03f);
  }
  // Removing the body leaves its colliders behind as static geometry.
  body->SetEnabled(false);
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
  Rigidbody* ball = Ball({0.5f, 2, 0});
  Step(90);
  // The left-behind sphere has its centre at 0.2 and radius 0.2, and the ball adds its own 0.25,
  // giving 0.65. Had the sphere gone, the ball would rest at 0.25, well outside the tolerance.
  EXPECT_NEAR(ball->position().y, 0.2f + 0.2f + 0.25f, 0.15f);  // lands on the left-behind sphere
}

// Layer matrix: the ball passes the ground when their layers do not collide.
struct LayerCase {
  int ballLayer;
  int groundLayer;
  bool collide;
};

class LayerTest : public BodyTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, MatrixDecidesWhetherTheBallLands) {
  const LayerCase c = GetParam();
  // Switched off in every case, so the pairs 0/0, 8/8 and 8/10 show that other combinations still
  // collide, and 9/8 that the order of the layers does not matter.
  world().SetLayerCollision(8, 9, false);
  Ground(c.groundLayer);
  Rigidbody* ball = Ball({0, 1, 0}, "ball", c.ballLayer);
  Step(60);
  if (c.collide)
    EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
  else
    EXPECT_LT(ball->position().y, -2.0f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerTest,
                         ::testing::Values(LayerCase{0, 0, true}, LayerCase{8, 8, true}, LayerCase{8, 9, false},
                                           LayerCase{9, 8, false}, LayerCase{8, 10, true}));

TEST_F(BodyTest, MatrixChangeAppliesToBodiesAlreadyTouching) {
  Ground(9);
  Rigidbody* ball = Ball({0, 0.5f, 0}, "ball", 8);
  Step(60);
  ASSERT_NEAR(ball->position().y, 0.25f, 0.03f);
  EXPECT_TRUE(world().GetLayerCollision(8, 9));
  // Layers are given in the opposite order to the reads around it, as the matrix is symmetric.
  world().SetLayerCollision(9, 8, false);
  EXPECT_FALSE(world().GetLayerCollision(8, 9));
  EXPECT_EQ(world().LayerCollisionMask(8) & (1u << 9), 0u);
  // A ball at rest may have fallen asleep, and a sleeping body would hang in place although
  // nothing holds it any more.
  ball->WakeUp();
  Step(60);
  EXPECT_LT(ball->position().y, -2.0f);
}

// A body's contacts: what it rests on, with its body when it has one, no triggers, and
// nothing from where it was before a move in code until the next step.
TEST_F(BodyTest, ContactsNameWhatTheBodyRestsOn) {
  GameObject* ground = Ground();
  GameObject* deck = scene().CreateObject("deck");
  deck->transform().SetPosition({5, 0.25f, 0});
  // The deck's top is at 0.5, so the ball teleported to 0.8 drops 5 cm and rests on the deck
  // instead of the ground.
  deck->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(2, 0.5f, 2));
  auto* deckBody = deck->AddComponent<Rigidbody>();
  deckBody->SetIsKinematic(true);
  GameObject* zone = scene().CreateObject("zone");
  // Large enough to hold the ball at both places, so a trigger wrongly listed as a contact would
  // be caught each time.
  zone->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(20, 4, 20))->SetIsTrigger(true);
  Rigidbody* ball = Ball({0, 0.3f, 0});
  ball->SetSleepingAllowed(false);
  Step(30);
  std::vector<Rigidbody::Contact> contacts;
  ball->GetContacts(contacts);
  ASSERT_FALSE(contacts.empty());
  for (const Rigidbody::Contact& c : contacts) {
    EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_GT(c.point.normal.y, 0.99f);
    EXPECT_NEAR(c.point.point.y, 0.0f, 0.02f);
    EXPECT_LT(c.point.separation, 0.02f);
  }
  ball->Teleport({5, 0.8f, 0}, IdentityQuat());
  ball->GetContacts(contacts);
  // The vector still held the ground contacts, so this also shows that GetContacts replaces what
  // it is given.
  EXPECT_TRUE(contacts.empty());
  Step(30);
  ball->GetContacts(contacts);
  ASSERT_FALSE(contacts.empty());
  EXPECT_EQ(contacts[0].rigidbody, deckBody);
  EXPECT_EQ(contacts[0].collider, deck->GetComponent<Collider>());
  // Another body leaving the world (its contacts with it) does not lose this one's.
  Rigidbody* other = Ball({0, 0.3f, 0}, "other");
  Step(10);
  other->gameObject().SetActive(false);
  ball->GetContacts(contacts);
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].rigidbody, deckBody);
  // The transform moved in code counts as a move too.
  ball->transform().SetPosition({0, 3, 0});
  ball->GetContacts(contacts);
  EXPECT_TRUE(contacts.empty());
}

// A kinematic platform left alone falls asleep like the static world, with the ball resting on
// it. Moved again it wakes, gets the velocity of the move and carries the ball; left alone
// again and then taken out of the world, or let fall, it leaves no ball hanging in the air.
TEST_F(BodyTest, RestingKinematicBodySleepsAndWakesWithWhatRestsOnIt) {
  enum class Then { Deactivated, MadeDynamic };
  for (Then then : {Then::Deactivated, Then::MadeDynamic}) {
    SCOPED_TRACE(then == Then::Deactivated ? "deactivated" : "made dynamic");
    GameObject* platformObject = scene().CreateObject("platform");
    platformObject->transform().SetPosition({0, -0.25f, 0});
    auto* platformBody = platformObject->AddComponent<Rigidbody>();
    platformBody->SetIsKinematic(true);
    platformObject->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(4.0f, 0.5f, 4.0f));
    Rigidbody* ball = Ball({0, 0.3f, 0});
    Step(300);
    EXPECT_TRUE(platformBody->IsSleeping());
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);

    for (int i = 1; i <= 60; ++i) {
      platformObject->transform().SetPosition({0, -0.25f + i / 60.0f, 0});
      Step(1);
      if (i == 30) {
        EXPECT_NEAR(platformBody->velocity().y, 1.0f, 1e-3f);
      }
    }
    EXPECT_FALSE(platformBody->IsSleeping());
    EXPECT_NEAR(ball->position().y, 1.25f, 0.05f);  // carried up

    Step(300);
    ASSERT_TRUE(platformBody->IsSleeping());
    ASSERT_TRUE(ball->IsSleeping());
    if (then == Then::Deactivated)
      platformObject->SetActive(false);
    else
      platformBody->SetIsKinematic(false);
    Step(30);
    EXPECT_LT(ball->position().y, 1.0f);
    if (then == Then::MadeDynamic) {
      EXPECT_LT(platformBody->position().y, 0.5f);
    }
    scene().Destroy(platformObject);
    scene().Destroy(&ball->gameObject());
    Step(1);
  }
}

}  // namespace
}  // namespace tmtest
