/*
 * Builds sorted key lists and evaluates them as cubic Hermite segments. The factory functions
 * differ only in the tangents they give their keys, and Evaluate does the rest by finding the two
 * keys around a time and mixing their values and slopes. Its binary search needs the keys in time
 * order, which the constructor and AddKey maintain.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
  std::stable_sort(m_Keys.begin(), m_Keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float dt = t1 - t0;
  // Two keys at the same time have no slope; 0 avoids the division by zero.
  const float slope = dt != 0.0f ? (v1 - v0) / dt : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Smooth(const std::vector<std::pair<float, float>>& points, bool loop) {
  std::vector<Keyframe> keys;
  const size_t n = points.size();
  keys.reserve(n);
  const float period = n > 1 ? points.back().first - points.front().first : 0.0f;
  for (size_t i = 0; i < n; ++i) {
    float slope = 0.0f;
    if (n > 2 && i > 0 && i + 1 < n) {
      // The slope at an inner point is that of the line between its neighbours: for (0, 0), (1,
      // 2), (2, 2) the middle gets (2 - 0) / (2 - 0) = 1.
      slope = (points[i + 1].second - points[i - 1].second) / (points[i + 1].first - points[i - 1].first);
    } else if (loop && n > 2 && period > 0.0f) {
      // Ends of a loop: the neighbours are the second and the second-to-last points.
      const auto& next = points[1];
      // For (0, 0), (1, 1), (3, -1), (4, 0) the span across the seam is 1 + 1 = 2, so both ends
      // get the slope (1 - -1) / 2 = 1.
      const auto& prev = points[n - 2];
      const float span = (next.first - points.front().first) + (points.back().first - prev.first);
      if (span > 0.0f) slope = (next.second - prev.second) / span;
    }
    keys.push_back({points[i].first, points[i].second, slope, slope});
  }
  return AnimationCurve(std::move(keys));
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it =
      std::upper_bound(m_Keys.begin(), m_Keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  it = m_Keys.insert(it, key);
  return static_cast<int>(it - m_Keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (m_Keys.empty()) return 0.0f;
  if (!(time > m_Keys.front().time)) return m_Keys.front().value;  // also catches NaN
  if (time >= m_Keys.back().time) return m_Keys.back().value;
  // The two returns above leave a time strictly inside the keys, so `hi` is neither the first key
  // nor the end and `hi - 1` is valid.
  auto hi = std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *hi;
  const Keyframe& k0 = *(hi - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // An infinite tangent on either side of the segment makes it a step; in the formula below it
  // would give infinity or NaN.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are per second while `s` runs from 0 to 1, hence the factor `dt`. With flat tangents
  // from 0 to 1, a quarter of the way gives 0.15625 and halfway gives 0.5.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace platform
