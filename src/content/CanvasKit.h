#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class Button;
class Image;
class Scene;
class Sprite;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class RectTransformLerp;

/// The building blocks every screen of the game is laid out with, on a 1080x1920 reference
/// canvas: rectangles, rounded panels, outlined labels, icons and sliding panels.
class CanvasKit {
 public:
  static const platform::Vec4 kInk;

  /// A canvas root on the UI layer, scaled from the reference resolution.
  static platform::RectTransform* Root(platform::Scene& s, const std::string& name, int sortingOrder);
  static platform::RectTransform* Rect(platform::Scene& s, const std::string& name, platform::RectTransform* parent,
                                       platform::Vec2 anchor, platform::Vec2 pivot, platform::Vec2 pos,
                                       platform::Vec2 size);
  /// A rounded, sliced panel image on `r`.
  static platform::Image* Panel(platform::RectTransform& r, const platform::Vec4& colour);
  /// Moves a slider's hidden pose just past the left (side -1) or right (side 1) edge of the
  /// screen, whatever its shape, so a wide screen does not bring the hidden panel into view.
  static void HideBeyondEdge(RectTransformLerp& slider, float side);
  /// A label that fills `parent`, outlined in ink.
  static platform::Text* Label(platform::Scene& s, platform::RectTransform* parent, const std::string& text, float size,
                               const platform::Vec4& colour, float outline = 6.0f);
  static platform::Image* Icon(platform::Scene& s, platform::RectTransform* parent,
                               std::shared_ptr<platform::Sprite> sprite, platform::Vec2 anchor, platform::Vec2 pos,
                               platform::Vec2 size);
  /// A panel that slides between a shown pose and a hidden one; both poses are kept as
  /// template rectangles beside it, as the slide animator expects.
  static RectTransformLerp* Slider(platform::Scene& s, platform::RectTransform* parent, const std::string& name,
                                   platform::Vec2 anchor, platform::Vec2 pivot, platform::Vec2 shown,
                                   platform::Vec2 hidden, platform::Vec2 size, bool startShown, float time = 0.45f);
  static platform::RectTransform& RectOf(RectTransformLerp& l);
  /// Makes `r` tappable, tinting `graphic` while pressed.
  static platform::Button* Tappable(platform::RectTransform& r, platform::Image* graphic);
  /// A rounded, coloured button with a white caption.
  static platform::Button* TextButton(platform::Scene& s, platform::RectTransform* parent, const std::string& name,
                                      const std::string& caption, platform::Vec2 anchor, platform::Vec2 pos,
                                      platform::Vec2 size, const platform::Vec4& colour, float fontSize);
  /// Labels `t` (or the button's caption) with the text of `id` in the current language, kept
  /// so at every change of language; returns what it was given.
  static platform::Text* Say(platform::Text* t, const std::string& id);
  static platform::Button* Say(platform::Button* b, const std::string& id);
};

}  // namespace game
