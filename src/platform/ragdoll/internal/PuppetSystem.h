#pragma once
// The engine service that steps every puppet: drives before each physics step, contacts and
// balance after it, and the ragdoll pose onto the skeletons before rendering.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Engine;
class PhysicsWorld;
class PuppetBehaviour;

class PuppetSystem : public Subsystem {
 public:
  explicit PuppetSystem(Engine& engine);
  ~PuppetSystem() override;

  /// Before the renderer's own BeforeRender work (skinning reads the bones).
  int Priority() const override { return -50; }
  void BeforeRender() override;

  /// Puppets take part while enabled, in the order they were enabled.
  void Add(PuppetBehaviour* puppet);
  void Remove(PuppetBehaviour* puppet);
  /// Bullet objects of a puppet's parts, for the contact walk.
  void AddParts(PuppetBehaviour* puppet, btCollisionObject* const* objects, int count);
  void RemoveParts(PuppetBehaviour* puppet);
  /// The body that carries a puppet's character (its movement capsule): never meets its parts.
  void SetCarrier(PuppetBehaviour* puppet, btCollisionObject* carrier);

  /// Pair filter: parts of one puppet never collide with each other or with its carrier.
  bool MayCollide(const btCollisionObject* a, const btCollisionObject* b) const;

  /// Parts and carriers carry their puppet's slot on the Bullet object itself (user index 2:
  /// slot and part of a part; user index 3: slot of the puppet a carrier carries), so the
  /// filter and the contact walk never search a table.
  static constexpr int kPartStride = 64;

  PhysicsWorld& world() { return *m_World; }

 private:
  struct PartKey {
    PuppetBehaviour* puppet = nullptr;  // nullptr: not a part
    int part = -1;
  };
  struct PairFilter;
  PartKey PartOf(const btCollisionObject* object) const;
  PuppetBehaviour* CarriedBy(const btCollisionObject* object) const;
  int SlotOf(PuppetBehaviour* puppet);
  void PreStep(float dt);
  void PostStep(float dt);
  void InstallFilter();
  /// Drops every pair the filter would now refuse.
  void PurgePairs();
  void RemoveFilter();

  Engine& m_Engine;
  PhysicsWorld* m_World = nullptr;
  uint64_t m_PreStep = 0;
  uint64_t m_PostStep = 0;
  std::vector<PuppetBehaviour*> m_Puppets;
  uint64_t m_Removals = 0;  // puppets taken off m_Puppets so far
  // Slot i + 1 is held by m_Slots[i] while its parts are known (nullptr once free).
  std::vector<PuppetBehaviour*> m_Slots;
  struct Tagged {
    PuppetBehaviour* puppet;
    Ref<Rigidbody> body;  // a body that died took its tag with it
    bool carrier;
  };
  void Tag(PuppetBehaviour* puppet, btCollisionObject* object, bool carrier, int value);
  void Untag(PuppetBehaviour* puppet, bool carrier);
  std::vector<Tagged> m_Tagged;  // objects whose user indices we set, to clear them again
  std::unique_ptr<btOverlapFilterCallback> m_Filter;
  btOverlapFilterCallback* m_PreviousFilter = nullptr;
};

}  // namespace platform
