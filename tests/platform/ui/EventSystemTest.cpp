#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace {

using platform::PointerEventData;
using platform::Vec2;

// Records every pointer callback, and OnDisable, as "<object>.<callback>".
class PointerLog : public platform::Component,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler,
                   public platform::IPointerClickHandler,
                   public platform::IBeginDragHandler,
                   public platform::IDragHandler,
                   public platform::IEndDragHandler {
 public:
  explicit PointerLog(std::vector<std::string>* lines) : m_Lines(lines) {}
  std::function<void(const std::string&)> onCall;
  PointerEventData last;

  void OnPointerDown(const PointerEventData& e) override { Record("Down", e); }
  void OnPointerUp(const PointerEventData& e) override { Record("Up", e); }
  void OnPointerClick(const PointerEventData& e) override { Record("Click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Record("BeginDrag", e); }
  void OnDrag(const PointerEventData& e) override { Record("Drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Record("EndDrag", e); }
  void OnDisable() override { m_Lines->push_back(gameObject().name + ".OnDisable"); }

 private:
  void Record(const char* what, const PointerEventData& e) {
    last = e;
    m_Lines->push_back(gameObject().name + "." + what);
    if (onCall) onCall(what);
  }
  std::vector<std::string>* m_Lines;
};

class EventSystemTest : public tmtest::UiFixture {
 protected:
  PointerLog* Target(const std::string& name, Vec2 center, Vec2 size = Vec2(200, 200),
                     platform::RectTransform* parent = nullptr) {
    platform::Image* img = MakeImage(name, center, size, parent);
    return img->gameObject().AddComponent<PointerLog>(&log);
  }
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(EventSystemTest, TapClicksAndDragDoesNotPastTheThreshold) {
  PointerLog* a = Target("A", Vec2(500, 500));
  Tap(Vec2(500, 500));
  EXPECT_EQ(log, (Lines{"A.Down", "A.Up", "A.Click"}));

  // 9 px of wobble is still a tap.
  log.clear();
  Press(Vec2(500, 500));
  MoveTo(Vec2(509, 500));
  Release(Vec2(509, 500));
  EXPECT_EQ(log, (Lines{"A.Down", "A.Up", "A.Click"}));

  // 10 px begins a drag: no click, the drag events in order, positions in screen pixels.
  log.clear();
  Press(Vec2(500, 500));
  MoveTo(Vec2(506, 508));
  MoveTo(Vec2(540, 520));
  EXPECT_EQ(a->last.delta, Vec2(34, 12));
  EXPECT_EQ(a->last.pressPosition, Vec2(500, 500));
  EXPECT_TRUE(a->last.dragging);
  Release(Vec2(540, 520));
  EXPECT_EQ(log, (Lines{"A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.EndDrag"}));

  // Released off the element: up goes to the pressed one, no click.
  log.clear();
  events->dragThreshold = 10000.0f;
  Press(Vec2(500, 500));
  Release(Vec2(900, 900));
  EXPECT_EQ(log, (Lines{"A.Down", "A.Up"}));
}

TEST_F(EventSystemTest, TopMostRaycastTargetWins) {
  Target("Back", Vec2(500, 500));
  PointerLog* front = Target("Front", Vec2(550, 550));
  Tap(Vec2(520, 520));
  EXPECT_EQ(log, (Lines{"Front.Down", "Front.Up", "Front.Click"}));

  // Not a raycast target, or under a group that lets raycasts through: the one below gets it.
  log.clear();
  front->gameObject().GetComponent<platform::Image>()->raycastTarget = false;
  Tap(Vec2(520, 520));
  EXPECT_EQ(log.front(), "Back.Down");
  front->gameObject().GetComponent<platform::Image>()->raycastTarget = true;
  auto* group = front->gameObject().AddComponent<platform::CanvasGroup>();
  group->blocksRaycasts = false;
  log.clear();
  Tap(Vec2(520, 520));
  EXPECT_EQ(log.front(), "Back.Down");
  group->blocksRaycasts = true;

  // The canvas with the higher sort order is on top, whichever was made first; a child
  // graphic without handlers passes the event up to its parent's handler.
  platform::Canvas* overlay = MakeCanvas("Overlay", 5);
  PointerLog* popup = Target("Popup", Vec2(520, 520), Vec2(100, 100), &overlay->rectTransform());
  MakeImage("PopupIcon", Vec2(50, 50), Vec2(40, 40), popup->gameObject().GetComponent<platform::RectTransform>());
  overlay->sortingOrder = 5;
  canvas->sortingOrder = 10;
  log.clear();
  Tap(Vec2(520, 520));
  EXPECT_EQ(log.front(), "Front.Down");
  canvas->sortingOrder = 0;
  log.clear();
  Tap(Vec2(520, 520));
  EXPECT_EQ(log, (Lines{"Popup.Down", "Popup.Up", "Popup.Click"}));
}

TEST_F(EventSystemTest, InactiveObjectsAndDisabledHandlersReceiveNothing) {
  Target("Back", Vec2(500, 500));
  PointerLog* front = Target("Front", Vec2(500, 500));
  front->gameObject().SetActive(false);
  Tap(Vec2(500, 500));
  EXPECT_EQ(log, (Lines{"Front.OnDisable", "Back.Down", "Back.Up", "Back.Click"}));
  front->gameObject().SetActive(true);

  // Disabled while pressed: its OnDisable, then nothing more for that press.
  log.clear();
  front->onCall = [&](const std::string& what) {
    if (what == "Down") front->SetEnabled(false);
  };
  Press(Vec2(500, 500));
  MoveTo(Vec2(600, 600));
  Release(Vec2(600, 600));
  EXPECT_EQ(log, (Lines{"Front.Down", "Front.OnDisable"}));

  // Deactivated in the middle of a drag: no end drag either.
  front->onCall = nullptr;
  front->SetEnabled(true);
  log.clear();
  Press(Vec2(500, 500));
  MoveTo(Vec2(530, 500));
  front->gameObject().SetActive(false);
  MoveTo(Vec2(560, 500));
  Release(Vec2(560, 500));
  EXPECT_EQ(log, (Lines{"Front.Down", "Front.BeginDrag", "Front.Drag", "Front.OnDisable"}));

  // Switched off and on again during one press: the release brings no stray up or click.
  front->gameObject().SetActive(true);
  log.clear();
  Press(Vec2(500, 500));
  front->gameObject().SetActive(false);
  Step();
  front->gameObject().SetActive(true);
  Release(Vec2(500, 500));
  EXPECT_EQ(log, (Lines{"Front.Down", "Front.OnDisable"}));
}

TEST_F(EventSystemTest, EachPointerIsFollowedFromPressToRelease) {
  Target("Left", Vec2(200, 500));
  Target("Right", Vec2(800, 500));
  Pointer(platform::PointerEvent::Type::Down, Vec2(200, 500), 1);
  Pointer(platform::PointerEvent::Type::Down, Vec2(800, 500), 2);
  Step();
  Pointer(platform::PointerEvent::Type::Move, Vec2(800, 300), 1);  // finger 1 drags onto nothing
  Pointer(platform::PointerEvent::Type::Up, Vec2(800, 500), 2);
  Step();
  Release(Vec2(800, 300), 1);
  EXPECT_EQ(log, (Lines{"Left.Down", "Right.Down", "Left.BeginDrag", "Left.Drag", "Right.Up", "Right.Click", "Left.Up",
                        "Left.EndDrag"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractable) {
  platform::Image* img = MakeImage("Play", Vec2(540, 400), Vec2(400, 160));
  auto* button = img->gameObject().AddComponent<platform::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Press(Vec2(540, 400));
  EXPECT_EQ(img->tint(), button->pressedColor);
  Release(Vec2(540, 400));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(img->tint(), button->normalColor);

  button->interactable = false;
  Tap(Vec2(540, 400));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(img->tint(), button->disabledColor);

  // A group above that is not interactable locks it as well.
  button->interactable = true;
  canvas->gameObject().AddComponent<platform::CanvasGroup>()->interactable = false;
  Tap(Vec2(540, 400));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
