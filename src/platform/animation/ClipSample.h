#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GameObject;
class Transform;
struct FloatTrack;
struct TextTrack;

/// The values of a clip's tracks at one time, resolved against one hierarchy, so two clips
/// can be blended before anything is written. Pointers are valid for the current call only.
class ClipSample {
 public:
  /// One target's sampled values (which of position, rotation and scale the clip animates).
  struct TransformValue {
    Transform* target = nullptr;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
    Vec3 scale{1.0f};
  };
  /// One float or text property's sampled value, with the track that writes it.
  struct FloatValue {
    GameObject* target = nullptr;
    const FloatTrack* track = nullptr;
    float value = 0.0f;
  };
  struct TextValue {
    GameObject* target = nullptr;
    const TextTrack* track = nullptr;
    const std::string* text = nullptr;
  };

  /// Empties the sample, keeping its storage.
  void Clear();
  /// Mixes `other` in with weight `w` (0 keeps this, 1 gives other). Values that only one
  /// side animates are kept as they are; texts switch to `other` from w ≥ 0.5.
  void BlendWith(const ClipSample& other, float w);
  /// Writes every value onto its target.
  void Write() const;

  /// The sampled values by kind.
  std::vector<TransformValue> transforms;
  std::vector<FloatValue> floats;
  std::vector<TextValue> texts;
};

}  // namespace platform
