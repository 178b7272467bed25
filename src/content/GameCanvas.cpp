/*
 * Builds the in-game overlay: joystick, counters, result banners, stage labels, podium buttons,
 * tutorial and start countdown. Build creates the widgets through CanvasKit and small local
 * helpers, then stores them in the UIManager and the Podium, which it wires up but does not own.
 * Button clicks and slide endings are sent back to the UIManager. The countdown runs the other
 * way: an animation clip calls the methods of the BeginGameCountDown component, which Build
 * returns.
 */
#include "content/GameCanvas.h"

#include <string>

#include "characters/Joystick.h"
#include "content/CanvasKit.h"
#include "content/DesktopControls.h"
#include "content/Layers.h"
#include "content/Palette.h"
#include "content/UISprites.h"
#include "feedback/Podium.h"
#include "frontend/BumpScript.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/OrientationPose.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/Texts.h"
#include "frontend/UIManager.h"
#include "frontend/UIPulsation.h"
#include "match/BeginGameCountDown.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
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

namespace {

// A counter in a corner: icon, number, and a bump when it changes.
RectTransformLerp* Counter(platform::Scene& s, RectTransform* root, const std::string& name, bool left,
                           std::shared_ptr<platform::Sprite> icon, platform::Text*& text, BumpScript*& bump) {
  // Anchor and pivot share one top corner and x changes sign with the side, so the two counters
  // mirror each other. The resting place is 60 below the top edge; the hidden one, at +260 with a
  // height of 120, leaves the panel wholly above it.
  const Vec2 anchor(left ? 0.0f : 1.0f, 1.0f);
  const Vec2 pivot(left ? 0.0f : 1.0f, 1.0f);
  const float x = left ? 40.0f : -40.0f;
  RectTransformLerp* lerp =
      CanvasKit::Slider(s, root, name, anchor, pivot, Vec2(x, -60), Vec2(x, 260), Vec2(300, 120), true);
  RectTransform& panel = CanvasKit::RectOf(*lerp);
  CanvasKit::Panel(panel, Vec4(1, 1, 1, 0.92f))->raycastTarget = false;
  CanvasKit::Icon(s, &panel, std::move(icon), Vec2(0.0f, 0.5f), Vec2(62, 0), Vec2(92, 92));
  RectTransform* textRect = CanvasKit::Rect(s, "Count", &panel, Vec2(0.5f), Vec2(0.5f), Vec2(45, 0), Vec2(190, 110));
  // The label and the bump go back through reference parameters, overwriting what the caller's
  // variables held.
  text = CanvasKit::Label(s, textRect, "0", 64, Palette::Get("ink"), 0.0f);
  bump = panel.gameObject().AddComponent<BumpScript>();
  // Rest is scale 1 at both ends: a counter that never bumped must still show.
  bump->bumbScaleCurve = platform::AnimationCurve::Smooth({{0.0f, 1.0f}, {0.3f, 1.25f}, {1.0f, 1.0f}});
  bump->bumbSpeed = 2.0f;
  return lerp;
}

// A big result word that drops in from the top.
RectTransformLerp* Banner(platform::Scene& s, RectTransform* root, const std::string& name, const std::string& wordId,
                          const Vec4& colour, platform::Text*& text) {
  // Waits 1500 above the centre and comes to rest at 380 above it.
  RectTransformLerp* lerp = CanvasKit::Slider(s, root, name, Vec2(0.5f, 0.5f), Vec2(0.5f), Vec2(0, 380), Vec2(0, 1500),
                                              Vec2(980, 240), false, 0.6f);
  text = CanvasKit::Say(CanvasKit::Label(s, &CanvasKit::RectOf(*lerp), "", 150, colour, 12.0f), wordId);
  return lerp;
}

// Below the podium on a tall screen, in the corner beside it on a wide one: never over the
// front row.
RectTransformLerp* TapButton(platform::Scene& s, RectTransform* root, const std::string& name,
                             const std::string& captionId, const Vec4& colour) {
  RectTransformLerp* lerp = CanvasKit::Slider(s, root, name, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0, 150), Vec2(0, -400),
                                              Vec2(560, 180), false);
  auto* pose = lerp->gameObject().AddComponent<OrientationPose>();
  pose->m_Slider = lerp;
  pose->m_PortraitPosition = Vec2(0, 150);
  // On a wide screen the button hangs from the bottom right corner: its centre is 320 in and half
  // its width is 280, which leaves a margin of 40.
  pose->m_LandscapeAnchor = Vec2(1.0f, 0.0f);
  pose->m_LandscapePosition = Vec2(-320, 150);
  RectTransform& panel = CanvasKit::RectOf(*lerp);
  platform::Image* bg = CanvasKit::Panel(panel, colour);
  // Sits on the same object as the slider, because Build finds the button again through the
  // returned container.
  auto* button = panel.gameObject().AddComponent<platform::Button>();
  button->targetGraphic = bg;
  CanvasKit::Say(CanvasKit::Label(s, &panel, "", 84, Vec4(1.0f), 8.0f), captionId)->bestFit = true;
  auto* pulse = panel.gameObject().AddComponent<UIPulsation>();
  pulse->rectTransform = &panel;
  pulse->ignoreOriginalPos = true;  // the slide owns the position; the pulse only breathes
  // Starts and ends at 0, so one breath joins the next without a jump in size.
  pulse->scaleCurve = platform::AnimationCurve::Smooth({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, true);
  pulse->amplitudeScale = 0.05f;
  return lerp;
}

// Makes the clip that runs the whole countdown: 3, 2 and 1 at 0.3, 1.3 and 2.3 seconds, the go
// word at 3.3 and an empty text at 4.1. Events change the text and call the component, while a
// separate track scales the number, so the times in both loops must stay equal.
std::shared_ptr<platform::AnimationClip> CountdownClip() {
  auto clip = std::make_shared<platform::AnimationClip>("Countdown");
  // Wraps a call on the countdown component as a clip event. The component is looked up on the
  // animated object each time, so the clip keeps no pointer to it, and the event does nothing if
  // the component is absent.
  auto on = [](auto fn) {
    return [fn](platform::GameObject& root) {
      if (auto* c = root.GetComponent<BeginGameCountDown>()) fn(*c);
    };
  };
  const char* numbers[] = {"3", "2", "1"};
  for (int i = 0; i < 3; ++i) {
    const float t = 0.3f + i * 1.0f;
    clip->AddEvent(t, on([n = std::string(numbers[i])](BeginGameCountDown& c) {
                     c.SetText(n);
                     c.CountSound();
                   }));
  }
  // The word is fetched when the event fires, not when the clip is built, so it follows the text
  // table in use at that moment.
  clip->AddEvent(3.3f, on([](BeginGameCountDown& c) {
                   c.SetText(Texts::Get("race.go"));
                   c.GOSound();
                   c.GameMusic();
                 }));
  // Finished is called at the same time as the go word appears, 0.8 seconds before that word is
  // cleared.
  clip->AddEvent(3.3f, on([](BeginGameCountDown& c) { c.Finished(); }));
  clip->AddEvent(4.1f, on([](BeginGameCountDown& c) { c.SetText(""); }));
  // Each number pops in big and settles.
  platform::AnimationCurve scale;
  // Four pops, one more than the numbers, since i = 3 lands on the go word at 3.3 seconds. Each
  // starts at 1.6, dips to 0.95 after 0.18 seconds and settles at 1 after 0.3.
  for (int i = 0; i < 4; ++i) {
    const float t = 0.3f + i * 1.0f;
    scale.AddKey(t, 1.6f);
    scale.AddKey(t + 0.18f, 0.95f);
    scale.AddKey(t + 0.3f, 1.0f);
  }
  clip->AddFloatTrack("Text", "scale", scale, [](platform::GameObject& go, float v) {
    if (auto* r = go.GetComponent<RectTransform>()) r->SetLocalScale(platform::Vec3(v, v, 1.0f));
  });
  // Slightly longer than the last event at 4.1 seconds, so the event that clears the text lies
  // inside the clip.
  clip->SetLength(4.2f);
  return clip;
}

}  // namespace

// The order of the steps matters: later siblings are added over earlier ones, and the locals text
// and bump are reused. The main menu has to be in ui.mainMenuCanvas before the call if the coin
// counter is to move there. podium may be null, in which case no place label is made.
BeginGameCountDown* GameCanvas::Build(platform::Scene& s, UIManager& ui, Podium* podium) {
  RectTransform* root = CanvasKit::Root(s, "GameCanvas", 10);

  // The joystick covers the lower part of the screen; ring and knob float where a drag starts.
  RectTransform* area = platform::CreateUIObject(s, "Joystick", root);
  // Stretched by its anchors over the full width and the lower 72% of the height, with zero
  // offsets, so it follows the screen size.
  area->Set(Vec2(0, 0), Vec2(1, 0.72f), Vec2(0.5f), Vec2(0), Vec2(0));
  auto* catcher = area->gameObject().AddComponent<platform::Image>();
  // Fully transparent: the image is there to give the area something a touch can hit, not to be
  // seen.
  catcher->color = Vec4(1, 1, 1, 0.0f);
  auto* stick = area->gameObject().AddComponent<Joystick>();
  stick->canvasScaler = root;
  stick->maxRange = 130.0f;
  // Ring and knob are children of the root, not of the area, so switching the area off does not
  // switch them off. Their images start disabled instead.
  RectTransform* ring = CanvasKit::Rect(s, "Ring", root, Vec2(0, 0), Vec2(0.5f), Vec2(0), Vec2(300, 300));
  auto* ringImg = ring->gameObject().AddComponent<platform::Image>();
  ringImg->sprite = UISprites::Ring();
  ringImg->color = Vec4(1, 1, 1, 0.7f);
  // The ring and the knob lie over the area, so they must not take the touches meant for it.
  ringImg->raycastTarget = false;
  ringImg->SetEnabled(false);
  RectTransform* knob = CanvasKit::Rect(s, "Knob", root, Vec2(0, 0), Vec2(0.5f), Vec2(0), Vec2(150, 150));
  auto* knobImg = knob->gameObject().AddComponent<platform::Image>();
  knobImg->sprite = UISprites::Circle();
  knobImg->color = Vec4(1, 1, 1, 0.85f);
  knobImg->raycastTarget = false;
  knobImg->SetEnabled(false);
  stick->tapBackgroundRect = ring;
  stick->tapBackgroundImg = ringImg;
  stick->tapStickRect = knob;
  stick->tapStickImg = knobImg;
  // On the same object as the stick, so keys and touch are switched on and off together.
  area->gameObject().AddComponent<DesktopControls>()->joystick = stick;
  ui.joystick = &area->gameObject();
  ui.m_JoystickComponent = stick;
  area->gameObject().SetActive(false);

  // Filled anew by each helper call below, so the values must be copied into ui before the next
  // call replaces them.
  platform::Text* text = nullptr;
  BumpScript* bump = nullptr;
  ui.trophyContainer = Counter(s, root, "TrophyContainer", true, UISprites::Trophy(), text, bump);
  ui.trophyTxt = text;
  ui.trophysContainerBump = bump;
  ui.coinsContainer = Counter(s, root, "CoinsContainer", false, UISprites::Coin(), text, bump);
  // The coin counter belongs to the main menu (third child), so the skin screen can borrow it.
  if (MainMenuCanvas* menu = ui.mainMenuCanvas.Get()) {
    // If there is no main menu, the counter stays on this canvas. The sibling index below counts
    // from 0, so 2 is the third place, and it relies on the menu's first two children being there
    // already.
    ui.coinsContainer->gameObject().GetComponent<RectTransform>()->SetParent(
        menu->gameObject().GetComponent<RectTransform>(), false);
    ui.coinsContainer->transform().SetSiblingIndex(2);
  }
  ui.coinsTxt = text;
  ui.coinsContainerBump = bump;
  // The listeners hold this reference and ask for the manager each time they run, so an event that
  // arrives after the manager is gone does nothing.
  platform::Ref<UIManager> uiRef(&ui);
  ui.coinsContainer->onShowLerpEnded.AddPersistentListener([uiRef] {
    if (UIManager* u = uiRef.Get()) u->OnCoinsContainerShow();
  });
  ui.trophyContainer->onShowLerpEnded.AddPersistentListener([uiRef] {
    if (UIManager* u = uiRef.Get()) u->OnTrophysContainerShow();
  });

  ui.m_QualifiedLabelRect = Banner(s, root, "QualifiedLabel", "race.qualified", Palette::Get("green"), text);
  ui.m_QualifiedLabel = text;
  // Just the container of this banner is kept; its label is left in text and not stored in ui.
  ui.m_NotQualifiedLabelRect = Banner(s, root, "NotQualifiedLabel", "race.eliminated", Palette::Get("coral"), text);

  // Stage name and the waiting line between stages.
  ui.m_StageNLabelContainer = CanvasKit::Slider(s, root, "StageNLabel", Vec2(0.5f), Vec2(0.5f), Vec2(0, 200),
                                                Vec2(-1400, 200), Vec2(1000, 160), false);
  // The sign names the side of the hidden place: the stage name waits at x = -1400 and the waiting
  // line at +1400, so the two come in from opposite sides.
  CanvasKit::HideBeyondEdge(*ui.m_StageNLabelContainer, -1.0f);
  ui.m_StageNLabel = CanvasKit::Label(s, &CanvasKit::RectOf(*ui.m_StageNLabelContainer), "", 96, Vec4(1.0f), 10.0f);
  ui.m_WaitingForPlayersLabelContainer = CanvasKit::Slider(s, root, "WaitingLabel", Vec2(0.5f), Vec2(0.5f), Vec2(0, 20),
                                                           Vec2(1400, 20), Vec2(1000, 120), false);
  CanvasKit::HideBeyondEdge(*ui.m_WaitingForPlayersLabelContainer, 1.0f);
  CanvasKit::Say(CanvasKit::Label(s, &CanvasKit::RectOf(*ui.m_WaitingForPlayersLabelContainer), "", 60, Vec4(1.0f)),
                 "race.waiting");

  // The human's place on the podium ("6th of 16"), under the counters and over the back row.
  if (podium) {
    RectTransformLerp* place = CanvasKit::Slider(s, root, "PodiumPlace", Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0, -290),
                                                 Vec2(0, 300), Vec2(560, 100), false, 0.5f);
    CanvasKit::Panel(CanvasKit::RectOf(*place), Vec4(0.16f, 0.13f, 0.32f, 0.85f))->raycastTarget = false;
    // A wide screen has room beside the podium, a tall one only above it.
    auto* pose = place->gameObject().AddComponent<OrientationPose>();
    // The portrait values repeat the anchor and resting place given to the slider above, so the
    // two have to be changed together.
    pose->m_Slider = place;
    pose->m_PortraitAnchor = Vec2(0.5f, 1.0f);
    pose->m_PortraitPosition = Vec2(0, -290);
    pose->m_LandscapeAnchor = Vec2(0.0f, 0.5f);
    // Measured from the left edge to the centre of a label 560 wide, which leaves a margin of 340
    // - 280 = 60.
    pose->m_LandscapePosition = Vec2(340, 0);
    podium->m_PlaceLabelContainer = place;
    podium->m_PlaceLabel = CanvasKit::Label(s, &CanvasKit::RectOf(*place), "", 70, Palette::Get("butter"), 0.0f);
  }
  ui.m_TapToContinueButtonContainer = TapButton(s, root, "TapToContinue", "podium.continue", Palette::Get("green"));
  ui.m_TapToExitButtonContainer = TapButton(s, root, "TapToExit", "podium.exit", Palette::Get("coral"));
  // Relies on TapButton putting the button on the container's own object; GetComponent's result is
  // used without a null test.
  ui.m_TapToContinueButtonContainer->gameObject().GetComponent<platform::Button>()->onClick.AddPersistentListener(
      [uiRef] {
        if (UIManager* u = uiRef.Get()) u->TapToContinueClicked();
      });
  ui.m_TapToExitButtonContainer->gameObject().GetComponent<platform::Button>()->onClick.AddPersistentListener([uiRef] {
    if (UIManager* u = uiRef.Get()) u->TapToExitClicked();
  });
  // Leaving takes two steps: the click is reported at once, and the end of the button's slide-out
  // is reported separately. The continue button has no second step.
  ui.m_TapToExitButtonContainer->onHideLerpEnded.AddPersistentListener([uiRef] {
    if (UIManager* u = uiRef.Get()) u->TapToExitContainerHidden();
  });

  // First-game tutorial: a tap hint that fades, over a short line of help.
  // The hint stands beside the runner, not on it; the line of help is low on the screen.
  ui.tutorialPanel = CanvasKit::Slider(s, root, "TutorialPanel", Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0, 420),
                                       Vec2(0, -700), Vec2(900, 560), false);
  // A wide screen shows the runner's tag low: the help line goes lower still.
  auto* tutorialPose = ui.tutorialPanel->gameObject().AddComponent<OrientationPose>();
  tutorialPose->m_Slider = ui.tutorialPanel.Get();
  tutorialPose->m_PortraitAnchor = Vec2(0.5f, 0.0f);
  tutorialPose->m_PortraitPosition = Vec2(0, 420);
  tutorialPose->m_LandscapeAnchor = Vec2(0.5f, 0.0f);
  // The panel is 560 high and the help line sits 60 above its lower edge. That puts the line's
  // centre at 420 - 280 + 60 = 200 above the bottom of a tall screen and at 70 on a wide one. With
  // a line height of 120, going more than 10 lower would cut it off.
  tutorialPose->m_LandscapePosition = Vec2(0, 290);
  RectTransform& tutorial = CanvasKit::RectOf(*ui.tutorialPanel);
  // At 310 right of centre with half its width 140, the hint ends exactly at the panel's right
  // edge of 450.
  ui.tutorialImg =
      CanvasKit::Icon(s, &tutorial, UISprites::TapHint(), Vec2(0.5f, 1.0f), Vec2(310, -190), Vec2(280, 280));
  RectTransform* help =
      CanvasKit::Rect(s, "Help", &tutorial, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0, 60), Vec2(900, 120));
  CanvasKit::Say(CanvasKit::Label(s, help, "", 56, Vec4(1.0f)), "race.help")->bestFit = true;

  // The start countdown: a clip drives the big number through the component's operations.
  // Over the course ahead on a tall screen; on a wide one, whose middle holds the HUD and the
  // rule card, off to the side.
  RectTransformLerp* place = CanvasKit::Slider(s, root, "CountdownPlace", Vec2(0.5f), Vec2(0.5f), Vec2(0, 250),
                                               Vec2(0, 250), Vec2(800, 400), true);
  auto* countdownPose = place->gameObject().AddComponent<OrientationPose>();
  countdownPose->m_Slider = place;
  countdownPose->m_PortraitAnchor = Vec2(0.5f);
  countdownPose->m_PortraitPosition = Vec2(0, 250);
  countdownPose->m_LandscapeAnchor = Vec2(0.5f);
  countdownPose->m_LandscapePosition = Vec2(-700, -20);
  RectTransform* countdown =
      CanvasKit::Rect(s, "Countdown", &CanvasKit::RectOf(*place), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(800, 400));
  auto* cd = countdown->gameObject().AddComponent<BeginGameCountDown>();
  cd->countdownText = CanvasKit::Label(s, countdown, "", 260, Palette::Get("butter"), 14.0f);
  // The animation must share the object with BeginGameCountDown, because the clip's events look
  // for that component on the object they are played on.
  auto* anim = countdown->gameObject().AddComponent<platform::Animation>();
  anim->SetClip(CountdownClip());
  cd->animator = anim;
  return cd;
}

}  // namespace game
