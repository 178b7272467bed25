#pragma once
#include <utility>
#include <vector>

namespace platform {

/// One key of a curve. Tangents are slopes (value per second); an infinite tangent holds the
/// value until the next key (a step).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

/// A float over time through keys joined by cubic Hermite segments. Outside its keys the
/// curve holds the first or last value; a curve without keys is 0 everywhere.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// The value `v` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);
  /// From (t0, v0) to (t1, v1) with flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// Through the given (time, value) points with automatic smooth tangents. With `loop` the
  /// first and last points are treated as neighbours (the first and last values should match),
  /// so the curve repeats without a kink; otherwise the ends are flat.
  static AnimationCurve Smooth(const std::vector<std::pair<float, float>>& points, bool loop = false);

  /// Adds a key and keeps the keys sorted; returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

  /// The keys sorted by time, whether there are none, and the first and last key times
  /// (0 without keys).
  const std::vector<Keyframe>& keys() const { return m_Keys; }
  bool empty() const { return m_Keys.empty(); }
  float StartTime() const { return m_Keys.empty() ? 0.0f : m_Keys.front().time; }
  float EndTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

  /// The value at `time` (held at the end values outside the keys; 0 without keys).
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> m_Keys;
};

}  // namespace platform
