/*
 * Checks how SDL touch, mouse, key and text events become the engine's input. Hand-made events go
 * in order through one translator into the Input service of a real Engine, and running one frame
 * makes the result readable. Translator and Input live as long as the test, so a second Feed
 * carries on from the state the first one left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/internal/SdlInputTranslator.h"

namespace {

using platform::PointerEvent;
using Type = platform::PointerEvent::Type;

// x and y are fractions of the window, not pixels. The default touch device differs from
// SDL_MOUSE_TOUCHID, so the event counts as a real finger; pass that constant to imitate the touch
// SDL makes from a mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL_Event is a union, so the member filled in must be the one that belongs to the type. x and y
// are in window units, before any high-DPI scaling.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

class InputTranslatorTest : public ::testing::Test {
 protected:
  // A 540x960 window with 1080x1920 drawable pixels gives a scale of 2 on both axes.
  InputTranslatorTest() : input(engine.Service<platform::Input>()) { translator.SetSizes(540, 960, 1080, 1920); }

  // Feeds the events and returns what readers see in the next frame.
  std::vector<PointerEvent> Feed(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) translator.Translate(e, input);
    engine.Frame(1.0f / 60.0f);
    return input.PointerEvents();
  }

  // Must stay declared before input: members are initialised in this order, and input is bound to
  // a service of this engine.
  platform::Engine engine;
  platform::Input& input;
  platform::SdlInputTranslator translator;
};

TEST_F(InputTranslatorTest, OneTouchGivesOnePressAndOneReleaseDespiteSyntheticMouseEvents) {
  const auto events =
      Feed({Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f), Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERMOTION, 42, 0.6f, 0.25f), Mouse(SDL_MOUSEMOTION, 324, 240, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERUP, 42, 0.6f, 0.25f), Mouse(SDL_MOUSEBUTTONUP, 324, 240, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Type::Down);
  EXPECT_EQ(events[1].type, Type::Move);
  EXPECT_EQ(events[2].type, Type::Up);
  for (const auto& e : events) EXPECT_EQ(e.pointerId, 1);
  // Normalised touch coordinates map to drawable pixels, origin top left.
  EXPECT_FLOAT_EQ(events[0].position.x, 540.0f);
  // 0.25 * 1920 = 480. The synthetic mouse press at (270, 240) scales to the same point, so only
  // the event count shows that it was dropped.
  EXPECT_FLOAT_EQ(events[0].position.y, 480.0f);
}

TEST_F(InputTranslatorTest, OneClickGivesOnePressAndReleaseDespiteSyntheticTouchEvents) {
  const auto events =
      Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
            Mouse(SDL_MOUSEBUTTONUP, 110, 200), Finger(SDL_FINGERUP, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::Down);
  EXPECT_EQ(events[1].type, Type::Up);
  // Id 0 is the mouse; fingers start at 1.
  EXPECT_EQ(events[0].pointerId, 0);
  // High-DPI: window coordinates are scaled to drawable pixels.
  EXPECT_FLOAT_EQ(events[0].position.x, 200.0f);
  EXPECT_FLOAT_EQ(events[0].position.y, 400.0f);
}

TEST_F(InputTranslatorTest, MouseMovesCountOnlyWhilePressedAndStrayReleasesAreIgnored) {
  const auto events =
      Feed({Mouse(SDL_MOUSEMOTION, 5, 5), Mouse(SDL_MOUSEBUTTONUP, 5, 5), Mouse(SDL_MOUSEBUTTONDOWN, 5, 5),
            Mouse(SDL_MOUSEMOTION, 6, 5), Mouse(SDL_MOUSEBUTTONUP, 6, 5), Mouse(SDL_MOUSEMOTION, 7, 5)});
  // Of the six events, the first move and release and the last move fall outside a press and give
  // nothing.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Type::Down);
  EXPECT_EQ(events[1].type, Type::Move);
  EXPECT_EQ(events[2].type, Type::Up);
}

TEST_F(InputTranslatorTest, FingersGetSmallDistinctIdsThatAreReused) {
  const auto events = Feed({Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2002, 0.9f, 0.9f),
                            Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f),
                            Finger(SDL_FINGERMOTION, 9999, 0.5f, 0.5f)});
  ASSERT_EQ(events.size(), 4u);  // motion of an unknown finger is dropped
  EXPECT_EQ(events[0].pointerId, 1);
  EXPECT_EQ(events[1].pointerId, 2);
  EXPECT_EQ(events[2].pointerId, 1);
  EXPECT_EQ(events[3].pointerId, 1);  // the freed id is the smallest again
}

TEST_F(InputTranslatorTest, KeysAndTextReachInput) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "Zoë", sizeof text.text.text);
  Feed({down, text});
  EXPECT_TRUE(input.GetKeyDown(platform::Key::Space));
  EXPECT_EQ(input.TextInput(), "Zoë");
  // Copying the press keeps the scancode, so the release is for the same key.
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  Feed({up});
  EXPECT_FALSE(input.GetKey(platform::Key::Space));
}

}  // namespace
