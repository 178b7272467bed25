/*
 * Checks what the physics world reports and how it ties into Bullet: ray, sphere and overlap
 * queries, collider geometry in world space, and constraints and step callbacks. Many expected
 * values follow from the sizes and positions set up in the test, so changing a shape means working
 * out its numbers again. Several tests change a transform and query at once, without a step,
 * because queries must see the current pose. The constraint tests go through the Bullet access
 * functions and follow a constraint by its id while bodies are deactivated and destroyed.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/internal/BulletAccess.h"

using namespace platform;

namespace tmtest {
namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastFindsTheNearestMatchingCollider) {
  GameObject* ground = Ground(3);
  BoxCollider* zone = TriggerBox({0, 1, 0}, {2, 0.2f, 2});
  Rigidbody* ball = Ball({0, 3, 0}, "ball", 4);
  // Kinematic keeps the ball at y = 3, since gravity would otherwise move it in any step.
  ball->SetIsKinematic(true);
  RaycastHit hit;
  // The direction has length 2, yet the distance must come back in world units: 10 - 3 - 0.25 =
  // 6.75 to the top of the ball.
  ASSERT_TRUE(world().Raycast({0, 10, 0}, {0, -2, 0}, 20.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, ball->gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(hit.rigidbody, ball);
  EXPECT_NEAR(hit.distance, 6.75f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  // The mask clears bit 4, the ball's layer, and the final true lets triggers count, so the zone's
  // top at y = 1.1 is hit first. Without that flag the same ray goes on to the ground.
  ASSERT_TRUE(world().Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, ~(1u << 4), hit, true));
  EXPECT_EQ(hit.collider, zone);
  ASSERT_TRUE(world().Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, ~(1u << 4), hit));
  EXPECT_EQ(&hit.collider->gameObject(), ground);
  // Passing the ball as the body to ignore removes it even though its layer is in the mask.
  ASSERT_TRUE(world().Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, PhysicsWorld::kAllLayers, hit, false, ball));
  EXPECT_EQ(&hit.collider->gameObject(), ground);
  // A reach of 5 ends at y = 5, above the ball's top at 3.25.
  EXPECT_FALSE(world().Raycast({0, 10, 0}, {0, -1, 0}, 5.0f, PhysicsWorld::kAllLayers, hit));
  // A zero direction cannot be normalized and must give a miss.
  EXPECT_FALSE(world().Raycast({0, 10, 0}, {0, 0, 0}, 20.0f, PhysicsWorld::kAllLayers, hit));
}

TEST_F(QueryTest, QueriesSeeObjectsMovedInCodeAndTheRightChildOfABody) {
  GameObject* root = scene().CreateObject("body");
  // The root has a body but no collider of its own, so a hit on this body has to be traced to the
  // child whose shape was struck.
  root->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* left = scene().CreateObject("left", &root->transform());
  left->transform().SetLocalPosition({-2, 0, 0});
  auto* leftBox = left->AddComponent<BoxCollider>();
  GameObject* right = scene().CreateObject("right", &root->transform());
  right->transform().SetLocalPosition({2, 0, 0});
  auto* rightBox = right->AddComponent<BoxCollider>();
  root->transform().SetPosition({0, 0, 10});  // moved before any step
  RaycastHit hit;
  // The ray runs through x = 2, z = 10, where the right child stands only after the root's move.
  // No step has run, so the query itself has to pick up the new pose.
  ASSERT_TRUE(world().Raycast({2, 5, 10}, {0, -1, 0}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, rightBox);
  ASSERT_TRUE(world().SphereCast({-2, 5, 10}, 0.3f, {0, -1, 0}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, leftBox);
  // The distance is how far the sphere's centre travels before its surface touches: 4.2, not the
  // 4.5 a ray would give.
  EXPECT_NEAR(hit.distance, 5.0f - 0.5f - 0.3f, 0.02f);
  // The boxes span x from -2.5 to -1.5 and from 1.5 to 2.5, so their nearest faces are 1.5 from
  // the centre: radius 1.6 reaches both and 1.4 neither. The results are expected in creation
  // order.
  const auto found = world().OverlapSphere({0, 0, 10}, 1.6f, PhysicsWorld::kAllLayers);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], leftBox);
  EXPECT_EQ(found[1], rightBox);
  EXPECT_TRUE(world().OverlapSphere({0, 0, 10}, 1.4f, PhysicsWorld::kAllLayers).empty());
}

TEST_F(QueryTest, StaticColliderMovedInCodeIsHitWhereItNowIs) {
  GameObject* wall = scene().CreateObject("wall");
  wall->AddComponent<BoxCollider>();
  // The step runs with the wall still at the origin, so the query below has to replace a pose that
  // was already simulated.
  Step(1);
  wall->transform().SetPosition({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The half depth grows from 0.5 to 2, which brings the near face from z = 4.5 to z = 3.
  wall->transform().SetLocalScale({1, 1, 4});  // a new size rebuilds the shape
  ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

TEST_F(QueryTest, ThinBoxesKeepTheirSize) {
  GameObject* sheet = scene().CreateObject("sheet");
  sheet->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(4, 0.02f, 4));
  GameObject* flat = scene().CreateObject("flat");
  flat->transform().SetPosition({10, 0, 0});
  // A height of exactly zero must still give a shape that a ray can hit, close to y = 0.
  flat->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(4, 0.0f, 4));
  RaycastHit hit;
  // The ray comes down at 1.5 of a half width of 2, so the shape has to be right near its corners
  // as well as in the middle.
  ASSERT_TRUE(world().Raycast({1.5f, 5, 1.5f}, {0, -1, 0}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, 0.01f, 0.003f);
  ASSERT_TRUE(world().Raycast({11.5f, 5, 1.5f}, {0, -1, 0}, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 0.005f);
  Rigidbody* ball = Ball({-1.5f, 1, -1.5f});
  Step(90);
  EXPECT_NEAR(ball->position().y, 0.01f + 0.25f, 0.03f);  // rests on the sheet
}

TEST_F(QueryTest, TriangleMeshIsSolidGround) {
  GameObject* go = scene().CreateObject("ramp");
  // Both valid triangles are wound so that their normals point up, towards the falling ball. Index
  // 7 lies past the four vertices, and the bad triangle must not spoil the other two.
  go->AddComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                 std::vector<uint32_t>{0, 2, 1, 0, 3, 2, 0, 7, 1}, false);  // last one out of range
  Rigidbody* ball = Ball({0, 1, 0});
  Step(90);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.05f);
}

TEST_F(QueryTest, WorldTrianglesAndBoundsFollowThePose) {
  GameObject* go = scene().CreateObject("box");
  go->transform().SetPosition({1, 2, 3});
  go->transform().SetRotation(Euler(0, 90, 0));
  go->transform().SetLocalScale({2, 1, 1});
  auto* box = go->AddComponent<BoxCollider>(Vec3(0.5f, 0, 0), Vec3(1, 2, 4));
  // The vector starts with one unrelated vertex to show that the call appends: 8 corners make 9
  // vertices, and the 12 triangles' 36 indices must be shifted by 1 so that none refers to the old
  // entry.
  std::vector<Vec3> v{{9, 9, 9}};
  std::vector<uint32_t> idx;
  box->AppendWorldTriangles(v, idx);
  EXPECT_EQ(v.size(), 9u);
  EXPECT_EQ(idx.size(), 36u);
  for (uint32_t i : idx) EXPECT_GE(i, 1u);
  const Aabb b = box->WorldBounds();
  // Local x (scaled 2, centre offset 1) turns into world -z; local z (4) into world x.
  EXPECT_NEAR(b.min.x, -1.0f, 1e-4f);
  EXPECT_NEAR(b.max.x, 3.0f, 1e-4f);
  EXPECT_NEAR(b.min.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 3.0f, 1e-4f);
  // The offset 0.5 doubles to 1 under the scale and turns to -z, so the centre is at z = 3 - 1 = 2
  // with a half width of 1.
  EXPECT_NEAR(b.min.z, 1.0f, 1e-4f);
  EXPECT_NEAR(b.max.z, 3.0f, 1e-4f);

  // The height of 2 includes the round ends: centred at y = 1 along axis 1, the capsule spans y =
  // 0 to 2.
  auto* capsule = scene().CreateObject("capsule")->AddComponent<CapsuleCollider>(Vec3(0, 1, 0), 0.5f, 2.0f, 1);
  const Aabb c = capsule->WorldBounds();
  EXPECT_NEAR(c.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(c.max.y, 2.0f, 1e-4f);
  EXPECT_LE(c.max.x, 0.5f + 1e-4f);
}

// Navigation tells floors from ceilings by the winding: every face must point outwards.
TEST_F(QueryTest, WorldTrianglesFaceOutwards) {
  GameObject* go = scene().CreateObject("shapes");
  go->transform().SetPositionAndRotation({3, 1, -2}, Euler(10, 30, 0));
  // Every shape is convex and centred on the object, so the object's position is an inner point
  // from which outward can be judged.
  std::vector<Collider*> shapes{go->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(1, 2, 3)),
                                go->AddComponent<SphereCollider>(Vec3(0.0f), 0.7f),
                                go->AddComponent<CapsuleCollider>(Vec3(0.0f), 0.4f, 2.0f, 0),
                                go->AddComponent<CapsuleCollider>(Vec3(0.0f), 0.4f, 2.0f, 1)};
  for (Collider* shape : shapes) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    shape->AppendWorldTriangles(v, idx);
    ASSERT_FALSE(idx.empty());
    const Vec3 centre = go->transform().position();
    int inward = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
      const Vec3 n = glm::cross(b - a, c - a);
      // The squared cross product is four times the squared area, and near zero the normal has no
      // dependable direction.
      if (glm::dot(n, n) < 1e-12f) continue;  // pole slivers
      // A normal that points away from the centre has a positive dot product with the line from
      // the centre to the middle of the triangle.
      if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << static_cast<int>(shape->Describe().kind);
  }
}

TEST_F(QueryTest, ConstraintsAndStepCallbacksThroughTheBulletDoor) {
  Rigidbody* a = Ball({0, 5, 0}, "a");
  a->SetIsKinematic(true);
  Rigidbody* b = Ball({0, 4, 0}, "b");
  // The two pivots meet at y = 4.5 (5 - 0.5 and 4 + 0.5), so the joint starts without any stretch
  // to correct.
  auto joint = std::make_unique<btPoint2PointConstraint>(*BulletBody(*a), *BulletBody(*b), btVector3(0, -0.5f, 0),
                                                         btVector3(0, 0.5f, 0));
  // The world takes ownership of the joint. The test keeps the id, which can be looked up after
  // the joint has gone.
  const ConstraintId id = AddConstraint(world(), std::move(joint));
  std::vector<std::string> order;
  const auto pre = AddPreStepCallback(world(), [&](float) { order.push_back("pre"); });
  AddPostStepCallback(world(), [&](float) { order.push_back("post"); });
  Step(60);
  EXPECT_NEAR(b->position().y, 4.0f, 0.05f);  // hangs from a
  // Each of the 60 steps calls both callbacks once, and after the removal one more step adds a
  // single "post", making 121.
  EXPECT_EQ(order.size(), 120u);
  EXPECT_EQ(order[0], "pre");
  EXPECT_EQ(order[1], "post");
  RemoveStepCallback(world(), pre);
  Step(1);
  EXPECT_EQ(order.back(), "post");
  EXPECT_EQ(order.size(), 121u);
  EXPECT_EQ(ColliderOf(BulletBody(*b)), b->gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(RigidbodyOf(BulletBody(*b)), b);

  // Destroying one of the two bodies has to take the joint along, since it refers to both.
  scene().Destroy(&a->gameObject());
  Step(1);
  EXPECT_EQ(GetConstraint(world(), id), nullptr);
  Step(30);
  EXPECT_LT(b->position().y, 3.5f);  // free now
}

TEST_F(QueryTest, ConstraintLeavesTheWorldWithItsBodyAndDiesWithIt) {
  Rigidbody* a = Ball({0, 5, 0}, "a");
  Rigidbody* b = Ball({0, 4, 0}, "b");
  const ConstraintId id =
      AddConstraint(world(), std::make_unique<btPoint2PointConstraint>(*BulletBody(*a), *BulletBody(*b),
                                                                       btVector3(0, -0.5f, 0), btVector3(0, 0.5f, 0)));
  // Bullet's own count tells whether the joint is being simulated, while GetConstraint tells
  // whether it still exists. The two differ while a body is inactive.
  btDiscreteDynamicsWorld* bullet = BulletWorld(world());
  EXPECT_EQ(bullet->getNumConstraints(), 1);
  a->gameObject().SetActive(false);
  EXPECT_EQ(bullet->getNumConstraints(), 0);
  // The id must still resolve here, because activating the body again puts the same joint back.
  EXPECT_NE(GetConstraint(world(), id), nullptr);
  a->gameObject().SetActive(true);
  EXPECT_EQ(bullet->getNumConstraints(), 1);
  a->gameObject().SetActive(false);
  scene().Destroy(&a->gameObject());  // destroyed while inactive
  Step(1);
  EXPECT_EQ(GetConstraint(world(), id), nullptr);
  EXPECT_EQ(bullet->getNumConstraints(), 0);
  RemoveConstraint(world(), id);  // already gone: ignored
  (void)b;
}

}  // namespace
}  // namespace tmtest
