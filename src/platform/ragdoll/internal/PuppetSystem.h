#pragma once
// The engine service that steps every puppet: drives before each physics step, contacts and
// balance after it, and the ragdoll pose onto the skeletons before rendering.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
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
  void AddPart(const btCollisionObject* object, PuppetBehaviour* puppet, int part);
  void RemoveParts(PuppetBehaviour* puppet);

  PhysicsWorld& world() { return *m_World; }

 private:
  struct PartKey {
    PuppetBehaviour* puppet;
    int part;
  };
  void PreStep(float dt);
  void PostStep(float dt);

  Engine& m_Engine;
  PhysicsWorld* m_World = nullptr;
  uint64_t m_PreStep = 0;
  uint64_t m_PostStep = 0;
  std::vector<PuppetBehaviour*> m_Puppets;
  std::unordered_map<const btCollisionObject*, PartKey> m_Parts;
};

}  // namespace platform
