#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

/// Loose bodies launched one at a time, in random order, at random intervals and angles,
/// once the scene starts the volley; raises `onFinished` when none is left.
class RigidbodysVolley : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Rigidbody>> rigidbodies;
  bool isPlaying = false;
  float intervalMin = 0.2f;
  float intervalMax = 1.0f;
  float interval = 0.0f;
  float timer = 0.0f;
  platform::Ref<platform::Transform> pushDirection;
  float pushAngleMin = 160.0f;
  float pushAngleMax = 200.0f;
  float pushStrenghtMultiplier = 1.0f;
  platform::Event<> onFinished;
  bool isFinished = false;
  bool m_IsInitialized = false;

  void Awake() override { Init(); }
  void Update() override;

  void Init();
  void Reset();
  void StartVolley();
  void Finish();
  void PushRandomRigidbody();

 private:
  std::vector<platform::Ref<platform::Rigidbody>> _rigidbodies;
  std::vector<platform::Vec3> _rigidbodiesStartPositions;
};

}  // namespace game
