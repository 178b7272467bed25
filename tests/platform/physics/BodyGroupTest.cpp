#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"
#include "platform/physics/internal/BulletAccess.h"

using namespace platform;

namespace tmtest {
namespace {

class BodyGroupTest : public PhysicsFixture {
 protected:
  Rigidbody* Part(const Vec3& at, const char* name) {
    Rigidbody* r = Ball(at, name);
    r->SetIsKinematic(true);
    return r;
  }
  static bool InWorldAsItself(Rigidbody* r) { return BulletBody(*r)->getBroadphaseHandle() != nullptr; }
};

// What the colliders of a collision were, as the dynamic body hears them.
class CollisionSpy : public Component {
 public:
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    if (!collider) collider = c.collider, rigidbody = c.rigidbody;
  }
};

TEST_F(BodyGroupTest, GroupedBodiesAreHitTouchedAndFoundAsThemselves) {
  Rigidbody* left = Part({0, 1, 0}, "left");
  Rigidbody* right = Part({2, 1, 0}, "right");
  BoxCollider* zone = TriggerBox({0, 1, 0}, {1, 1, 1});
  Log(&zone->gameObject());
  Step(1);
  ASSERT_NE(GroupBodies({left, right}), nullptr);
  EXPECT_FALSE(InWorldAsItself(left));
  EXPECT_FALSE(InWorldAsItself(right));

  // Moved in code, the member is found where it now is, as its own collider and body.
  right->transform().SetPosition({3, 1, 0});
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast({3, 5, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, right->gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(hit.rigidbody, right);
  EXPECT_FALSE(world().Raycast({2, 5, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::kAllLayers, hit));
  // And so is one moved through its body.
  right->Teleport({4, 1, 0}, right->transform().rotation());
  ASSERT_TRUE(world().Raycast({4, 5, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.rigidbody, right);

  // A falling body lands on the member under it and hears that member.
  Rigidbody* drop = Ball({4, 2, 0}, "drop");
  auto* spy = drop->gameObject().AddComponent<CollisionSpy>();
  ASSERT_GE(StepUntil([&] { return spy->collider != nullptr; }, 120), 0);
  EXPECT_EQ(spy->collider, right->gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(spy->rigidbody, right);
  EXPECT_GT(drop->transform().position().y, 1.3f) << "it rests on the member, not through it";
  EXPECT_EQ(Count("zone.OnTriggerEnter"), 1) << "the member inside the zone stays in it";
  EXPECT_EQ(Count("zone.OnTriggerExit"), 0);

  // A change to one member puts both back as themselves.
  left->SetIsKinematic(false);
  EXPECT_TRUE(InWorldAsItself(left));
  EXPECT_TRUE(InWorldAsItself(right));
  EXPECT_EQ(GroupBodies({right, drop}), nullptr) << "a dynamic body is never grouped";
}

// A body resting on a group made far from the world's origin, turned or not: the group's
// first step must move it as little as the parts moved, not as if the group had come from
// the origin in one step.
TEST_F(BodyGroupTest, AFreshGroupStrikesWhatItTouchesOnlyWithItsMembersMotion) {
  struct Case {
    Vec3 at;
    float yawDegrees;
  };
  for (const Case& c : {Case{{0, 1, 148}, 0.0f}, Case{{-40, 1, 75}, 90.0f}, Case{{0.5f, 1, 0.5f}, 180.0f}}) {
    SCOPED_TRACE(testing::Message() << "group at z " << c.at.z << ", turned " << c.yawDegrees);
    Rigidbody* left = Part(c.at, "left");
    Rigidbody* right = Part(c.at + Vec3(0.4f, 0, 0), "right");
    const Quat turn = glm::angleAxis(glm::radians(c.yawDegrees), Vec3(0, 1, 0));
    for (Rigidbody* r : {left, right}) r->transform().SetRotation(turn);
    // Sunk a little into the part below, as a loose body lying where a character appears.
    Rigidbody* lying = Ball(c.at + Vec3(0, 0.45f, 0), "lying");
    Step(1);
    ASSERT_NE(GroupBodies({left, right}), nullptr);
    Step(1);
    EXPECT_LT(glm::length(lying->velocity()), 5.0f);
    EXPECT_LT(glm::length(lying->angularVelocity()), 50.0f);
    for (Rigidbody* r : {left, right, lying}) scene().Destroy(&r->gameObject());
    Step(1);
  }
}

}  // namespace
}  // namespace tmtest
