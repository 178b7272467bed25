#pragma once
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

class Component;
class Engine;
class GameObject;

/// Routes the pointer stream of `Input` to the UI. Each pointer is followed from press to
/// release: the top-most raycast target under the press decides who gets pointer down, up
/// and click (the nearest object up the hierarchy with a handler for it), and who may be
/// dragged. A press that moves `dragThreshold` pixels from where it went down begins a
/// drag, and then no longer counts as a click. Inactive objects and disabled components
/// get nothing, also in the middle of a press.
///
/// It also keeps the list of canvases and lays them out before events and before drawing.
class EventSystem : public Subsystem {
 public:
  /// A service of the engine, made on first use.
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  int Priority() const override { return -50; }  // after Input (-100)
  void PreFrame() override;
  void BeforeRender() override;

  /// Pixels a press may move before it becomes a drag.
  float dragThreshold = 10.0f;

  /// Top-most raycast target under a screen point (pixels, origin lower left), or null.
  GameObject* Raycast(const Vec2& screenPoint);
  /// Whether a pointer is currently over (or pressed on) a raycast target.
  bool IsPointerOverUI(int pointerId) const;

  /// The selected object (an input field being edited), or null.
  GameObject* currentSelected() const;
  /// Deselects the current object (OnDeselect) and selects `go` (OnSelect), if different.
  void SetSelected(GameObject* go);

  /// Lays out every canvas now.
  void UpdateLayout();
  /// Canvases in draw order (ascending sortingOrder, then the order they were enabled).
  const std::vector<Canvas*>& canvases();

  /// Canvases add themselves while enabled; callers never need these.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  /// Screen position (origin lower left) of a window position (origin top left).
  static Vec2 WindowToScreen(const Vec2& windowPixels);

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> press;  // receives up and click
    Ref<GameObject> drag;   // receives the drag events
    // The components of those objects that may still hear this press: one that was seen
    // inactive or disabled is dropped for good, so re-enabling it mid-press brings no
    // stray release or click.
    std::vector<Ref<Component>> pressHandlers, dragHandlers;
    bool down = false;
  };

  void OnDown(Pointer& p, const Vec2& position);
  void OnMove(Pointer& p, const Vec2& position);
  void OnUp(Pointer& p, const Vec2& position);

  Engine& m_Engine;
  std::vector<Canvas*> m_Canvases;
  std::vector<Canvas::Element> m_Scratch;
  std::map<int, Pointer> m_Pointers;
  Ref<GameObject> m_Selected;
};

}  // namespace platform
