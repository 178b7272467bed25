/*
 * Builds the pause, settings, credits and quit screens, and connects them to the menu, lobby and
 * sound that already exist. The settings canvas comes before the pause canvas, which keeps a
 * pointer to it, and before the gear, which opens it. Buttons and labels are handed to the canvas
 * components, which run the screens. The listeners added here mostly hold a Ref and check it on
 * every call, so an event that arrives after its target is gone does nothing.
 */
#include "content/PauseScreens.h"

#include <string>
#include <utility>
#include <vector>

#include "content/CanvasKit.h"
#include "content/Palette.h"
#include "content/RaceHudLayout.h"
#include "content/UISprites.h"
#include "feedback/HapticFeedback.h"
#include "feedback/SoundManager.h"
#include "frontend/BackNavigation.h"
#include "frontend/FitInParent.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/PauseCanvas.h"
#include "frontend/QuitQuestion.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SearchPlayersCanvas.h"
#include "frontend/SelectCountryCanvas.h"
#include "frontend/SelectSkinCanvas.h"
#include "frontend/SettingsCanvas.h"
#include "frontend/UIManager.h"
#include "frontend/UISlider.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::RectTransform;
using platform::Vec2;
using platform::Vec4;

namespace {

// What the game is made with, and each one's licence.
const std::vector<std::pair<std::string, std::string>> kCredits = {
    {"SDL2 and SDL2_mixer", "zlib"}, {"libepoxy", "MIT"},         {"GLM", "MIT"},
    {"Bullet Physics", "zlib"},      {"Recast & Detour", "zlib"}, {"nlohmann/json", "MIT"},
    {"stb", "public domain / MIT"},  {"fontconfig", "MIT"},       {"DejaVu fonts", "Bitstream Vera"}};

// Made for portrait: a wide screen scales the panel down to fit.
void Fit(RectTransform& panel) { panel.gameObject().AddComponent<FitInParent>()->m_Rect = &panel; }

// A full-screen dimmer that takes every touch under it (the joystick too).
platform::GameObject* Shade(platform::Scene& s, RectTransform* root, float alpha) {
  // Stretched over the whole canvas and inactive until its screen opens. Callers create it before
  // their panel, so it draws behind the panel yet over whatever was created earlier.
  RectTransform* r = platform::CreateUIObject(s, "Shade", root);
  r->Stretch();
  auto* img = r->gameObject().AddComponent<platform::Image>();
  img->color = Vec4(0.16f, 0.13f, 0.32f, alpha);
  r->gameObject().SetActive(false);
  return &r->gameObject();
}

// `id` names the words; an empty id leaves the text as given.
platform::Text* Caption(platform::Scene& s, RectTransform* parent, const std::string& id, Vec2 anchor, Vec2 pos,
                        Vec2 size, float fontSize, const std::string& text = "") {
  // The pivot is the middle of the box, so `pos` gives the caption's centre as seen from the
  // anchor.
  RectTransform* r = CanvasKit::Rect(s, "Caption", parent, anchor, Vec2(0.5f), pos, size);
  platform::Text* t = CanvasKit::Label(s, r, text, fontSize, CanvasKit::kInk, 0.0f);
  if (!id.empty()) CanvasKit::Say(t, id);
  // The words depend on the language, so a long translation shrinks instead of spilling out of its
  // box.
  t->bestFit = true;
  return t;
}

// TextButton hands back the button alone, so its label is looked up among the children.
platform::Text* CaptionOf(platform::Button* b) { return b->gameObject().GetComponentInChildren<platform::Text>(); }

// Builds a slider from a track, a fill and a knob. The fill and the knob ignore raycasts, so a
// touch anywhere on them lands on the track, where the UISlider sits.
UISlider* VolumeSlider(platform::Scene& s, RectTransform* parent, Vec2 anchor, Vec2 pos) {
  RectTransform* track = CanvasKit::Rect(s, "Slider", parent, anchor, Vec2(0.5f), pos, Vec2(480, 80));
  CanvasKit::Panel(*track, Vec4(0.16f, 0.13f, 0.32f, 0.18f));
  RectTransform* fill = platform::CreateUIObject(s, "Fill", track);
  // Anchored to the full track with its pivot on the left edge, so the fill grows from the left.
  fill->Set(Vec2(0, 0), Vec2(1, 1), Vec2(0, 0.5f), Vec2(0), Vec2(0));
  CanvasKit::Panel(*fill, Palette::Get("mint"))->raycastTarget = false;
  // Anchored to the right end, which is the full position, until the slider places it. At 96 high
  // it stands out 8 above and below the 80 high track.
  RectTransform* knob = CanvasKit::Rect(s, "Knob", track, Vec2(1, 0.5f), Vec2(0.5f), Vec2(0), Vec2(96, 96));
  auto* k = knob->gameObject().AddComponent<platform::Image>();
  k->sprite = UISprites::Circle();
  k->color = Palette::Get("green");
  k->raycastTarget = false;
  auto* slider = track->gameObject().AddComponent<UISlider>();
  slider->track = track;
  slider->fill = fill;
  slider->knob = knob;
  return slider;
}

// Lays out the settings panel from top to bottom, then the credits page over it, and gives the
// controls to the SettingsCanvas. What a control does is wired elsewhere: WireMix handles the
// sound and Build the render quality.
SettingsCanvas& BuildSettings(platform::Scene& s) {
  RectTransform* root = CanvasKit::Root(s, "SettingsCanvas", 30);
  auto* settings = root->gameObject().AddComponent<SettingsCanvas>();
  settings->shade = Shade(s, root, 0.5f);
  RectTransformLerp* lerp = CanvasKit::Slider(s, root, "SettingsPanel", Vec2(0.5f), Vec2(0.5f), Vec2(0, 0),
                                              Vec2(0, -2200), Vec2(980, 1700), false);
  settings->panel = lerp;
  RectTransform& panel = CanvasKit::RectOf(*lerp);
  Fit(panel);
  CanvasKit::Panel(panel, Vec4(1.0f));
  Caption(s, &panel, "settings.title", Vec2(0.5f, 1.0f), Vec2(0, -95), Vec2(700, 120), 90);

  const Vec4 lilac = Palette::Get("lilac"), green = Palette::Get("green");
  // The height of the current row, measured down from the panel's top edge. The rows end up at
  // -260, -520, -790, -1030, -1160 and -1290. A row with its controls on a second line needs a
  // bigger step than one with a button beside its title.
  float y = -260.0f;
  // The lambda captures `y` by reference and so uses its value at the time of the call. Lower `y`
  // before the next row, or two rows land on top of each other.
  auto row = [&](const std::string& name) {
    Caption(s, &panel, name, Vec2(0.0f, 1.0f), Vec2(315, y), Vec2(560, 90), 52)->alignment =
        platform::TextAnchor::MiddleLeft;
  };
  // The text is left empty here. The matching label is stored in the canvas next to the button, so
  // that it can show the current state.
  auto toggle = [&](const std::string& name, Vec2 pos, Vec2 size) {
    platform::Button* b =
        CanvasKit::TextButton(s, &panel, name, "", Vec2(0.0f, 1.0f), pos, size, Palette::Get("sky"), 48);
    CaptionOf(b)->bestFit = true;
    return b;
  };

  row("settings.music");
  settings->musicSlider = VolumeSlider(s, &panel, Vec2(0.0f, 1.0f), Vec2(460, y - 100));
  settings->musicMuteButton = toggle("MusicMute", Vec2(870, y - 100), Vec2(170, 100));
  settings->musicMuteLabel = CaptionOf(settings->musicMuteButton.Get());
  y -= 260.0f;
  row("settings.effects");
  settings->effectsSlider = VolumeSlider(s, &panel, Vec2(0.0f, 1.0f), Vec2(460, y - 100));
  settings->effectsMuteButton = toggle("EffectsMute", Vec2(870, y - 100), Vec2(170, 100));
  settings->effectsMuteLabel = CaptionOf(settings->effectsMuteButton.Get());
  y -= 270.0f;
  row("settings.graphics");
  const char* levels[] = {"Low", "Medium", "High"};
  // The buttons stand at x = 230, 490 and 750. A step of 260 with a width of 240 leaves 20 between
  // them. They are pushed as low, medium, high, so the position in `qualityButtons` tells the
  // level.
  for (int i = 0; i < 3; ++i) {
    platform::Button* b = CanvasKit::TextButton(s, &panel, std::string("Quality") + levels[i], "", Vec2(0.0f, 1.0f),
                                                Vec2(230 + i * 260.0f, y - 100), Vec2(240, 100), lilac, 44);
    CanvasKit::Say(CaptionOf(b), std::string("settings.") + (i == 0   ? "low"
                                                             : i == 1 ? "medium"
                                                                      : "high"))
        ->bestFit = true;
    settings->qualityButtons.push_back(b);
  }
  y -= 240.0f;
  row("settings.lessMotion");
  settings->reducedMotionButton = toggle("ReducedMotion", Vec2(790, y), Vec2(240, 100));
  settings->reducedMotionLabel = CaptionOf(settings->reducedMotionButton.Get());
  y -= 130.0f;
  row("settings.vibration");
  settings->vibrationButton = toggle("Vibration", Vec2(790, y), Vec2(240, 100));
  settings->vibrationLabel = CaptionOf(settings->vibrationButton.Get());
  y -= 130.0f;
  row("settings.language");
  settings->languageButton = toggle("Language", Vec2(790, y), Vec2(300, 100));
  settings->languageLabel = CaptionOf(settings->languageButton.Get());

  // The two lower buttons hang from the bottom edge and don't follow `y`. They stand 460 apart and
  // are 400 wide, which leaves 60 between them. A further settings row has to end above them.
  settings->creditsButton = CanvasKit::Say(CanvasKit::TextButton(s, &panel, "CreditsButton", "", Vec2(0.5f, 0.0f),
                                                                 Vec2(-230, 210), Vec2(400, 130), lilac, 56),
                                           "settings.credits");
  settings->backButton = CanvasKit::Say(
      CanvasKit::TextButton(s, &panel, "SettingsBack", "", Vec2(0.5f, 0.0f), Vec2(230, 210), Vec2(400, 130), green, 64),
      "common.back");
  // The empty id keeps this caption out of the translated words, so the name and version read the
  // same in every language.
  Caption(s, &panel, "", Vec2(0.5f, 0.0f), Vec2(0, 70), Vec2(700, 60), 36,
          std::string("Tumblemates ") + TUMBLEMATES_VERSION);

  // Created after the settings panel, with the same size and an opaque background, so it covers
  // that panel completely once it is in. It waits 2200 to the side, while the settings panel waits
  // 2200 below.
  RectTransformLerp* credits = CanvasKit::Slider(s, root, "CreditsPanel", Vec2(0.5f), Vec2(0.5f), Vec2(0, 0),
                                                 Vec2(2200, 0), Vec2(980, 1700), false);
  settings->creditsPanel = credits;
  RectTransform& page = CanvasKit::RectOf(*credits);
  Fit(page);
  CanvasKit::Panel(page, Vec4(1, 1, 1, 1.0f));
  Caption(s, &page, "credits.title", Vec2(0.5f, 1.0f), Vec2(0, -95), Vec2(700, 120), 90);
  RectTransform* body = CanvasKit::Rect(s, "Body", &page, Vec2(0.5f), Vec2(0.5f), Vec2(0, 20), Vec2(880, 1100));
  platform::Text* text = CanvasKit::Label(s, body, "", 44, CanvasKit::kInk, 0.0f);
  text->wrap = true;
  settings->creditsText = text;
  // The list goes over as pairs of name and licence, while the label above starts empty, so the
  // page's text is put together by the canvas.
  settings->credits = kCredits;
  settings->creditsBackButton = CanvasKit::Say(
      CanvasKit::TextButton(s, &page, "CreditsBack", "", Vec2(0.5f, 0.0f), Vec2(0, 140), Vec2(400, 130), green, 64),
      "common.back");
  return *settings;
}

// Builds the corner button, the pause panel, the question before leaving and the count before play
// goes on. They share one canvas, so their order of creation decides what covers what.
PauseCanvas& BuildPause(platform::Scene& s, SettingsCanvas& settings) {
  RectTransform* root = CanvasKit::Root(s, "PauseCanvas", 20);
  auto* pause = root->gameObject().AddComponent<PauseCanvas>();
  pause->settingsCanvas = &settings;

  // The corner button, top right: far from the stick's lower part of the screen.
  RectTransformLerp* corner = CanvasKit::Slider(s, root, "PauseButton", Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f),
                                                Vec2(-40, -60), Vec2(260, -60), Vec2(140, 140), false, 0.3f);
  // The pivot is the top right corner. Shown, the button ends 40 inside the screen's right edge;
  // hidden at +260, its left side is 260 - 140 = 120 beyond that edge, fully out of sight.
  RectTransform& cornerRect = CanvasKit::RectOf(*corner);
  pause->pauseButtonRect = corner;
  pause->pauseButton = CanvasKit::Tappable(cornerRect, CanvasKit::Panel(cornerRect, Vec4(1, 1, 1, 0.92f)));
  CanvasKit::Label(s, &cornerRect, "II", 76, CanvasKit::kInk, 0.0f);

  // Created after the corner button and before the panel, so while it is active it covers the
  // button and takes its touches, but leaves the panel free.
  pause->shade = Shade(s, root, 0.45f);
  RectTransformLerp* lerp = CanvasKit::Slider(s, root, "PausePanel", Vec2(0.5f), Vec2(0.5f), Vec2(0, 60), Vec2(0, 2200),
                                              Vec2(820, 980), false);
  pause->panel = lerp;
  RectTransform& panel = CanvasKit::RectOf(*lerp);
  Fit(panel);
  CanvasKit::Panel(panel, Vec4(1, 1, 1, 0.97f));
  Caption(s, &panel, "pause.title", Vec2(0.5f, 1.0f), Vec2(0, -110), Vec2(640, 140), 100);
  // The three buttons are 220 apart and 170 high, which leaves 50 between them.
  pause->resumeButton = CanvasKit::Say(CanvasKit::TextButton(s, &panel, "Resume", "", Vec2(0.5f, 1.0f), Vec2(0, -330),
                                                             Vec2(640, 170), Palette::Get("green"), 84),
                                       "pause.resume");
  pause->settingsButton =
      CanvasKit::Say(CanvasKit::TextButton(s, &panel, "Settings", "", Vec2(0.5f, 1.0f), Vec2(0, -550), Vec2(640, 170),
                                           Palette::Get("lilac"), 76),
                     "pause.settings");
  pause->leaveButton = CanvasKit::Say(CanvasKit::TextButton(s, &panel, "Leave", "", Vec2(0.5f, 1.0f), Vec2(0, -770),
                                                            Vec2(640, 170), Palette::Get("coral"), 70),
                                      "pause.leave");

  // Comes after the pause panel and so lies over it. It arrives from below, while the panel comes
  // from above.
  RectTransformLerp* question = CanvasKit::Slider(s, root, "LeaveQuestion", Vec2(0.5f), Vec2(0.5f), Vec2(0, 60),
                                                  Vec2(0, -2200), Vec2(900, 620), false);
  pause->leaveQuestion = question;
  RectTransform& box = CanvasKit::RectOf(*question);
  Fit(box);
  CanvasKit::Panel(box, Vec4(1, 1, 1, 1.0f));
  Caption(s, &box, "leave.question", Vec2(0.5f, 1.0f), Vec2(0, -110), Vec2(700, 130), 96);
  Caption(s, &box, "leave.warning", Vec2(0.5f, 1.0f), Vec2(0, -240), Vec2(800, 90), 56);
  // The buttons sit 210 to either side of the middle and are 360 wide, leaving 60 between the one
  // that leaves and the one that stays.
  pause->leaveYesButton =
      CanvasKit::Say(CanvasKit::TextButton(s, &box, "LeaveYes", "", Vec2(0.5f, 0.0f), Vec2(-210, 130), Vec2(360, 160),
                                           Palette::Get("coral"), 72),
                     "leave.yes");
  pause->leaveNoButton = CanvasKit::Say(CanvasKit::TextButton(s, &box, "LeaveNo", "", Vec2(0.5f, 0.0f), Vec2(210, 130),
                                                              Vec2(360, 160), Palette::Get("green"), 72),
                                        "common.stay");

  // Hangs from the canvas and not from the panel, so the count can be seen after the panel has
  // slid away. It is created last to draw on top, and its empty text shows nothing until a count
  // starts.
  RectTransform* count = CanvasKit::Rect(s, "ResumeCount", root, Vec2(0.5f), Vec2(0.5f), Vec2(0, 250), Vec2(600, 400));
  pause->resumeCountdownText = CanvasKit::Label(s, count, "", 260, Palette::Get("butter"), 14.0f);
  return *pause;
}

// The menu's gear: between the counters, sliding with the rest of the menu.
void BuildGear(platform::Scene& s, UIManager& ui, SettingsCanvas& settings) {
  // Without a main menu there is nothing to hang the gear on, so it is left out and the settings
  // open from the pause panel alone.
  MainMenuCanvas* menu = ui.mainMenuCanvas.Get();
  if (!menu) return;
  auto* root = menu->gameObject().GetComponent<RectTransform>();
  RectTransformLerp* gear = CanvasKit::Slider(s, root, "SettingsGear", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -60),
                                              Vec2(0, 300), Vec2(300, 120), true);
  RectTransform& r = CanvasKit::RectOf(*gear);
  platform::Button* b = CanvasKit::Tappable(r, CanvasKit::Panel(r, Palette::Get("lilac")));
  CanvasKit::Say(CanvasKit::Label(s, &r, "", 50, Vec4(1.0f), 6.0f), "menu.settings")->bestFit = true;
  // The listener keeps a Ref, so a tap after the settings canvas is gone does nothing.
  platform::Ref<SettingsCanvas> ref(&settings);
  b->onClick.AddPersistentListener([ref] {
    if (SettingsCanvas* c = ref.Get()) c->Show();
  });
  // Joins the rects that the menu slides, at the back, because the quit question relies on the
  // title being `rects[0]`.
  menu->rects.push_back(gear);
}

// Links the settings and the sound in both directions without either knowing the other. When the
// settings show, the current volumes and mutes are read from the SoundManager; when a control
// changes, the new value is sent back to it.
void WireMix(SettingsCanvas& settings, SoundManager& sound) {
  platform::Ref<SoundManager> ref(&sound);
  platform::Ref<SettingsCanvas> self(&settings);
  // Reading the values at each showing means the sliders start from the real mix, even if it was
  // changed elsewhere in between. Both ends have to be alive for that.
  settings.onShowing.AddPersistentListener([ref, self] {
    SoundManager* s = ref.Get();
    SettingsCanvas* c = self.Get();
    if (s && c) c->ShowMix(s->MusicVolume(), s->EffectsVolume(), s->IsMusicMuted(), s->IsEffectsMuted());
  });
  settings.onMusicVolumeChanged.AddPersistentListener([ref](float v) {
    if (SoundManager* s = ref.Get()) s->SetMusicVolume(v);
  });
  settings.onEffectsVolumeChanged.AddPersistentListener([ref](float v) {
    if (SoundManager* s = ref.Get()) s->SetEffectsVolume(v);
  });
  settings.onMusicMutedChanged.AddPersistentListener([ref](bool m) {
    if (SoundManager* s = ref.Get()) s->SetMusicMuted(m);
  });
  settings.onEffectsMutedChanged.AddPersistentListener([ref](bool m) {
    if (SoundManager* s = ref.Get()) s->SetEffectsMuted(m);
  });
}

// Escape on the skin and country screens does what their own way out does.
void BackThrough(RectTransformLerp* panel, const std::string& buttonName, int priority) {
  // With no panel, or no button of the given name on it, no handler is added and Escape gets
  // nothing to do for that screen.
  if (!panel) return;
  platform::Button* button = nullptr;
  // The search includes inactive buttons, since the screens may still be closed while this runs.
  // The match is by object name, so renaming "Back" or "Done" on those screens would drop the
  // handler silently. If several share the name, the last one found is used.
  for (platform::Button* b : panel->gameObject().GetComponentsInChildren<platform::Button>(true))
    if (b->gameObject().name == buttonName) button = b;
  if (!button) return;
  auto* back = panel->gameObject().AddComponent<BackHandler>();
  back->priority = priority;
  platform::Ref<RectTransformLerp> panelRef(panel);
  platform::Ref<platform::Button> buttonRef(button);
  // Counts as open while the panel is not hidden and its button could really be tapped. Escape
  // therefore can't get past a button that is switched off or not interactable.
  back->isOpen = [panelRef, buttonRef] {
    const RectTransformLerp* p = panelRef.Get();
    const platform::Button* b = buttonRef.Get();
    return p && b && !p->hide && b->isActiveAndEnabled() && b->IsInteractable();
  };
  // Invokes the button's own click event, so Escape runs the same listeners as a tap and can't
  // fall out of step with them.
  back->back = [buttonRef] {
    if (platform::Button* b = buttonRef.Get()) b->onClick.Invoke();
  };
}

// Desktop only: a browser's tab is closed by the browser.
void BuildQuitQuestion(platform::Scene& s, UIManager& ui) {
#ifndef __EMSCRIPTEN__
  // The question belongs to the menu, so without a menu or its first panel it is not built. The
  // check also guards the `rects[0]` below.
  MainMenuCanvas* menu = ui.mainMenuCanvas.Get();
  if (!menu || menu->rects.empty()) return;
  RectTransform* root = CanvasKit::Root(s, "QuitCanvas", 30);
  auto* quit = root->gameObject().AddComponent<QuitQuestion>();
  // The title's panel stands for the whole menu, since the menu's parts slide together.
  quit->menuPanel = menu->rects[0];
  quit->shade = Shade(s, root, 0.5f);
  RectTransformLerp* lerp = CanvasKit::Slider(s, root, "QuitQuestion", Vec2(0.5f), Vec2(0.5f), Vec2(0, 0),
                                              Vec2(0, -2200), Vec2(860, 520), false);
  quit->panel = lerp;
  RectTransform& box = CanvasKit::RectOf(*lerp);
  CanvasKit::Panel(box, Vec4(1.0f));
  Caption(s, &box, "quit.question", Vec2(0.5f, 1.0f), Vec2(0, -120), Vec2(700, 140), 100);
  quit->quitButton = CanvasKit::Say(CanvasKit::TextButton(s, &box, "QuitYes", "", Vec2(0.5f, 0.0f), Vec2(-200, 130),
                                                          Vec2(340, 160), Palette::Get("coral"), 72),
                                    "quit.yes");
  quit->stayButton = CanvasKit::Say(CanvasKit::TextButton(s, &box, "QuitNo", "", Vec2(0.5f, 0.0f), Vec2(200, 130),
                                                          Vec2(340, 160), Palette::Get("green"), 72),
                                    "common.stay");
#else
  (void)s;
  (void)ui;
#endif
}

// Escape in the lobby gives up the search: the menu comes back through the usual reload.
void BackFromLobby(UIManager& ui, GameManager& gm) {
  // Both checks are needed before `rects[0]` is read: the lobby may not exist, or may have no
  // panel.
  SearchPlayersCanvas* lobby = ui.searchPlayersCanvas.Get();
  if (!lobby || lobby->rects.empty()) return;
  auto* back = lobby->gameObject().AddComponent<BackHandler>();
  back->priority = 10;
  platform::Ref<RectTransformLerp> panel(lobby->rects[0].Get());
  platform::Ref<GameManager> director(&gm);
  // Open while the lobby panel is showing and no stage is running. As soon as the stage starts,
  // Escape can no longer throw the player back to the menu from here.
  back->isOpen = [panel, director] {
    const RectTransformLerp* p = panel.Get();
    const GameManager* g = director.Get();
    return p && g && !p->hide && !g->m_IsStageRunning;
  };
  // Reaches the engine through the manager at the time of the call, so if the manager is gone
  // nothing is loaded.
  back->back = [director] {
    if (GameManager* g = director.Get()) g->scene().engine().LoadScene(0);
  };
}

}  // namespace

// Expects the menu, lobby, skin and country screens to be built already. It looks them up once,
// and one that is missing at this point simply goes without its Escape handling.
void PauseScreens::Build(platform::Scene& s, UIManager& ui, GameManager& gm, SoundManager& sound) {
  BuildQuitQuestion(s, ui);
  BackFromLobby(ui, gm);
  if (SelectSkinCanvas* skins = ui.selectSkinCanvas.Get(); skins && !skins->rects.empty())
    BackThrough(skins->rects[0].Get(), "Back", 20);
  // The country screen is searched for in the scene, inactive objects included, as it may be
  // closed at this moment.
  if (auto* flags = s.FindObjectOfType<SelectCountryCanvas>(true); flags && !flags->rects.empty())
    BackThrough(flags->rects[0].Get(), "Done", 20);
  RaceHudLayout::Build(s, gm);
  s.CreateObject("Haptics")->AddComponent<HapticFeedback>()->Listen(gm);
  // The settings come first because the pause canvas and the gear both need them. The pause canvas
  // listens to the race once all its parts are in place.
  SettingsCanvas& settings = BuildSettings(s);
  PauseCanvas& pause = BuildPause(s, settings);
  pause.Listen(gm);
  BuildGear(s, ui, settings);
  WireMix(settings, sound);
  // The engine is captured as a plain pointer and not as a Ref, so it has to outlive the settings
  // canvas.
  platform::Engine* engine = &s.engine();
  // The number is cast without a range check, so whoever raises this event must send a valid
  // RenderQuality value. The renderer is looked up at each change and not remembered from here.
  settings.onQualityChanged.AddPersistentListener([engine](int quality) {
    platform::ApplyRenderQuality(static_cast<platform::RenderQuality>(quality),
                                 engine->TryService<platform::Renderer>());
  });
  settings.gameObject().AddComponent<BackNavigation>();
}

}  // namespace game
