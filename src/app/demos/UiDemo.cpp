/*
 * Builds a sample menu screen from UI objects in the given scene. BuildUiDemo makes the root
 * canvas first and passes it to one builder per part, and each builder hangs its objects below
 * that root. Node places a fixed-size rect, while Rounded and Label put a shape or a text on one.
 * Movement afterwards comes from components left on the objects: the panel's lerp, the button's
 * pulsation and the status text's animation.
 */
#include <memory>
#include <string>

#include "app/RunModes.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/TextAnimation.h"
#include "frontend/UIPulsation.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISprites.h"

namespace app {

namespace {

using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::UISprites;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

constexpr Vec4 kInk{0.23f, 0.13f, 0.42f, 1.0f};  // dark purple for outlines and field text
constexpr Vec4 kCandy[6] = {{1.00f, 0.42f, 0.62f, 1.0f}, {1.00f, 0.80f, 0.20f, 1.0f}, {0.36f, 0.86f, 0.62f, 1.0f},
                            {0.35f, 0.70f, 1.00f, 1.0f}, {1.00f, 0.58f, 0.25f, 1.0f}, {0.70f, 0.50f, 1.00f, 1.0f}};

// Both anchor corners get the same value, so the size doesn't follow the parent's, and pos moves
// the rect's centre away from that anchor point. For example, anchor (0.5, 1) with pos (0, -80)
// puts the centre 80 units below the middle of the parent's top edge.
RectTransform* Node(platform::Scene& scene, const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos,
                    Vec2 size) {
  RectTransform* rt = platform::CreateUIObject(scene, name, parent);
  rt->Set(anchor, anchor, Vec2(0.5f), pos, size);
  return rt;
}

// The image is returned so that callers can adjust it further, as several do to switch off
// raycastTarget.
Image* Rounded(RectTransform* rt, const Vec4& colour, float radius) {
  auto* img = rt->gameObject().AddComponent<Image>();
  UISprites::MakeRounded(*img, radius);
  img->color = colour;
  return img;
}

// The text sits on a child stretched over the parent, so callers choose the room it gets by sizing
// the parent.
Text* Label(platform::Scene& scene, RectTransform* parent, const std::string& text, float size, const Vec4& colour,
            float outline) {
  RectTransform* rt = platform::CreateUIObject(scene, "Label", parent);
  rt->Stretch();
  auto* t = rt->gameObject().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = colour;
  t->wrap = false;
  t->bestFit = true;
  t->outlineWidth = outline;
  t->outlineColor = kInk;
  // The shadow drops in proportion to the outline: an outline of 4 puts it 6 units down. With no
  // outline the shadow fields keep their defaults.
  if (outline > 0.0f) {
    t->shadowOffset = Vec2(0.0f, -outline * 1.5f);
    t->shadowColor = Vec4(Vec3(kInk), 0.6f);
  }
  return t;
}

// A sky-to-lilac gradient behind everything.
void Background(platform::Scene& scene, RectTransform* root) {
  // One column is enough because the colour changes only from row to row; stretching the image
  // spreads it over the full width.
  auto texture = std::make_shared<platform::Texture>(1, 64);
  for (int y = 0; y < 64; ++y) {
    // Dividing by 63, the last row's index, lets f reach exactly 1, so both end colours appear
    // unmixed.
    const float f = static_cast<float>(y) / 63.0f;  // 0 at the top row
    texture->SetPixel(0, y, glm::mix(Vec4(0.38f, 0.78f, 1.0f, 1.0f), Vec4(0.78f, 0.56f, 1.0f, 1.0f), f));
  }
  texture->Apply();
  RectTransform* rt = platform::CreateUIObject(scene, "Background", root);
  rt->Stretch();
  auto* img = rt->gameObject().AddComponent<Image>();
  img->sprite = platform::Sprite::Create(texture);
  img->raycastTarget = false;
}

void CounterPill(platform::Scene& scene, RectTransform* root, const std::string& name, Vec2 anchor, Vec2 pos,
                 const Vec4& iconColour, const std::string& value) {
  // The radius of 55 used below is half the height, which makes the ends half circles. Measured
  // from the left edge, the icon covers 16 to 100 and the value 105 to 305, so they don't overlap.
  RectTransform* pill = Node(scene, name, root, anchor, pos, Vec2(320, 110));
  Rounded(pill, Vec4(Vec3(kInk), 0.55f), 55.0f);
  RectTransform* icon = Node(scene, "Icon", pill, Vec2(0.0f, 0.5f), Vec2(58, 0), Vec2(84, 84));
  auto* disc = icon->gameObject().AddComponent<Image>();
  disc->sprite = UISprites::Circle();
  disc->color = iconColour;
  RectTransform* text = Node(scene, "Value", pill, Vec2(0.5f), Vec2(45, 0), Vec2(200, 90));
  Label(scene, text, value, 64.0f, Vec4(1.0f), 4.0f);
}

void SkinPanel(platform::Scene& scene, RectTransform* root) {
  // The panel waits off to the right and slides in a moment after start.
  RectTransform* shown = Node(scene, "SkinPanelShown", root, Vec2(0.5f), Vec2(0, 120), Vec2(960, 920));
  // The shown and hidden rects carry no image. They only mark the two end positions for the lerp,
  // and share the panel's anchor and size so that only x differs.
  RectTransform* hidden = Node(scene, "SkinPanelHidden", root, Vec2(0.5f), Vec2(1100, 120), Vec2(960, 920));
  RectTransform* panel = Node(scene, "SkinPanel", root, Vec2(0.5f), Vec2(1100, 120), Vec2(960, 920));
  Rounded(panel, Vec4(1.0f, 1.0f, 1.0f, 0.96f), 56.0f);
  auto* slide = panel->gameObject().AddComponent<game::RectTransformLerp>();
  slide->rectTransform = panel;
  slide->showPos = shown;
  slide->hidePos = hidden;
  slide->showTime = 0.8f;
  slide->showCurve = platform::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.4f}, {1.0f, 1.0f, 0.0f, 0.0f}});  // ease out
  slide->hide = true;
  const platform::Ref<game::RectTransformLerp> ref(slide);
  slide->Invoke([ref] { ref->Show(); }, 0.2f);

  RectTransform* header = Node(scene, "Header", panel, Vec2(0.5f, 1.0f), Vec2(0, -80), Vec2(880, 120));
  Rounded(header, kCandy[0], 48.0f);
  Label(scene, header, "CHOOSE YOUR LOOK", 68.0f, Vec4(1.0f), 5.0f);

  RectTransform* grid = platform::CreateUIObject(scene, "Cells", panel);
  // The top inset of 170 clears the header, which ends 140 below the panel's top. That leaves 880
  // by 710 for the cells: four columns need 4 * 196 + 3 * 24 = 856, and three rows need 3 * 210 +
  // 2 * 24 = 678. Check these sums when changing a size, the spacing or the cell count.
  grid->Stretch(Vec2(40, 40), Vec2(40, 170));
  auto* layout = grid->gameObject().AddComponent<platform::GridLayoutGroup>();
  layout->cellSize = Vec2(196, 210);
  layout->spacing = Vec2(24, 24);
  layout->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 4;
  layout->childAlignment = platform::TextAnchor::MiddleCenter;
  for (int i = 0; i < 12; ++i) {
    // Cells 9 to 11 are locked, so the numbered captions run from #1 to #9.
    const bool locked = i >= 9;
    RectTransform* cell = platform::CreateUIObject(scene, "Cell" + std::to_string(i), grid);
    // The palette repeats after six cells. With four columns, a cell and the one below it are four
    // apart and so differ in colour.
    Image* bg = Rounded(cell, kCandy[i % 6], 36.0f);
    cell->gameObject().AddComponent<platform::Button>();
    RectTransform* face = Node(scene, "Face", cell, Vec2(0.5f, 0.58f), Vec2(0.0f), Vec2(120, 120));
    auto* disc = face->gameObject().AddComponent<Image>();
    disc->sprite = UISprites::Circle();
    // The face and visor stay out of pointer hits so that a press on them goes to the cell, which
    // holds the button.
    disc->raycastTarget = false;
    RectTransform* visor = Node(scene, "Visor", face, Vec2(0.5f, 0.6f), Vec2(0.0f), Vec2(84, 40));
    Rounded(visor, kInk, 20.0f)->raycastTarget = false;
    RectTransform* number = Node(scene, "Number", cell, Vec2(0.5f, 0.0f), Vec2(0, 34), Vec2(180, 56));
    std::string caption = locked ? "LOCKED" : "#";
    if (!locked) caption += std::to_string(i + 1);
    Label(scene, number, caption, 44.0f, Vec4(1.0f), 3.5f);
    if (locked) {
      bg->color.a = 0.45f;
      disc->color = Vec4(1.0f, 1.0f, 1.0f, 0.6f);
    }
    if (i == 0) {  // the worn skin gets a ring
      RectTransform* mark = Node(scene, "Current", cell, Vec2(1.0f), Vec2(-26, -26), Vec2(56, 56));
      auto* ring = mark->gameObject().AddComponent<Image>();
      ring->sprite = UISprites::Circle();
      ring->color = kInk;
      // The smaller dot covers the middle of the dark disc and leaves a rim (56 - 34) / 2 = 11
      // units wide.
      RectTransform* dot = Node(scene, "Dot", mark, Vec2(0.5f), Vec2(0.0f), Vec2(34, 34));
      auto* d = dot->gameObject().AddComponent<Image>();
      d->sprite = UISprites::Circle();
      d->color = kCandy[1];
    }
  }
}

void NicknameField(platform::Scene& scene, RectTransform* root) {
  // The frame is 20 units larger than the box both ways, so it shows as a 10 unit border around
  // it.
  RectTransform* frame = Node(scene, "NicknameFrame", root, Vec2(0.5f, 0.0f), Vec2(0, 530), Vec2(780, 140));
  Rounded(frame, kInk, 70.0f)->raycastTarget = false;
  RectTransform* box = Node(scene, "Nickname", frame, Vec2(0.5f), Vec2(0.0f), Vec2(760, 120));
  Rounded(box, Vec4(1.0f), 60.0f);
  auto* field = box->gameObject().AddComponent<platform::InputField>();
  field->characterLimit = 16;
  RectTransform* textRect = platform::CreateUIObject(scene, "Text", box);
  textRect->Stretch(Vec2(50, 10), Vec2(50, 10));
  auto* text = textRect->gameObject().AddComponent<Text>();
  text->fontSize = 60.0f;
  text->color = kInk;
  text->wrap = false;
  field->textComponent = text;
  RectTransform* caret = platform::CreateUIObject(scene, "Caret", box);
  auto* caretImg = caret->gameObject().AddComponent<Image>();
  caretImg->color = kCandy[0];
  caretImg->raycastTarget = false;
  field->caret = caretImg;
  // Comes last, once the field has its limit, text component and caret. The sample is 16
  // characters long, exactly the limit.
  field->SetText("Tumblemate #4821");
}

void PlayButton(platform::Scene& scene, RectTransform* root) {
  RectTransform* holder = Node(scene, "PlayButton", root, Vec2(0.5f, 0.0f), Vec2(0, 230), Vec2(640, 210));
  auto* pulse = holder->gameObject().AddComponent<game::UIPulsation>();
  // The pulse works on the holder, so the base, face, shine and label scale together.
  pulse->rectTransform = holder;
  pulse->ignoreOriginalPos = true;
  // The curve starts and ends at 0, so a repeat joins up without a jump.
  pulse->scaleCurve = platform::AnimationCurve::Smooth({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, true);
  pulse->amplitudeScale = 0.06f;
  pulse->speedScale = 1.2f;
  // The base reaches 114 below the holder's centre and the face only 92, which leaves a 22 unit
  // dark lip under the button. The base is created first so that the face is drawn over it.
  RectTransform* base = Node(scene, "Base", holder, Vec2(0.5f), Vec2(0, -14), Vec2(640, 200));
  Rounded(base, Vec4(0.18f, 0.55f, 0.12f, 1.0f), 70.0f)->raycastTarget = false;
  RectTransform* face = Node(scene, "Face", holder, Vec2(0.5f), Vec2(0, 6), Vec2(640, 196));
  Rounded(face, Vec4(0.47f, 0.87f, 0.24f, 1.0f), 70.0f);
  face->gameObject().AddComponent<platform::Button>();
  RectTransform* shine = Node(scene, "Shine", face, Vec2(0.5f, 1.0f), Vec2(0, -34), Vec2(560, 40));
  Rounded(shine, Vec4(1.0f, 1.0f, 1.0f, 0.35f), 20.0f)->raycastTarget = false;
  Label(scene, face, "PLAY", 120.0f, Vec4(1.0f), 7.0f);
}

}  // namespace

void BuildUiDemo(platform::Scene& scene) {
  RectTransform* root = platform::CreateUIObject(scene, "DemoCanvas", nullptr);
  root->gameObject().AddComponent<platform::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  root->gameObject().AddComponent<platform::Canvas>();

  // Siblings are drawn in creation order, so the background has to come first.
  Background(scene, root);
  // The two pills mirror each other: 320 wide and centred 210 from the side, each keeps a 50 unit
  // margin.
  CounterPill(scene, root, "Coins", Vec2(0.0f, 1.0f), Vec2(210, -90), kCandy[1], "1250");
  CounterPill(scene, root, "Trophies", Vec2(1.0f, 1.0f), Vec2(-210, -90), kCandy[4], "37");

  RectTransform* title = Node(scene, "Title", root, Vec2(0.5f, 1.0f), Vec2(0, -290), Vec2(1000, 200));
  Text* titleText = Label(scene, title, "TUMBLEMATES", 150.0f, kCandy[1], 10.0f);
  // Replaces the offset of -15 that Label derived from the outline of 10.
  titleText->shadowOffset = Vec2(0, -16);

  SkinPanel(scene, root);
  NicknameField(scene, root);

  RectTransform* status = Node(scene, "Status", root, Vec2(0.5f, 0.0f), Vec2(0, 390), Vec2(800, 80));
  Text* dots = Label(scene, status, "Finding players.", 56.0f, Vec4(1.0f), 4.0f);
  // Best fit is off so that the text size can't change as dots are added. The starting text equals
  // minimalText plus the first suffix.
  dots->bestFit = false;
  auto* anim = dots->gameObject().AddComponent<game::TextAnimation>();
  anim->minimalText = "Finding players";
  anim->animatedText = {".", "..", "..."};
  anim->speed = 0.6f;
  anim->textCom = dots;

  PlayButton(scene, root);
}

}  // namespace app
