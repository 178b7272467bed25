#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::Vec2;

class CanvasTest : public tmtest::UiFixture {};

struct ScreenCase {
  int width, height;
  float match;
  float scale;
};

// A phone at the reference size, a small portrait window, a tall phone matched by width and
// by height, and a landscape desktop window matched by height.
TEST_F(CanvasTest, ScalesFromTheReferenceResolutionAndKeepsCornerLayouts) {
  const ScreenCase cases[] = {
      {1080, 1920, 0.0f, 1.0f},
      {540, 960, 0.0f, 0.5f},
      {1170, 2532, 0.0f, 1170.0f / 1080.0f},
      {1170, 2532, 1.0f, 2532.0f / 1920.0f},
      {1920, 1080, 1.0f, 1080.0f / 1920.0f},
  };
  platform::RectTransform* corner = platform::CreateUIObject(scene(), "TopRight", &canvas->rectTransform());
  corner->Set(Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-40, -40), Vec2(200, 100));
  platform::RectTransform* bar = platform::CreateUIObject(scene(), "BottomBar", &canvas->rectTransform());
  bar->Set(Vec2(0.0f), Vec2(1.0f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(0, 150));

  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    platform::Screen::SetSize(c.width, c.height);
    canvas->gameObject().GetComponent<platform::CanvasScaler>()->matchWidthOrHeight = c.match;
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    const platform::Vec3 s = canvas->rectTransform().localScale();
    EXPECT_NEAR(s.x, c.scale, 1e-4f);
    EXPECT_NEAR(canvas->rectTransform().rect().width * s.x, c.width, 1e-2f);
    EXPECT_NEAR(canvas->rectTransform().rect().height * s.y, c.height, 1e-2f);

    // The top-right panel stays 40 canvas units in from the screen's corner, at any size.
    const auto tr = corner->worldCorners()[2];
    EXPECT_NEAR(tr.x, c.width - 40 * c.scale, 1e-2f);
    EXPECT_NEAR(tr.y, c.height - 40 * c.scale, 1e-2f);
    // The bottom bar spans the full width.
    EXPECT_NEAR(bar->worldCorners()[0].x, 0.0f, 1e-2f);
    EXPECT_NEAR(bar->worldCorners()[3].x, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(bar->worldCorners()[1].y, 150 * c.scale, 1e-2f);

    // Screen pixels divided by the root scale are canvas units from the lower left.
    const Vec2 pointer(c.width * 0.25f, c.height * 0.5f);
    platform::RectTransform* probe = platform::CreateUIObject(scene(), "Probe", &canvas->rectTransform());
    probe->Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), pointer / Vec2(s.x, s.y), Vec2(1.0f));
    EXPECT_NEAR(probe->transform().position().x, pointer.x, 1e-2f);
    EXPECT_NEAR(probe->transform().position().y, pointer.y, 1e-2f);
  }
}

}  // namespace
