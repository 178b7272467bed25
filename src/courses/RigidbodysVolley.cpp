/*
 * Launches bodies from a shrinking list: `rigidbodies` holds those still to go, while
 * `_rigidbodies` keeps the full set for Reset to refill it from. StartVolley lets the timer run,
 * Update pushes one body per elapsed interval, and the update that finds the list empty finishes
 * the volley. Init must come before Reset, which would otherwise empty the working list.
 */
#include "courses/RigidbodysVolley.h"

#include "courses/CapturedPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void RigidbodysVolley::Init() {
  if (m_IsInitialized) return;
  _rigidbodies = rigidbodies;
  _rigidbodiesStartPositions.clear();
  for (auto& ref : _rigidbodies) {
    platform::Rigidbody* body = ref.Get();
    // A missing body gets a placeholder, so that positions and bodies keep matching indices.
    _rigidbodiesStartPositions.push_back(body ? body->transform().position() : platform::Vec3(0.0f));
  }
  m_IsInitialized = true;
}

void RigidbodysVolley::Reset() {
  isFinished = false;
  isPlaying = false;
  timer = 0.0f;
  rigidbodies = _rigidbodies;
  for (size_t i = 0; i < _rigidbodies.size(); ++i) {
    platform::Rigidbody* body = _rigidbodies[i].Get();
    if (!body) continue;
    PlaceAtRest(*body, _rigidbodiesStartPositions[i], body->rotation());  // the rotation stays
  }
}

void RigidbodysVolley::StartVolley() {
  isPlaying = true;
  interval = platform::Random::Range(intervalMin, intervalMax);
}

void RigidbodysVolley::Finish() {
  isPlaying = false;
  isFinished = true;
  onFinished.Invoke();
}

void RigidbodysVolley::Update() {
  if (isFinished) return;
  if (rigidbodies.empty()) {
    Finish();
    return;
  }
  if (!isPlaying) return;
  timer += platform::Time::deltaTime();
  // Time beyond the interval is dropped: with an interval of 0.5, a timer of 0.52 restarts from 0,
  // not 0.02.
  if (timer > interval) {
    interval = platform::Random::Range(intervalMin, intervalMax);
    timer = 0.0f;
    PushRandomRigidbody();
  }
}

void RigidbodysVolley::PushRandomRigidbody() {
  if (rigidbodies.empty()) {
    isPlaying = false;
    return;
  }
  const int k = platform::Random::Range(0, static_cast<int>(rigidbodies.size()));
  if (platform::Transform* aim = pushDirection.Get()) {
    const platform::Vec3 e = aim->localEulerAngles();
    aim->SetLocalRotation(platform::Euler(e.x, platform::Random::Range(pushAngleMin, pushAngleMax), e.z));
    if (platform::Rigidbody* body = rigidbodies[static_cast<size_t>(k)].Get())
      body->SetVelocity(aim->rotation() * platform::Vec3(0.0f, 0.0f, 1.0f) * pushStrenghtMultiplier);
  }
  // Removed even if nothing was pushed, so the list shrinks with each call and the volley can end.
  rigidbodies.erase(rigidbodies.begin() + k);
}

}  // namespace game
