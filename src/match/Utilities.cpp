/*
 * Picks weighted random indices, finds nearest transforms, builds upright facing rotations and
 * converts integer lists to and from comma-separated text. The functions share no state; results
 * depend on the arguments and, for weighted picks, on one random draw. The weighted overloads
 * funnel into the one that takes a draw function, and the fallback variant builds on its -1
 * result.
 */
#include "match/Utilities.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Random.h"

namespace game {

using platform::Quat;
using platform::Vec3;

int Utilities::GetRandomWeightedIndex(const std::vector<float>* weights) {
  return GetRandomWeightedIndex(weights, [] { return platform::Random::Value(); });
}

// Walks the running share of the total until it reaches the draw. Weights {1, 0, 3} sum to 4,
// giving boundaries 0.25 and 1.0: a draw of 0.2 picks index 0, 0.5 picks index 2.
int Utilities::GetRandomWeightedIndex(const std::vector<float>* weights, const std::function<float()>& draw) {
  if (!weights || weights->empty()) return -1;
  const std::vector<float>& w = *weights;
  float sum = 0.0f;
  for (size_t i = 0; i < w.size(); ++i) {
    // Must return before summing, since infinity divided by an infinite sum is NaN and would never
    // match.
    if (std::isinf(w[i]) && w[i] > 0.0f) return static_cast<int>(i);
    if (!std::isnan(w[i]) && w[i] >= 0.0f) sum += w[i];
  }
  const float r = draw();
  float accumulator = 0.0f;
  for (size_t i = 0; i < w.size(); ++i) {
    // Without skipping zeros, a draw of exactly 0 would pick a leading zero weight.
    if (std::isnan(w[i]) || w[i] <= 0.0f) continue;
    accumulator += w[i] / sum;
    if (r <= accumulator) return static_cast<int>(i);
  }
  return -1;
}

int Utilities::GetNearestTransformIdx(const Vec3& targetPosition, const std::vector<platform::Transform*>& array) {
  int best = 0;
  float bestDistance = glm::distance(targetPosition, array[0]->position());
  for (size_t i = 0; i < array.size(); ++i) {
    const float d = glm::distance(targetPosition, array[i]->position());
    // The strict comparison is what keeps the earliest of equal distances.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

platform::Transform* Utilities::GetNearestTransform(const Vec3& targetPosition,
                                                    const std::vector<platform::Transform*>& array) {
  return array[static_cast<size_t>(GetNearestTransformIdx(targetPosition, array))];
}

Quat Utilities::RotateToCameraOnlyAxis(const Vec3& targetPosition, const Vec3& cameraPosition) {
  Vec3 lookPos = targetPosition - cameraPosition;
  lookPos.y = 0.0f;
  // Straight above or below: no horizontal direction, any fixed upright rotation will do.
  if (glm::dot(lookPos, lookPos) < 1e-12f) return platform::IdentityQuat();
  return platform::LookRotation(lookPos, platform::kUp);
}

int Utilities::GetValidWeightedIndex(const std::vector<float>& weights) {
  const int i = GetRandomWeightedIndex(weights);
  if (i >= 0) return i;
  // Searches backwards because a rounding miss lies just past the last positive weight's boundary.
  // NaN fails the comparison and is passed over.
  for (int k = static_cast<int>(weights.size()) - 1; k >= 0; --k)
    if (weights[static_cast<size_t>(k)] > 0.0f) return k;
  return 0;
}

bool Utilities::IsInfinity(float value) { return std::isinf(value); }

bool Utilities::IsInfinity(const Vec3& v) { return IsInfinity(v.x) || IsInfinity(v.y) || IsInfinity(v.z); }

std::string Utilities::ToString(const std::vector<int>& list, bool /*isExtension*/) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    text += std::to_string(list[i]);
    if (i + 1 < list.size()) text += ',';
  }
  return text;
}

std::optional<std::vector<int>> Utilities::ToListInt(const std::string& value) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    // The views point into `value`, so nothing is copied. "1,2," gives a last, empty piece and is
    // rejected below.
    pieces.emplace_back(value.data() + start, (comma == std::string::npos ? value.size() : comma) - start);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::vector<int> result;
  result.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    // A leading "+" is a sign like "-"; one sign at most.
    if (!piece.empty() && piece.front() == '+') {
      // `from_chars` accepts "-" but not "+", so the plus is stripped; the next check stops "+-5"
      // from reading as -5.
      piece.remove_prefix(1);
      if (!piece.empty() && (piece.front() == '-' || piece.front() == '+')) return std::nullopt;
    }
    if (piece.empty()) return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
    // The end check rejects trailing characters, as in "12a"; `ec` catches overflow.
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    result.push_back(n);
  }
  return result;
}

}  // namespace game
