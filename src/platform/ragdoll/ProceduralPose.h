#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

/// A small animated pose for characters without an animator (tests, the demo, benchmarks):
/// idle breathing blended into a run cycle by `runAmount`. Advances on fixed steps, so a
/// run is repeatable. Like an animator it also poses the skeleton below its object (in
/// LateUpdate); a puppet shown on that skeleton overwrites the bones it simulates.
class ProceduralPose : public Component, public PoseSource {
 public:
  /// 0 stands idle, 1 runs; values between blend.
  float runAmount() const { return m_RunAmount; }
  void SetRunAmount(float amount);
  /// Strides per second of the run cycle.
  float strideRate() const { return m_StrideRate; }
  void SetStrideRate(float rate) { m_StrideRate = rate; }
  /// Starts the cycle at this phase (0–1), so a crowd does not move in step.
  void SetPhase(float phase);

  const HumanoidPose& CurrentPose() const override { return m_Pose; }

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void Sample();

  HumanoidPose m_Pose;
  std::array<Ref<Transform>, kHumanoidBoneCount> m_Bones{};
  double m_Phase = 0.0;
  double m_Time = 0.0;
  float m_RunAmount = 0.0f;
  float m_StrideRate = 1.4f;
};

}  // namespace platform
