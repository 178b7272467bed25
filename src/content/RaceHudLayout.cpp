#include "content/RaceHudLayout.h"

#include "content/CanvasKit.h"
#include "content/Palette.h"
#include "content/UISprites.h"
#include "frontend/BumpScript.h"
#include "frontend/RaceHud.h"
#include "frontend/RectTransformLerp.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::RectTransform;
using platform::Vec2;
using platform::Vec4;

namespace {
RectTransform* Dot(platform::Scene& s, RectTransform* track, const Vec4& colour, float size) {
  RectTransform* r = CanvasKit::Rect(s, "Dot", track, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(0), Vec2(size, size));
  auto* img = r->gameObject().AddComponent<platform::Image>();
  img->sprite = UISprites::Circle();
  img->color = colour;
  img->raycastTarget = false;
  return r;
}
}  // namespace

void RaceHudLayout::Build(platform::Scene& s, GameManager& gm) {
  // Below the game canvas (10): the stick, wherever it is pressed, and the result words draw over it.
  RectTransform* root = CanvasKit::Root(s, "RaceHud", 9);
  auto* hud = root->gameObject().AddComponent<RaceHud>();

  // Top middle, clear of the pause button (top right) and of the stick's lower screen.
  RectTransformLerp* lerp = CanvasKit::Slider(s, root, "HudPanel", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(-40, -50),
                                              Vec2(-40, 300), Vec2(760, 200), false, 0.35f);
  hud->panel = lerp;
  RectTransform& panel = CanvasKit::RectOf(*lerp);
  CanvasKit::Panel(panel, Vec4(1, 1, 1, 0.88f))->raycastTarget = false;

  RectTransform* place =
      CanvasKit::Rect(s, "Place", &panel, Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(20, -14), Vec2(170, 110));
  CanvasKit::Panel(*place, Palette::Get("butter"))->raycastTarget = false;
  hud->placeText = CanvasKit::Label(s, place, "1st", 64, CanvasKit::kInk, 0.0f);
  hud->placeText->bestFit = true;

  RectTransform* count =
      CanvasKit::Rect(s, "Qualified", &panel, Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(-20, -14), Vec2(540, 110));
  hud->qualifiedText = CanvasKit::Label(s, count, "QUALIFIED 0 / 0", 56, CanvasKit::kInk, 0.0f);
  hud->qualifiedText->bestFit = true;
  hud->countColour = CanvasKit::kInk;
  hud->warningColour = Palette::Get("coral");
  auto* bump = count->gameObject().AddComponent<BumpScript>();
  bump->bumbScaleCurve = platform::AnimationCurve::Smooth({{0.0f, 1.0f}, {0.3f, 1.2f}, {1.0f, 1.0f}});
  bump->bumbSpeed = 2.5f;
  hud->qualifiedBump = bump;

  RectTransform* track =
      CanvasKit::Rect(s, "CourseBar", &panel, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0, 42), Vec2(680, 14));
  CanvasKit::Panel(*track, Vec4(0.16f, 0.13f, 0.32f, 0.25f))->raycastTarget = false;
  for (int i = 0; i < 3; ++i) hud->leaderDots.push_back(Dot(s, track, Palette::Get("lilac"), 30.0f));
  hud->playerDot = Dot(s, track, Palette::Get("orange"), 44.0f);  // last: drawn over the leaders

  // Before GO: the round and its rule, under the HUD and above the countdown's number.
  // Hung from the top, under the HUD's panel, so a wide screen keeps it in view too.
  hud->ruleCard = CanvasKit::Slider(s, root, "RuleCard", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -280),
                                    Vec2(-1500, -280), Vec2(1000, 150), false, 0.4f);
  RectTransform& card = CanvasKit::RectOf(*hud->ruleCard);
  CanvasKit::Panel(card, Vec4(0.16f, 0.13f, 0.32f, 0.82f))->raycastTarget = false;
  hud->ruleText = CanvasKit::Label(s, &card, "", 54, Vec4(1.0f), 0.0f);
  hud->ruleText->bestFit = true;

  hud->Listen(gm);
}

}  // namespace game
