#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game {

/// Small stateless helpers shared by the whole game.
class Utilities {
 public:
  /// Index chosen with probability proportional to its weight, or -1 (null or empty array,
  /// no positive weight, or a draw left above the last boundary by rounding). A +infinity
  /// weight wins at once without a draw; NaN, negative and zero weights are never chosen.
  static int GetRandomWeightedIndex(const std::vector<float>* weights);
  static int GetRandomWeightedIndex(const std::vector<float>& weights) { return GetRandomWeightedIndex(&weights); }
  /// Same with the draw in [0, 1] supplied by the caller.
  static int GetRandomWeightedIndex(const std::vector<float>* weights, const std::function<float()>& draw);
  /// A weighted draw that always names an index: a miss (no positive weight, or the rare
  /// rounding miss) falls back to the last index with a positive weight, else 0, so every
  /// roster record holds a valid flag and skin.
  static int GetValidWeightedIndex(const std::vector<float>& weights);

  /// Nearest by world position; ties keep the earliest element. The list must not be empty.
  static int GetNearestTransformIdx(const platform::Vec3& targetPosition,
                                    const std::vector<platform::Transform*>& array);
  static platform::Transform* GetNearestTransform(const platform::Vec3& targetPosition,
                                                  const std::vector<platform::Transform*>& array);
  /// Works for any component list (respawn points): measured at each one's own transform.
  template <class T>
  static T* GetNearestRespawnPoint(const platform::Vec3& targetPosition, const std::vector<T*>& array) {
    std::vector<platform::Transform*> transforms;
    transforms.reserve(array.size());
    for (T* p : array) transforms.push_back(&p->transform());
    return array[static_cast<size_t>(GetNearestTransformIdx(targetPosition, transforms))];
  }

  /// Rotation whose forward axis points horizontally from the camera to the target, with
  /// world up as up: a tag turns with the camera about the vertical axis only.
  static platform::Quat RotateToCameraOnlyAxis(const platform::Vec3& targetPosition,
                                               const platform::Vec3& cameraPosition);

  /// True for +/- infinity; false for finite values and NaN.
  static bool IsInfinity(float value);
  /// True when any component is +/- infinity.
  static bool IsInfinity(const platform::Vec3& vector3);

  /// The stored text of an integer list: decimal values joined by ",", nothing else.
  /// `isExtension` has no effect (kept for the callers' signature).
  static std::string ToString(const std::vector<int>& list, bool isExtension);
  /// Decodes that text; nothing when any piece (an empty one included) is not a 32-bit integer.
  static std::optional<std::vector<int>> ToListInt(const std::string& value);
};

}  // namespace game
