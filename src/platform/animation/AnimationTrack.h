#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Math.h"

namespace platform {

class GameObject;

/// Three curves for the components of a vector; an empty curve leaves that channel out.
struct Vec3Curves {
  AnimationCurve x, y, z;
  bool empty() const { return x.empty() && y.empty() && z.empty(); }
  Vec3 Evaluate(float t) const { return Vec3(x.Evaluate(t), y.Evaluate(t), z.Evaluate(t)); }
  float EndTime() const;
};

/// The latest key time of the three curves.
inline float Vec3Curves::EndTime() const {
  float e = x.EndTime();
  if (y.EndTime() > e) e = y.EndTime();
  if (z.EndTime() > e) e = z.EndTime();
  return e;
}

/// Local position, rotation (Euler angles in degrees, see platform::Euler) and scale of the
/// object at `path` below the animated root ("" is the root itself, "a/b" walks down).
/// Each of the three is animated only when its curves are not all empty.
struct TransformTrack {
  std::string path;
  Vec3Curves position;
  Vec3Curves rotation;
  Vec3Curves scale;
  /// The humanoid bone this path ends in (HumanoidBone as int), or -1.
  int humanoidBone = -1;
};

/// A float property of some object, written through a setter resolved against the object at
/// `path` (an anchored position axis, an alpha…). `property` names it for blending.
struct FloatTrack {
  std::string path;
  std::string property;
  AnimationCurve curve;
  std::function<void(GameObject&, float)> setter;
};

/// A text (or any string) property that changes in steps at its keys.
struct TextKey {
  float time = 0.0f;
  std::string text;
};
struct TextTrack {
  std::string path;
  std::string property;
  std::vector<TextKey> keys;  // sorted by time
  std::function<void(GameObject&, const std::string&)> setter;
};

}  // namespace platform
