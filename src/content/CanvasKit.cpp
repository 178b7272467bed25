/*
 * Builds screen elements as scene objects and hands back the component the caller goes on to
 * configure. Rect is the base for fixed-size pieces: icons, text buttons and sliders are all
 * placed through it, while labels stretch over their parent. A slider is a panel plus two template
 * rectangles that hold its shown and hidden poses, and HideBeyondEdge later rewrites the hidden
 * one. Captions start as plain text, and Say ties them to a localized id afterwards.
 */
#include "content/CanvasKit.h"

#include "content/Layers.h"
#include "content/UISprites.h"
#include "frontend/LocalizedText.h"
#include "frontend/RectTransformLerp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::RectTransform;
using platform::Vec2;
using platform::Vec4;

const Vec4 CanvasKit::kInk(0.16f, 0.13f, 0.32f, 1.0f);

namespace {

// The pose templates of a parent's sliding panels live in one invisible first child that
// covers the parent, so the panels themselves keep simple sibling places.
RectTransform* PosesOf(platform::Scene& s, RectTransform& parent) {
  // The name is the lookup key, so all sliders under one parent share a single holder, created on
  // first use.
  for (platform::Transform* child : parent.transform().children())
    if (child->gameObject().name == "Poses") return child->gameObject().GetComponent<RectTransform>();
  RectTransform* poses = platform::CreateUIObject(s, "Poses", &parent);
  poses->Stretch();
  poses->gameObject().SetLayer(Layers::kUI);
  // Index 0 keeps the holder ahead of the siblings that exist already.
  poses->transform().SetSiblingIndex(0);
  return poses;
}

}  // namespace

RectTransform* CanvasKit::Root(platform::Scene& s, const std::string& name, int sortingOrder) {
  RectTransform* root = platform::CreateUIObject(s, name, nullptr);
  root->gameObject().SetLayer(Layers::kUI);
  root->gameObject().AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
  root->gameObject().AddComponent<platform::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  return root;
}

RectTransform* CanvasKit::Rect(platform::Scene& s, const std::string& name, RectTransform* parent, Vec2 anchor,
                               Vec2 pivot, Vec2 pos, Vec2 size) {
  RectTransform* r = platform::CreateUIObject(s, name, parent);
  // Passing one anchor as both minimum and maximum pins the rectangle to a point, so its size does
  // not stretch with the parent.
  r->Set(anchor, anchor, pivot, pos, size);
  r->gameObject().SetLayer(Layers::kUI);
  return r;
}

platform::Image* CanvasKit::Panel(RectTransform& r, const Vec4& colour) {
  auto* img = r.gameObject().AddComponent<platform::Image>();
  img->sprite = UISprites::RoundedPanel();
  img->type = platform::Image::Type::Sliced;
  img->sliceBorder = Vec4(24.0f);
  img->color = colour;
  return img;
}

platform::Text* CanvasKit::Label(platform::Scene& s, RectTransform* parent, const std::string& text, float size,
                                 const Vec4& colour, float outline) {
  RectTransform* r = platform::CreateUIObject(s, "Text", parent);
  r->Stretch();
  auto* t = r->gameObject().AddComponent<platform::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = colour;
  t->outlineWidth = outline;
  t->outlineColor = kInk;
  t->wrap = false;
  t->bestFit = true;  // a long name or another language shrinks to fit rather than spill
  t->minFontSize = 12.0f;
  return t;
}

platform::Image* CanvasKit::Icon(platform::Scene& s, RectTransform* parent, std::shared_ptr<platform::Sprite> sprite,
                                 Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform* r = Rect(s, "Icon", parent, anchor, Vec2(0.5f), pos, size);
  auto* img = r->gameObject().AddComponent<platform::Image>();
  img->sprite = std::move(sprite);
  // Icons take no pointer hits, so a tap on one can reach the button it decorates.
  img->raycastTarget = false;
  return img;
}

RectTransformLerp* CanvasKit::Slider(platform::Scene& s, RectTransform* parent, const std::string& name, Vec2 anchor,
                                     Vec2 pivot, Vec2 shown, Vec2 hidden, Vec2 size, bool startShown, float time) {
  // The holder covers the parent, and both templates use the panel's own anchor, pivot and size,
  // so a pose means the same place for template and panel.
  RectTransform* poses = PosesOf(s, *parent);
  RectTransform* show = Rect(s, name + " ShowPos", poses, anchor, pivot, shown, size);
  RectTransform* hide = Rect(s, name + " HidePos", poses, anchor, pivot, hidden, size);
  RectTransform* panel = Rect(s, name, parent, anchor, pivot, startShown ? shown : hidden, size);
  auto* lerp = panel->gameObject().AddComponent<RectTransformLerp>();
  lerp->rectTransform = panel;
  lerp->showPos = show;
  lerp->hidePos = hide;
  lerp->showTime = lerp->hideTime = time;
  // The flag has to agree with the pose the panel was just created in; HideBeyondEdge also relies
  // on it to tell whether the panel is hidden.
  lerp->hide = !startShown;
  return lerp;
}

// The slider's rectTransform must resolve, as it does for one built by Slider, because the result
// is a reference.
RectTransform& CanvasKit::RectOf(RectTransformLerp& l) { return *l.rectTransform.Get(); }

void CanvasKit::HideBeyondEdge(RectTransformLerp& slider, float side) {
  RectTransform* hidden = slider.hidePos.Get();
  if (!hidden) return;
  const Vec2 size = hidden->sizeDelta();
  // For side 1 the anchor x is 1 and the pivot x is 0, so the panel's left edge sits 80 units
  // right of the parent's right edge. For side -1 the anchor x is 0, the pivot x is 1 and the
  // offset is -80, which mirrors this on the left. The panel's width never enters the sum.
  const float edge = side > 0.0f ? 1.0f : 0.0f;
  const Vec2 y(0.0f, hidden->anchoredPosition().y);
  hidden->Set(Vec2(edge, hidden->anchorMin().y), Vec2(edge, hidden->anchorMax().y), Vec2(1.0f - edge, 0.5f),
              Vec2(side * 80.0f, 0.0f) + y, size);
  // Only the template has moved so far. Using it as both start and end brings a hidden panel to
  // the new pose, while a shown one stays put.
  if (slider.hide) RectTransformLerp::Lerp(slider.rectTransform.Get(), hidden, hidden, 1.0f, false);
}

platform::Button* CanvasKit::Tappable(RectTransform& r, platform::Image* graphic) {
  auto* b = r.gameObject().AddComponent<platform::Button>();
  b->targetGraphic = graphic;
  return b;
}

platform::Button* CanvasKit::TextButton(platform::Scene& s, RectTransform* parent, const std::string& name,
                                        const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size,
                                        const Vec4& colour, float fontSize) {
  RectTransform* r = Rect(s, name, parent, anchor, Vec2(0.5f), pos, size);
  // Panel runs first because the image it returns becomes the button's target graphic.
  platform::Button* b = Tappable(*r, Panel(*r, colour));
  Label(s, r, caption, fontSize, Vec4(1.0f), 8.0f);
  return b;
}

platform::Text* CanvasKit::Say(platform::Text* t, const std::string& id) { return LocalizedText::On(t, id); }

platform::Button* CanvasKit::Say(platform::Button* b, const std::string& id) {
  // The caption is found by searching the button's children, where TextButton puts its label. A
  // null button is passed straight back.
  if (b) LocalizedText::On(b->gameObject().GetComponentInChildren<platform::Text>(), id);
  return b;
}

}  // namespace game
