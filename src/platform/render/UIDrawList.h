#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/Rect.h"

namespace platform {

class Texture;
class RenderTexture;

/// One UI vertex: screen pixels (origin top left, y down), texture coordinates (v down), colour.
struct UIVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
};

/// The screen-space quads one canvas draws this frame. The UI fills it (Clear, then Add…)
/// and hands it to Renderer::SubmitUI every frame; the renderer draws every submitted list
/// after all 3D cameras, lists by ascending sortOrder (equal orders in submission order),
/// quads in the order they were added. Clear keeps the capacity: no allocation once warm.
class UIDrawList {
 public:
  /// A run of quads sharing one texture and one clip rectangle.
  struct Command {
    const Texture* texture = nullptr;              // nullptr: untextured (white)
    const RenderTexture* renderTexture = nullptr;  // set instead of texture for a render-texture image
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;  // 4 per quad
  };

  /// Lists are drawn by ascending sortOrder (a canvas's sorting order).
  int sortOrder = 0;

  /// Empties the list, keeping its storage.
  void Clear();

  /// An axis-aligned quad; uv of the top-left and bottom-right corners (v down).
  void AddRect(const Rect& rect, const Vec4& color, const Texture* texture = nullptr, const Vec2& uvMin = Vec2(0.0f),
               const Vec2& uvMax = Vec2(1.0f));
  /// Any quad: corners and uvs in the order top-left, top-right, bottom-right, bottom-left
  /// (rotated or skewed images).
  void AddQuad(const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color, const Texture* texture = nullptr);
  /// The last rendered image of a render texture, upright, stretched over `rect`.
  void AddRenderTexture(const Rect& rect, const RenderTexture& texture, const Vec4& color = Vec4(1.0f));
  /// Laid-out text with its top-left corner at `origin`, scaled by `scale` (pixels).
  void AddText(const Font& font, const TextLayout& layout, const Vec2& origin, const Vec4& color, float scale = 1.0f);

  /// Later quads are clipped to `rect`, intersected with any clip already pushed.
  void PushClipRect(const Rect& rect);
  void PopClipRect();

  /// What the renderer draws: four vertices a quad, and the runs that share a texture and clip.
  const std::vector<UIVertex>& vertices() const { return m_Vertices; }
  const std::vector<Command>& commands() const { return m_Commands; }
  size_t quadCount() const { return m_Vertices.size() / 4; }

 private:
  Command& CommandFor(const Texture* texture, const RenderTexture* renderTexture);

  std::vector<UIVertex> m_Vertices;
  std::vector<Command> m_Commands;
  std::vector<Rect> m_ClipStack;
};

}  // namespace platform
