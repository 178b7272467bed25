#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Font.h"

namespace platform {

/// World-space text (name tags, podium nicknames) in its object's XY plane, centred on the
/// object, readable from the side its -Z faces (the camera's side when the object looks
/// away from the camera). Colour alpha fades it; a soft dark shadow keeps it readable.
class TextLabel : public Component {
 public:
  /// Empty text in the default font.
  TextLabel();

  /// The text (UTF-8; malformed bytes show as U+FFFD).
  const std::string& text() const { return m_Text; }
  void SetText(const std::string& utf8);

  /// Text colour (RGBA 0–1; alpha fades it).
  Vec4 color{1.0f};
  /// Shadow behind the glyphs (alpha 0 turns it off), scaled by the text alpha.
  Vec4 shadowColor{0.1f, 0.1f, 0.2f, 0.55f};
  /// Height of one line in world units before the object's scale.
  float fontSize = 0.4f;
  TextAlign alignment = TextAlign::Center;
  std::shared_ptr<Font> font;

  /// The layout in font pixels (kLayoutPixels per em) and the world units per font pixel.
  const TextLayout& layout() const;
  float worldPerPixel() const;
  static constexpr float kLayoutPixels = 48.0f;
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string m_Text;
  mutable TextLayout m_Layout;
  mutable bool m_LayoutDirty = true;
  mutable const Font* m_LayoutFont = nullptr;
  mutable TextAlign m_LayoutAlign = TextAlign::Center;
};

}  // namespace platform
