#pragma once
// The engine service that steps every puppet: drives before each physics step, contacts and
// balance after it, and the ragdoll pose onto the skeletons before rendering.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Subsystem.h"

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
  void AddParts(PuppetBehaviour* puppet, const btCollisionObject* const* objects, int count);
  void RemoveParts(PuppetBehaviour* puppet);
  /// The body that carries a puppet's character (its movement capsule): never meets its parts.
  void SetCarrier(PuppetBehaviour* puppet, const btCollisionObject* carrier);

  /// Pair filter: parts of one puppet never collide with each other or with its carrier.
  bool MayCollide(const btCollisionObject* a, const btCollisionObject* b) const;

  PhysicsWorld& world() { return *m_World; }

 private:
  struct PartKey {
    PuppetBehaviour* puppet;
    int part;
  };
  struct PairFilter;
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
  std::unordered_map<const btCollisionObject*, PartKey> m_Parts;
  std::unordered_map<const btCollisionObject*, PuppetBehaviour*> m_Carriers;
  std::unique_ptr<btOverlapFilterCallback> m_Filter;
  btOverlapFilterCallback* m_PreviousFilter = nullptr;
};

}  // namespace platform
