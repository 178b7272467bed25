/*
 * Runs a long random sequence of changes on bodies inside trigger zones and checks that every
 * enter is matched by one exit. A ledger on each zone adds to a shared balance per pair of
 * colliders and counts a violation as soon as a balance leaves 0 or 1. The frame loop applies
 * random operations, advances the engine and stops at the first violation. Clearing the scene at
 * the end must bring every balance back to zero.
 */
#include <gtest/gtest.h>

#include <map>

#include "PhysicsFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/CapsuleCollider.h"

using namespace platform;

namespace tmtest {
namespace {

// On a zone (one collider, no body): counts enters and exits per entering collider.
class PairLedger : public Component {
 public:
  // Enters minus exits for each pair of zone collider and entering collider, shared by all
  // ledgers. The keys are used only as addresses, so entries may outlive their colliders.
  std::map<std::pair<Collider*, Collider*>, int>* balance = nullptr;
  int* violations = nullptr;
  void OnTriggerEnter(Collider& other) override { Bump(other, +1); }
  void OnTriggerExit(Collider& other) override { Bump(other, -1); }

 private:
  void Bump(Collider& other, int d) {
    // A pair seen for the first time starts at 0 through operator[].
    int& b = (*balance)[{GetComponent<Collider>(), &other}];
    b += d;
    // A second enter without an exit gives 2, and an exit without an enter gives -1.
    if (b < 0 || b > 1) ++(*violations);
  }
};

// Random enables, activations, kinematic switches, teleports, layer changes, destruction
// and re-creation while bodies fall through trigger zones: enters and exits must pair up.
TEST(PhysicsStressTest, RandomChurnKeepsTriggerEventsPaired) {
  // The fixed seed makes a failing frame number repeatable. Adding or reordering any random call
  // changes the whole sequence after it.
  Random::InitState(4242);
  Engine engine;
  Scene& scene = engine.scene();
  PhysicsWorld& world = engine.Service<PhysicsWorld>();
  // Case 4 below moves things between layers 3 and 4, so pairs of things start and stop colliding
  // during the run.
  world.SetLayerCollision(3, 4, false);
  std::map<std::pair<Collider*, Collider*>, int> balance;
  int violations = 0;
  auto ledger = [&](GameObject* go) {
    auto* l = go->AddComponent<PairLedger>();
    l->balance = &balance;
    l->violations = &violations;
  };
  GameObject* ground = scene.CreateObject("ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(30, 1, 30));
  std::vector<GameObject*> zones;
  // Destroyed things stay in this list, and their references then resolve to null, so the loop has
  // to test each one it picks.
  std::vector<Ref<GameObject>> things;
  for (int i = 0; i < 6; ++i) {
    GameObject* z = scene.CreateObject("zone");
    z->transform().SetPosition({Random::Range(-4.0f, 4.0f), Random::Range(0.5f, 3.0f), Random::Range(-4.0f, 4.0f)});
    z->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(3, 1, 3))->SetIsTrigger(true);
    ledger(z);
    zones.push_back(z);
  }
  auto spawn = [&] {
    GameObject* go = scene.CreateObject("thing");
    go->transform().SetPosition({Random::Range(-4.0f, 4.0f), Random::Range(1.0f, 6.0f), Random::Range(-4.0f, 4.0f)});
    go->AddComponent<Rigidbody>();
    if (Random::Value() < 0.5f)
      go->AddComponent<SphereCollider>(Vec3(0.0f), 0.3f);
    else
      go->AddComponent<CapsuleCollider>(Vec3(0, 0.4f, 0), 0.2f, 0.8f, Random::Range(0, 3));
    if (Random::Value() < 0.3f) {  // a child collider: a compound body
      GameObject* child = scene.CreateObject("part", &go->transform());
      child->transform().SetLocalPosition({0.4f, 0, 0});
      child->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(0.3f));
    }
    things.push_back(go);
  };
  for (int i = 0; i < 20; ++i) spawn();

  for (int frame = 0; frame < 1500; ++frame) {
    for (int k = 0; k < 3; ++k) {
      GameObject* go = things[static_cast<size_t>(Random::Range(0, static_cast<int>(things.size())))].Get();
      // Null covers things already gone. IsDestroying covers one that an earlier pick in the same
      // frame has marked for destruction.
      if (!go || go->IsDestroying()) continue;
      Rigidbody* body = go->GetComponent<Rigidbody>();
      switch (Random::Range(0, 9)) {
        case 0:
          go->SetActive(!go->activeSelf());
          break;
        case 1:
          go->GetComponent<Collider>()->SetEnabled(!go->GetComponent<Collider>()->enabled());
          break;
        case 2:
          body->SetIsKinematic(!body->isKinematic());
          break;
        case 3:
          body->Teleport({Random::Range(-4.0f, 4.0f), Random::Range(0.5f, 5.0f), Random::Range(-4.0f, 4.0f)},
                         Euler(0, Random::Range(0.0f, 360.0f), 0));
          break;
        case 4:
          go->SetLayer(Random::Range(3, 5));
          break;
        case 5:
          body->SetEnabled(!body->enabled());
          break;
        case 6:
          scene.Destroy(go);
          spawn();
          break;
        case 7:
          // The zones are triggers already, so setting the flag again must cause neither an exit
          // nor a second enter.
          zones[static_cast<size_t>(Random::Range(0, 6))]->GetComponent<Collider>()->SetIsTrigger(true);
          break;
        case 8:
          // Moves the object through its transform, unlike the body's Teleport in case 3.
          go->transform().Translate({0, Random::Range(-0.5f, 0.5f), 0});
          break;
      }
    }
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(violations, 0) << "frame " << frame;
  }
  for (const Ref<GameObject>& ref : things)
    if (GameObject* go = ref.Get())
      if (Rigidbody* b = go->GetComponent<Rigidbody>()) {
        const Vec3 p = b->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      }
  // Entries stay in the map after their balance returns to 0, so its size is the number of
  // distinct pairs that ever met.
  EXPECT_GT(balance.size(), 50u);  // the churn really went through the zones
  // Leaving the scene has to send the outstanding exits. It happens here, while the map and
  // counter that the ledgers point to are still in scope.
  scene.Clear();
  // After everything left, every pair that entered has exited.
  for (const auto& [pair, b] : balance) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace tmtest
