/*
 * These tests check a scene's transform hierarchy: composing world poses from local ones, version
 * counters, reparenting, sibling order, lookup by name, activation and component queries. The
 * fixture's constructor builds the same start for each test, a child under a parent that is moved,
 * turned and scaled. A test then changes one link of that chain and reads the result at another,
 * mostly further down. Poses are compared through the two Near overloads, which allow for rounding
 * and print both sides or the angle between them on failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  // The tolerance is on the length of the difference, so the error of all three axes together must
  // stay within eps.
  if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
::testing::AssertionResult Near(const Quat& a, const Quat& b) {
  // Rotations are compared by the angle between them and not by component, because a quaternion
  // and its negation stand for the same rotation.
  const float angle = platform::Angle(a, b);
  if (angle < 0.05f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

class Transforms : public tmtest::EngineFixture {
 protected:
  Transforms() {
    parent = &scene().CreateObject("Parent")->transform();
    // Offset, turn and scale all differ from their neutral values, so that leaving one out, or
    // applying them in another order, changes the child's world position.
    parent->SetLocalPositionAndRotation(Vec3(10, 0, -4), platform::Euler(0, 90, 0));
    parent->SetLocalScale(Vec3(2, 2, 2));
    child = &scene().CreateObject("Child", parent)->transform();
    child->SetLocalPosition(Vec3(0, 1, 3));
  }
  Transform* parent;
  Transform* child;
};

// The child's local (0, 1, 3) is scaled to (0, 2, 6), turned to (6, 2, 0) and then moved by (10,
// 0, -4), which gives (16, 2, -4).
TEST_F(Transforms, WorldPoseComposesParentScaleRotationAndPosition) {
  // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
  EXPECT_TRUE(Near(child->position(), Vec3(16, 2, -4)));
  EXPECT_TRUE(Near(parent->forward(), Vec3(1, 0, 0)));
  EXPECT_TRUE(Near(child->lossyScale(), Vec3(2, 2, 2)));
  EXPECT_TRUE(Near(parent->TransformPoint(Vec3(0, 1, 3)), child->position()));
  EXPECT_TRUE(Near(parent->InverseTransformPoint(child->position()), Vec3(0, 1, 3)));
  // A glm matrix is stored by columns, and the fourth column holds the translation.
  EXPECT_TRUE(Near(Vec3(child->localToWorldMatrix()[3]), child->position()));
}

TEST_F(Transforms, SettingTheWorldPoseRoundTripsThroughTheLocalOne) {
  const Vec3 p(-3, 7, 1.5f);
  const Quat q = platform::Euler(20, -35, 10);
  child->SetPosition(p);
  // The rotation is set after the position, so the position check below also shows that turning
  // the child in world space does not move it.
  child->SetRotation(q);
  EXPECT_TRUE(Near(child->position(), p));
  EXPECT_TRUE(Near(child->rotation(), q));
  // The stored local position must be the one that the parent maps back onto p.
  EXPECT_TRUE(Near(parent->TransformPoint(child->localPosition()), p));

  const uint64_t before = child->worldVersion();
  // The parent is moved without being turned or scaled, so the child shifts by the same (0, 5, 0)
  // in world space, whatever its local pose is.
  parent->SetPosition(parent->position() + Vec3(0, 5, 0));
  EXPECT_GT(child->worldVersion(), before) << "moving a parent moves its children";
  EXPECT_TRUE(Near(child->position(), p + Vec3(0, 5, 0)));
}

// Writes that nobody has looked at yet are not walked again; once a version is read, the next
// change anywhere above it must move it.
TEST_F(Transforms, AVersionOnceReadGrowsAtTheNextChangeAbove) {
  Transform* grandchild = &scene().CreateObject("Grandchild", child)->transform();
  grandchild->SetLocalPosition(Vec3(0, 0, 1));

  child->SetLocalPosition(Vec3(0, 2, 3));
  // This read happens while the child's write above is still pending. The grandchild is already
  // dirty at that moment, yet the parent's later move has to raise the version again.
  const uint64_t readWhileDirty = grandchild->worldVersion();
  parent->SetLocalPosition(Vec3(10, 5, -4));
  EXPECT_GT(grandchild->worldVersion(), readWhileDirty) << "read before the parent moved, while still dirty";

  // Top-down writes with no read between them: the pose still composes all of them.
  const uint64_t before = grandchild->worldVersion();
  // The parent becomes an identity rotation at the origin but keeps its scale of 2. The child then
  // lands at (2, 0, 0), and the grandchild's (0, 0, 2) adds (0, 0, 4).
  parent->SetLocalPositionAndRotation(Vec3(0, 0, 0), Quat(1, 0, 0, 0));
  child->SetLocalPosition(Vec3(1, 0, 0));
  grandchild->SetLocalPosition(Vec3(0, 0, 2));
  EXPECT_GT(grandchild->worldVersion(), before);
  EXPECT_TRUE(Near(grandchild->position(), Vec3(2, 0, 4))) << "scale 2 from the parent";

  // A child taken in by a parent that is dirty and unread moves with that parent's next change.
  Transform* other = &scene().CreateObject("Other")->transform();
  other->SetLocalPosition(Vec3(0, 1, 0));
  const uint64_t adopted = grandchild->worldVersion();
  // Passing false keeps the local pose, so the world pose jumps to the new parent's frame and the
  // version has to grow for the adoption alone.
  ASSERT_TRUE(grandchild->SetParent(other, false));
  const uint64_t afterAdoption = grandchild->worldVersion();
  EXPECT_GT(afterAdoption, adopted);
  other->SetLocalPosition(Vec3(0, 3, 0));
  EXPECT_GT(grandchild->worldVersion(), afterAdoption);
  // The local offset (0, 0, 2) is no longer doubled, because the new parent has no scale: (0, 3,
  // 0) plus (0, 0, 2).
  EXPECT_TRUE(Near(grandchild->position(), Vec3(0, 3, 2)));
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
  Transform* other = &scene().CreateObject("Other")->transform();
  other->SetLocalPositionAndRotation(Vec3(0, 3, 0), platform::Euler(0, -45, 0));
  // With a turned and unevenly scaled new parent, copying the local values across would not keep
  // the world pose; they have to be worked out anew.
  other->SetLocalScale(Vec3(0.5f, 1, 4));
  const Vec3 wp = child->position();
  const Quat wr = child->rotation();

  ASSERT_TRUE(child->SetParent(other, true));
  EXPECT_EQ(child->parent(), other);
  EXPECT_TRUE(Near(child->position(), wp));
  EXPECT_TRUE(Near(child->rotation(), wr));
  EXPECT_TRUE(Near(child->lossyScale(), Vec3(2, 2, 2)));

  // This is the local position computed by the move above, no longer the fixture's (0, 1, 3).
  const Vec3 local = child->localPosition();
  ASSERT_TRUE(child->SetParent(parent, false));
  EXPECT_TRUE(Near(child->localPosition(), local));
  EXPECT_TRUE(Near(child->position(), parent->TransformPoint(local)));

  ASSERT_TRUE(child->SetParent(nullptr, true));
  // The parent itself has not moved since, so the point it gives for the local position is still
  // the world position from before the child was detached.
  EXPECT_TRUE(Near(child->position(), parent->TransformPoint(local)));
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(parent->childCount(), 0u);
}

// A cycle would leave a walk up to the root without an end. Both the indirect case, under a
// grandchild, and the direct one, under itself, must be refused and leave the hierarchy as it was.
TEST_F(Transforms, ParentCyclesAreRefused) {
  Transform* grandchild = &scene().CreateObject("Grandchild", child)->transform();
  EXPECT_FALSE(parent->SetParent(grandchild));
  EXPECT_FALSE(parent->SetParent(parent));
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(grandchild->root(), parent);
}

TEST_F(Transforms, ChildrenKeepTheirOrderAndPathsFindThem) {
  Transform* a = &scene().CreateObject("A", parent)->transform();
  Transform* b = &scene().CreateObject("B", a)->transform();
  // The fixture made Child first, so A comes after it.
  EXPECT_EQ(child->GetSiblingIndex(), 0);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), a);
  EXPECT_EQ(child->GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place, which is 1 with two children.
  a->SetSiblingIndex(99);
  EXPECT_EQ(a->GetSiblingIndex(), 1);

  EXPECT_EQ(parent->Find("A/B"), b);
  EXPECT_EQ(parent->Find("B"), nullptr) << "Find walks a path from the direct children";
  EXPECT_EQ(parent->FindDeep("B"), b);
  EXPECT_EQ(parent->Find("A/C"), nullptr);
  // Unlike Transform::Find, the scene's search matches a bare name at any depth.
  EXPECT_EQ(scene().Find("B"), &b->gameObject());
  b->gameObject().SetActive(false);
  EXPECT_EQ(scene().Find("B"), nullptr) << "scene search skips inactive objects";

  // An inactive match does not hide an active one with the same name.
  GameObject* later = scene().CreateObject("B", child);
  EXPECT_EQ(scene().Find("B"), later);
}

TEST_F(Transforms, ParentDeactivationReachesTheWholeSubtree) {
  GameObject& p = parent->gameObject();
  GameObject& c = child->gameObject();
  p.SetActive(false);
  // The object's own flag is untouched by its parent; the state in the hierarchy combines it with
  // the flags above.
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  // Detaching and attaching must refresh the active state by themselves, as nobody calls SetActive
  // in between.
  child->SetParent(nullptr);
  EXPECT_TRUE(c.activeInHierarchy());
  child->SetParent(parent);
  EXPECT_FALSE(c.activeInHierarchy());
  p.SetActive(true);
  EXPECT_TRUE(c.activeInHierarchy());
}

// A component that carries a number, so the result and order of a query can be compared as a plain
// list of ints.
struct Tag : platform::Component {
  explicit Tag(int v) : value(v) {}
  int value;
};

TEST_F(Transforms, ComponentQueriesWalkTheHierarchyDepthFirstAndSkipInactiveUnlessAsked) {
  // Parent(1) -> Child(2) -> Deep(3); Parent -> Off(4, inactive); another root Lone(5).
  parent->gameObject().AddComponent<Tag>(1);
  child->gameObject().AddComponent<Tag>(2);
  GameObject* deep = scene().CreateObject("Deep", child);
  deep->AddComponent<Tag>(3);
  GameObject* off = scene().CreateObject("Off", parent);
  off->AddComponent<Tag>(4);
  off->SetActive(false);
  scene().CreateObject("Lone")->AddComponent<Tag>(5);

  auto values = [](const std::vector<Tag*>& tags) {
    std::vector<int> out;
    for (Tag* t : tags) out.push_back(t->value);
    return out;
  };
  EXPECT_EQ(values(parent->gameObject().GetComponentsInChildren<Tag>()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(values(parent->gameObject().GetComponentsInChildren<Tag>(true)), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(values(scene().FindObjectsOfType<Tag>()), (std::vector<int>{1, 2, 3, 5}));
  // The search upwards starts at the object itself, so Deep's own 3 is found before Child's 2.
  EXPECT_EQ(deep->GetComponentInParent<Tag>()->value, 3);
  EXPECT_EQ(deep->GetComponentInParent<platform::Component>(), deep->GetComponent<Tag>());
  // The inactive object's own component is skipped as well, not just those below it.
  EXPECT_EQ(off->GetComponentInChildren<Tag>(), nullptr);
  EXPECT_EQ(off->GetComponentInChildren<Tag>(true)->value, 4);

  scene().Destroy(deep->GetComponent<Tag>());
  // The destroyed component is looked for only after a step, which lets the destruction take
  // effect.
  Step();
  EXPECT_EQ(child->gameObject().GetComponentInChildren<Tag>()->value, 2);
  EXPECT_EQ(deep->GetComponentInParent<Tag>()->value, 2) << "a destroyed component is gone from the queries";
}

}  // namespace
