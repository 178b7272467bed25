#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

/// One live particle (world space).
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Vec4 color{1.0f};
  float size = 0.1f;
  float rotation = 0.0f;  // degrees, about the view axis
  float angularVelocity = 0.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

/// Settings of a particle effect.
struct ParticleSettings {
  struct Burst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
  };
  enum class Shape { Sphere, Hemisphere, Cone };
  enum class Look { SoftDot, Confetti };

  /// Emission time in seconds after Play; a looping effect starts again when it ends.
  float duration = 2.0f;
  bool loop = false;
  /// Play when enabled; run on unscaled time (menu effects while the game is paused).
  bool playOnAwake = false;
  bool useUnscaledTime = false;  // menu effects that run while the game is paused
  int maxParticles = 256;
  /// Particles a second while emitting, besides the bursts.
  float emissionRate = 0.0f;  // particles per second while emitting
  std::vector<Burst> bursts;
  /// Where particles start: inside a sphere or half-sphere of this radius (metres), or
  /// in a cone round +Y.
  Shape shape = Shape::Sphere;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  // degrees around the object's +Y (Cone)
  Vec2 startSpeed{2.0f, 4.0f};
  /// Ranges (min, max) the start values are drawn from: life in seconds, size in metres,
  /// spin in degrees a second.
  Vec2 startLifetime{1.0f, 2.0f};
  Vec2 startSize{0.08f, 0.15f};
  Vec2 startAngularVelocity{-360.0f, 360.0f};
  /// Start colours are drawn from this list (one entry: all the same).
  std::vector<Vec4> startColors{Vec4(1.0f)};
  float gravity = 9.81f;  // m/s² downwards
  float drag = 0.5f;      // velocity lost per second (fraction)
  float endSizeFactor = 1.0f;
  float fadeOutFraction = 0.3f;  // last part of the life over which alpha fades to 0
  Look look = Look::SoftDot;
  std::shared_ptr<Texture> texture;  // replaces the built-in look when set
};

/// CPU particles drawn as camera-facing quads. Play starts emission (bursts and rate) for
/// `duration`; Stop ends emission while particles already out live to the end of their
/// life (or are cleared). Both act on child effects too unless told otherwise. Effects draw
/// their randomness from their own generator, so a run's game random sequence does not
/// depend on what is on screen.
class ParticleSystem : public Component {
 public:
  /// Whether particles already out live on or vanish at Stop.
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  /// What the effect emits; set before Play.
  ParticleSettings settings;

  /// Starts, stops or clears this effect (and the effects below it when asked).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  /// Emits `count` particles now.
  void Emit(int count);

  /// Playing (Play to the end of duration, or until Stop) and emitting.
  bool isPlaying() const { return m_Playing; }
  bool isEmitting() const { return m_Emitting; }
  /// Emitting or with live particles (this effect, and its children when asked).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(m_Count); }
  const Particle* particles() const { return m_Particles.data(); }
  /// Seconds since Play.
  float time() const { return m_Time; }

  /// Advances by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  float RandomRange(const Vec2& range);
  float Random01();
  template <class Fn>
  void ForSelfAndChildren(bool withChildren, Fn&& fn);

  std::vector<Particle> m_Particles;  // capacity maxParticles; [0, m_Count) live
  size_t m_Count = 0;
  bool m_Playing = false;
  bool m_Emitting = false;
  float m_Time = 0.0f;
  float m_EmitAccumulator = 0.0f;
  size_t m_NextBurst = 0;
  uint64_t m_Rng = 0x9E3779B97F4A7C15ull;
};

}  // namespace platform
