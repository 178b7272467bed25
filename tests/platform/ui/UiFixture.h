/*
 * Sets up a canvas on a known screen size and gives tests short calls to add images and to act as
 * a finger or mouse. Pointer helpers queue an event on Input, and the frame step that follows lets
 * the engine handle it, so a test can check the outcome right after Press, MoveTo, Release or Tap.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace tmtest {

/// An engine with a 1080x1920 screen and one canvas at scale 1, plus pointer helpers that
/// take canvas positions (y up) and feed window pixels (y down) through Input.
class UiFixture : public EngineFixture {
 protected:
  // The screen size comes before MakeCanvas, which lays the new canvas out at once.
  UiFixture() {
    platform::Screen::SetSize(1080, 1920);
    input = &engine.Service<platform::Input>();
    canvas = MakeCanvas("Canvas", 0);
    events = &engine.Service<platform::EventSystem>();
  }
  // The size is set through a static call, not through the engine, so it is put back by hand for
  // the tests that follow.
  ~UiFixture() override { platform::Screen::SetSize(540, 960); }

  platform::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    platform::RectTransform* root = platform::CreateUIObject(scene(), name, nullptr);
    root->gameObject().AddComponent<platform::CanvasScaler>();
    auto* c = root->gameObject().AddComponent<platform::Canvas>();
    c->sortingOrder = sortingOrder;
    c->UpdateLayout();
    return c;
  }

  /// A raycast-target image centred at `center` (canvas units from the lower left).
  platform::Image* MakeImage(const std::string& name, const platform::Vec2& center, const platform::Vec2& size,
                             platform::RectTransform* parent = nullptr) {
    if (!parent) parent = &canvas->rectTransform();
    platform::RectTransform* rt = platform::CreateUIObject(scene(), name, parent);
    // Both anchors sit at the parent's lower left and the pivot is the middle, so with a `parent`
    // given, `center` counts from that parent's corner and not from the canvas.
    rt->Set(platform::Vec2(0.0f), platform::Vec2(0.0f), platform::Vec2(0.5f), center, size);
    return rt->gameObject().AddComponent<platform::Image>();
  }

  void Pointer(platform::PointerEvent::Type type, const platform::Vec2& at, int id = 0) {
    // Only queues the event; nothing reacts until a Step. On the 1920 high screen, y 1040 goes in
    // as 880.
    input->QueuePointer({type, id, platform::Vec2(at.x, static_cast<float>(platform::Screen::height()) - at.y)});
  }
  void Press(const platform::Vec2& at, int id = 0) {
    Pointer(platform::PointerEvent::Type::Down, at, id);
    Step();
  }
  void MoveTo(const platform::Vec2& at, int id = 0) {
    Pointer(platform::PointerEvent::Type::Move, at, id);
    Step();
  }
  void Release(const platform::Vec2& at, int id = 0) {
    Pointer(platform::PointerEvent::Type::Up, at, id);
    Step();
  }
  // Takes two frames, so press and release are never handled in the same one.
  void Tap(const platform::Vec2& at, int id = 0) {
    Press(at, id);
    Release(at, id);
  }

  // Borrowed pointers that the fixture does not delete.
  platform::Input* input = nullptr;
  platform::Canvas* canvas = nullptr;
  platform::EventSystem* events = nullptr;
};

}  // namespace tmtest
