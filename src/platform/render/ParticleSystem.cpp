/*
 * Simulates particles on the CPU in a fixed-size pool whose first m_Count entries are alive. Play
 * sizes the pool and restarts the clock, then Update passes the frame time to Simulate, which
 * moves the live particles before it emits new ones from bursts and the steady rate. Stop ends
 * emission, but existing particles live on unless they are cleared. While enabled, the system is
 * listed in RenderWorld.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
uint64_t g_Seed = 1;
}

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Awake() {
  // The shared counter gives each system its own random sequence, so effects started together do
  // not look alike.
  m_Rng ^= (++g_Seed) * 0xBF58476D1CE4E5B9ull;
  if (settings.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.m_Playing = true;
    p.m_Emitting = true;
    p.m_Time = 0.0f;
    p.m_EmitAccumulator = 0.0f;
    p.m_NextBurst = 0;
    // Simulate walks the bursts with a single index, so they have to be in time order.
    std::sort(p.settings.bursts.begin(), p.settings.bursts.end(),
              [](const ParticleSettings::Burst& a, const ParticleSettings::Burst& b) { return a.time < b.time; });
    p.m_Particles.resize(static_cast<size_t>(std::max(1, p.settings.maxParticles)));
    // Particles still alive from an earlier run are kept, up to the new limit: 50 alive with
    // maxParticles now 20 leaves 20.
    p.m_Count = std::min(p.m_Count, p.m_Particles.size());
  });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
    p.m_Emitting = false;
    p.m_Playing = false;
    if (behavior == StopBehavior::StopEmittingAndClear) p.m_Count = 0;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.m_Count = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return m_Emitting || m_Count > 0;
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (p->m_Emitting || p->m_Count > 0) return true;
  return false;
}

float ParticleSystem::Random01() {
  // splitmix64: the effect's own sequence.
  uint64_t z = (m_Rng += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSystem::RandomRange(const Vec2& r) { return r.x + (r.y - r.x) * Random01(); }

void ParticleSystem::Emit(int count) {
  // Emit may be called without Play, so it makes sure of the pool itself. Particles beyond the
  // limit are dropped.
  if (m_Particles.size() < static_cast<size_t>(std::max(1, settings.maxParticles)))
    m_Particles.resize(static_cast<size_t>(std::max(1, settings.maxParticles)));
  for (int i = 0; i < count && m_Count < m_Particles.size(); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  const Transform& t = transform();
  Vec3 dir;
  if (settings.shape == ParticleSettings::Shape::Cone) {
    // The square root spreads directions over the cone's opening; without it they would crowd
    // around the local +Y axis. At 20 degrees, a draw of 0.25 gives 10.
    const float a = glm::radians(settings.coneAngle) * std::sqrt(Random01());
    const float phi = Random01() * 6.2831853f;
    dir = Vec3(std::sin(a) * std::cos(phi), std::cos(a), std::sin(a) * std::sin(phi));
  } else {
    // An even height and an even angle around the axis cover the sphere evenly, with no crowding
    // at the poles.
    const float z = Random01() * 2.0f - 1.0f, phi = Random01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = Vec3(r * std::cos(phi), z, r * std::sin(phi));
    if (settings.shape == ParticleSettings::Shape::Hemisphere) dir.y = std::abs(dir.y);
  }
  dir = t.rotation() * dir;
  Particle& p = m_Particles[m_Count++];
  // Particles start along their own direction of travel, so they move away from the centre.
  p.position = t.position() + dir * settings.shapeRadius * Random01();
  p.velocity = dir * RandomRange(settings.startSpeed);
  const auto& colors = settings.startColors;
  p.color = colors.empty() ? Vec4(1.0f)
                           : colors[std::min(colors.size() - 1, static_cast<size_t>(Random01() * colors.size()))];
  p.size = RandomRange(settings.startSize);
  p.rotation = Random01() * 360.0f;
  p.angularVelocity = RandomRange(settings.startAngularVelocity);
  p.age = 0.0f;
  p.lifetime = std::max(0.01f, RandomRange(settings.startLifetime));
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the live ones; dead ones are swapped out.
  const float dragFactor = std::max(0.0f, 1.0f - settings.drag * dt);
  for (size_t i = 0; i < m_Count;) {
    Particle& p = m_Particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap and has not been aged yet, so i stays where it is.
      // This does not keep the particles in order.
      p = m_Particles[--m_Count];
      continue;
    }
    p.velocity.y -= settings.gravity * dt;
    p.velocity *= dragFactor;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
  // Movement comes first, so particles go on fading out after Stop and new ones stay at their
  // starting point until the next step.
  if (!m_Emitting) return;
  m_Time += dt;
  // m_Time has already advanced, so a burst at time 0 fires in the first step.
  while (m_NextBurst < settings.bursts.size() && settings.bursts[m_NextBurst].time < m_Time) {
    Emit(settings.bursts[m_NextBurst].count);
    ++m_NextBurst;
  }
  if (settings.emissionRate > 0.0f) {
    m_EmitAccumulator += settings.emissionRate * dt;
    const int n = static_cast<int>(m_EmitAccumulator);
    // The fraction carries over so that low rates still emit: 10 per second at 0.016 s adds 0.16 a
    // step, and the seventh step reaches 1.12, emits one and keeps 0.12.
    m_EmitAccumulator -= static_cast<float>(n);
    Emit(n);
  }
  if (m_Time >= settings.duration) {
    if (settings.loop) {
      // The overshoot is kept so loops do not drift: 1.05 s with a duration of 1 restarts at 0.05,
      // and bursts before that time fire in the next step.
      m_Time = std::fmod(m_Time, std::max(settings.duration, 1e-3f));
      m_NextBurst = 0;
    } else {
      m_Emitting = false;
      m_Playing = false;
    }
  }
}

void ParticleSystem::Update() { Simulate(settings.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::OnEnable() { RenderWorld::Add(scene().engine().Service<RenderWorld>().particles, this); }
void ParticleSystem::OnDisable() { RenderWorld::Remove(scene().engine().Service<RenderWorld>().particles, this); }

}  // namespace platform
