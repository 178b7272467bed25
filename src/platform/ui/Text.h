#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIRect.h"

namespace platform {

/// A UTF-8 text label laid out in its rectangle.
class Text : public Graphic {
 public:
  /// The text (UTF-8; malformed bytes draw as U+FFFD).
  std::string text;
  /// Null uses the default UI font (bold sans).
  std::shared_ptr<Font> font;
  /// Glyph size (em) in canvas units.
  float fontSize = 48.0f;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Breaks lines at spaces to fit the width (a word longer than a line is broken).
  bool wrap = true;
  /// Shrinks the size (down to minFontSize) until the text fits the rectangle.
  bool bestFit = false;
  float minFontSize = 10.0f;
  /// A dark rim for legibility over the 3D scene, in canvas units; 0 turns it off.
  float outlineWidth = 0.0f;
  Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// A drop shadow in canvas units (x right, y up); zero turns it off.
  Vec2 shadowOffset{0.0f};
  Vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

  /// Not a raycast target: taps go through it.
  Text() { raycastTarget = false; }

  /// Replaces the text; it is laid out again when next drawn.
  void SetText(const std::string& value) { text = value; }

  /// The font in use: `font`, else the default one (null only when no font can be found).
  const Font* ActiveFont() const;
  /// The size the glyphs are drawn at after best fit.
  float ResolvedFontSize() const;
  /// Size the text takes at its font size, unwrapped (canvas units).
  Vec2 PreferredSize() const;
  /// Whether the text, at the size it is drawn at, lies within its rectangle (wrapped: every
  /// word within the width and all lines within the height).
  bool Fits() const;
  /// The laid-out text (pixel units = canvas units, y down from the block's top-left).
  const TextLayout& Layout() const;

  void Populate(UIMesh& mesh, const Vec4& colour) const override;

 private:
  struct Cache {
    std::string text;
    const Font* font = nullptr;
    float size = -1.0f, width = -1.0f, height = -1.0f, spacing = 0.0f, minSize = 0.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false, bestFit = false;
    float resolvedSize = 0.0f;
    TextLayout layout;
  };
  void UpdateCache() const;
  bool FitsAt(const Font& f, float size, const UIRect& r) const;

  mutable Cache m_Cache;
};

}  // namespace platform
