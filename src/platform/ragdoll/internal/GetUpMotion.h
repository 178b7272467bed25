#pragma once
#include "platform/core/Humanoid.h"

namespace platform {

/// The get-up motion as a pose over time, relative to a root on the ground under the
/// pelvis. From the belly the head points along the root's forward axis; from the back
/// the feet do. t runs from 0 (lying) to 1 (standing).
HumanoidPose GetUpPose(bool fromBelly, float t);

/// What the slack muscles reach for while the body is down: knees and elbows a little bent,
/// arms forward (not the run cycle, which would paddle on the floor).
const HumanoidPose& FallPose();

}  // namespace platform
