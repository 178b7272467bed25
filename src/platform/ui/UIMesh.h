#pragma once
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace platform {

class RenderTexture;
class Texture;

/// Quads that graphics write for one canvas, in draw order. A graphic adds quads in its
/// local units; the mesh carries them to screen pixels (origin lower left) through the
/// current local-to-screen matrix, so rotated and scaled elements come out right.
class UIMesh {
 public:
  /// One quad as it reaches the renderer.
  struct Quad {
    /// Screen pixels, origin lower left: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> position;
    /// Texture coordinates of the same corners (v up, 0 at the texture's bottom row).
    std::array<Vec2, 4> uv;
    Vec4 color{1.0f};
    const Texture* texture = nullptr;              // null: plain colour
    const RenderTexture* renderTexture = nullptr;  // a raw image's source, when set
    /// Drawn only inside `clip` (screen pixels, origin lower left) when set.
    bool clipped = false;
    UIRect clip;
  };

  /// Drops every quad (a new frame); quads() lists those written since, in draw order.
  void Clear() { m_Quads.clear(); }
  const std::vector<Quad>& quads() const { return m_Quads; }

  /// The matrix from the next graphic's local units to screen pixels.
  void SetMatrix(const Mat4& localToScreen) { m_Matrix = localToScreen; }
  /// The clip rectangle of the next quads (screen pixels, origin lower left), or none.
  void SetClip(bool clipped, const UIRect& clip) {
    m_Clipped = clipped;
    m_Clip = clip;
  }

  /// An axis-aligned local rectangle with a uv rectangle (uv given as min/size). Returns the
  /// quad added, or null when nothing shows (empty or fully transparent).
  Quad* AddRect(const UIRect& local, const UIRect& uv, const Vec4& color, const Texture* texture);
  /// Any four local corners (lower-left, upper-left, upper-right, lower-right) with their uvs.
  Quad* AddQuad(const std::array<Vec2, 4>& local, const std::array<Vec2, 4>& uv, const Vec4& color,
                const Texture* texture);

 private:
  Vec2 ToScreen(const Vec2& local) const;

  Mat4 m_Matrix{1.0f};
  bool m_Clipped = false;
  UIRect m_Clip;
  std::vector<Quad> m_Quads;
};

}  // namespace platform
