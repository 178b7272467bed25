#pragma once

namespace platform {

/// Insets on four sides, in canvas units (layout padding).
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  /// Left plus right, and top plus bottom.
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

}  // namespace platform
