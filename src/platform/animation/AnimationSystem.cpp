/*
 * Keeps a list of weak-style references to players and evaluates them after each update with the
 * same scaled time step. Dead references are dropped first, then a snapshot is walked, so a player
 * added during the walk gets its first step in the next frame.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Time.h"

namespace platform {

AnimationSystem::AnimationSystem(Engine&) {}

void AnimationSystem::Add(AnimationPlayer* player) {
  Ref<AnimationPlayer> ref(player);
  // Adding a player twice must not make it advance twice per frame.
  if (std::find(m_Players.begin(), m_Players.end(), ref) == m_Players.end()) m_Players.push_back(ref);
}

void AnimationSystem::Remove(AnimationPlayer* player) {
  Ref<AnimationPlayer> ref(player);
  m_Players.erase(std::remove(m_Players.begin(), m_Players.end(), ref), m_Players.end());
}

void AnimationSystem::AfterUpdate() {
  // Events may enable, disable or destroy players while we walk: walk a copy.
  m_Players.erase(std::remove_if(m_Players.begin(), m_Players.end(), [](const auto& r) { return !r; }),
                  m_Players.end());
  m_Snapshot = m_Players;
  const float dt = Time::deltaTime();
  for (const Ref<AnimationPlayer>& ref : m_Snapshot) {
    AnimationPlayer* p = ref.Get();
    // Checked right before each call, because an event fired by an earlier player may have
    // disabled or destroyed this one.
    if (p && p->isActiveAndEnabled() && !p->IsDestroying()) p->Evaluate(dt);
  }
}

}  // namespace platform
