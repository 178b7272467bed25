#pragma once
#include "platform/core/Humanoid.h"

namespace platform {

/// The get-up motion as a pose over time, relative to a root on the ground under the
/// pelvis. From the belly the head points along the root's forward axis; from the back
/// the feet do. t runs from 0 (lying) to 1 (standing).
HumanoidPose GetUpPose(bool fromBelly, float t);

}  // namespace platform
