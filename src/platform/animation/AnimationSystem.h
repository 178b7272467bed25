#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Subsystem.h"

namespace platform {

class AnimationPlayer;
class Engine;

/// Steps every enabled clip player once per frame in the AfterUpdate hook (after Update,
/// routines and delayed calls, before LateUpdate), on scaled frame time.
class AnimationSystem : public Subsystem {
 public:
  /// A service of the engine, made on first use.
  explicit AnimationSystem(Engine& engine);

  /// Players add themselves while enabled; callers never need these.
  void Add(AnimationPlayer* player);
  void Remove(AnimationPlayer* player);
  size_t PlayerCount() const { return m_Players.size(); }

  void AfterUpdate() override;

 private:
  std::vector<Ref<AnimationPlayer>> m_Players;
  std::vector<Ref<AnimationPlayer>> m_Snapshot;
};

}  // namespace platform
