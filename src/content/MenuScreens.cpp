/*
 * Builds in code what the player sees before a race: a preview set far off in the world, the main
 * menu canvas and the lobby canvas. The steps create objects in the scene, add their components
 * and store what is needed later in the UIManager. The preview runs on two animators: one on the
 * container slides the character up and down, the other on the skin root plays the character's own
 * clips. The preview is built first, and its skin root is put into the Buttons that the main menu
 * step returns. On the canvases, later siblings draw over earlier ones, so the order of creation
 * matters.
 */
#include "content/MenuScreens.h"

#include <string>

#include "content/CanvasKit.h"
#include "content/Fireworks.h"
#include "content/Layers.h"
#include "content/LobbyCount.h"
#include "content/Palette.h"
#include "content/UISprites.h"
#include "frontend/AutoRotate.h"
#include "frontend/FitInParent.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/MainMenu_PlayerContainer_AnimatorEvents.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SearchPlayerItem.h"
#include "frontend/SearchPlayersCanvas.h"
#include "frontend/UIAutoRotate.h"
#include "frontend/UIManager.h"
#include "frontend/UIPulsation.h"
#include "match/Countries.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanoidClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// The preview stands apart from every course, seen only by its own camera.
const Vec3 kPreviewAt(400.0f, 40.0f, 0.0f);
// Shared by the slides and by the Down pose, so the held height is exactly the one a slide ends or
// starts at.
constexpr float kDownBy = 3.2f;  // how far the preview ducks out of the frame

// ---- the preview on its animated container ----

std::shared_ptr<platform::AnimationClip> Hold(const std::string& name, float y) {
  // The curve has the same height at both ends and the clip loops, so the pose keeps being written
  // for as long as the state lasts. The track finds its target by the path "Character", which must
  // stay the name of the container's child in BuildPreview.
  auto clip = std::make_shared<platform::AnimationClip>(name);
  clip->AddFloatTrack("Character", "y", platform::AnimationCurve::Constant(0.0f, 1.0f, y),
                      [](GameObject& go, float v) { go.transform().SetLocalPosition(Vec3(0.0f, v, 0.0f)); });
  clip->SetLoop(true);
  return clip;
}

// Moves the character between two heights with a soft start and stop, then reports the end of the
// move. `down` picks which of the two finish calls is made, so it must agree with the direction of
// `from` and `to`: 0 to -3.2 goes with true, -3.2 to 0 with false.
std::shared_ptr<platform::AnimationClip> Slide(const std::string& name, float from, float to, bool down) {
  constexpr float kTime = 0.55f;
  auto clip = std::make_shared<platform::AnimationClip>(name);
  clip->AddFloatTrack("Character", "y", platform::AnimationCurve::EaseInOut(0.0f, from, kTime, to),
                      [](GameObject& go, float v) { go.transform().SetLocalPosition(Vec3(0.0f, v, 0.0f)); });
  // The event sits on the last moment of the clip and receives the object that carries the
  // animator. BuildPreview puts the events component on that same container; without it the slide
  // still plays, but nobody is told that it ended.
  clip->AddEvent(kTime, [down](GameObject& root) {
    if (auto* events = root.GetComponent<MainMenu_PlayerContainer_AnimatorEvents>())
      down ? events->GoDownAnimationFinished() : events->GoUpAnimationFinished();
  });
  // Stated outright so that the ExitTime(1.0f) transitions, the last key of the curve and the
  // event all fall on 0.55 s.
  clip->SetLength(kTime);
  return clip;
}

// Makes a ring of four states, Up, GoDown, Down, GoUp and back to Up, steered by the one bool
// "GoDown". The static builds it on the first call, and later calls share the same controller.
std::shared_ptr<platform::AnimatorController> ContainerController() {
  static std::shared_ptr<platform::AnimatorController> c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>();
    ctl->AddBool("GoDown", false);
    const int up = ctl->AddState("Up", Hold("Up", 0.0f));
    const int goDown = ctl->AddState("GoDown", Slide("GoDown", 0.0f, -kDownBy, true));
    const int down = ctl->AddState("Down", Hold("Down", -kDownBy));
    const int goUp = ctl->AddState("GoUp", Slide("GoUp", -kDownBy, 0.0f, false));
    // The two slides can be left by exit time alone, so a bool that changes on the way doesn't cut
    // a move short. If GoDown is set and then cleared 0.2 s later, the slide still runs its full
    // 0.55 s, Down is entered, and its IfNot condition sends the character back up. No blending is
    // needed, because neighbouring clips meet at the same height: 0 or -3.2.
    ctl->AddTransition(up, goDown).If("GoDown").Duration(0.0f);
    ctl->AddTransition(goDown, down).ExitTime(1.0f).Duration(0.0f);
    ctl->AddTransition(down, goUp).IfNot("GoDown").Duration(0.0f);
    ctl->AddTransition(goUp, up).ExitTime(1.0f).Duration(0.0f);
    return ctl;
  }();
  return c;
}

std::shared_ptr<platform::Material> Unlit(const Vec4& colour) {
  return platform::Material::Create(colour, "menu", false);
}

GameObject* Box(platform::Scene& s, GameObject& parent, const std::string& name, const Vec3& at, const Vec3& size,
                std::shared_ptr<platform::Material> m) {
  GameObject* go = s.CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  platform::MeshRenderer::Add(*go, platform::ProceduralMeshes::Box(size), std::move(m));
  return go;
}

// Nothing is spawned here. The template pairs a name with a function that fills whatever root it
// is given, so the spots are relative to the place where the fireworks are made. The layer is
// passed on as kPreview because the preview camera draws no other.
platform::Template FireworksTemplate() {
  return {"MenuFireworks", [](GameObject& root) {
            // Left, right and high behind the preview.
            const Vec3 spots[] = {{-1.3f, 0.4f, -0.6f}, {1.3f, 0.4f, -0.6f}, {0.0f, 1.4f, -1.2f}};
            Fireworks::Add(root, spots, 1.0f, Layers::kPreview, true);
          }};
}

// A sunburst that turns behind the preview while a new skin is shown off.
GameObject* RevealBackground(platform::Scene& s, platform::Transform& preview) {
  // Three nested objects keep the turning apart from the tilts. The holder is tipped by 90 degrees
  // so that the spinner's y axis lies along z, towards the camera, and the face is tipped back by
  // -90. The two cancel out, so the sprite stands upright to the camera while it turns like a
  // wheel.
  GameObject* holder = s.CreateObject("ApplySkinRotatingBackground", &preview);
  holder->transform().SetLocalPosition(Vec3(0.0f, 1.0f, -1.5f));
  holder->transform().SetLocalRotation(platform::Euler(90.0f, 0.0f, 0.0f));  // its spin axis points at the camera
  GameObject* spinner = s.CreateObject("Spin", &holder->transform());
  spinner->AddComponent<AutoRotate>()->speed = 25.0f;
  GameObject* face = s.CreateObject("Burst", &spinner->transform());
  face->transform().SetLocalRotation(platform::Euler(-90.0f, 0.0f, 0.0f));
  face->transform().SetLocalScale(Vec3(9.0f));
  face->AddComponent<platform::SpriteRenderer>()->sprite = UISprites::Sunburst();
  // The layer is set once the children exist, so that the recursion reaches them. The burst then
  // stays inactive until a new skin is revealed.
  holder->SetLayerRecursively(Layers::kPreview);
  holder->SetActive(false);
  return holder;
}

// Builds the set, hands its camera, backdrop, animators, burst and fireworks to `ui`, and returns
// the skin root that Build passes on to its caller.
platform::Transform* BuildPreview(platform::Scene& s, UIManager& ui) {
  GameObject* set = s.CreateObject("MenuPreview");
  // The parts below are placed relative to this object, so moving kPreviewAt moves the whole set.
  set->transform().SetPosition(kPreviewAt);

  GameObject* camObject = s.CreateObject("PreviewCamera", &set->transform());
  camObject->transform().SetLocalPosition(Vec3(0.0f, 1.15f, 4.6f));
  // The camera stands at z = 4.6 and the backdrop at z = -3, with the character at 0 between them,
  // so the half turn about y makes it look back along z.
  camObject->transform().SetRotation(platform::Euler(6.0f, 180.0f, 0.0f));
  auto* cam = camObject->AddComponent<platform::Camera>();
  cam->fieldOfView = 42.0f;
  // Bit(10) gives 1024, the single bit of kPreview. An object of the set that is left on another
  // layer will not appear in the preview, hence the SetLayerRecursively calls below.
  cam->cullingMask = Layers::Bit(Layers::kPreview);
  cam->depth = 1.0f;
  ui.mainMenuPlayerPreviewCamera = cam;

  // Backdrop: a soft wall of candy stripes and a round stage under the character.
  GameObject* bg = s.CreateObject("Background", &set->transform());
  const char* stripes[] = {"lilac", "pink", "butter", "mint", "sky", "lavender"};
  // The stripes are centred at -7.5, -4.5, -1.5, 1.5, 4.5 and 7.5 and are 3 wide, so they touch
  // without overlapping and cover -9 to 9. Mixing in 35% white softens them: lilac's red of 0.74
  // becomes 0.74 * 0.65 + 0.35 = 0.831. A name the palette doesn't know would come out grey, not
  // fail.
  for (int i = 0; i < 6; ++i)
    Box(s, *bg, "Stripe", Vec3(-7.5f + 3.0f * static_cast<float>(i), 2.5f, -3.0f), Vec3(3.0f, 12.0f, 0.2f),
        Unlit(glm::mix(Palette::Get(stripes[i]), Vec4(1.0f), 0.35f)));
  // The stage is a child of the backdrop, so the one layer call and the one `ui.background` handle
  // cover both.
  GameObject* stage = s.CreateObject("Stage", &bg->transform());
  stage->transform().SetLocalPosition(Vec3(0.0f, -0.15f, 0.0f));
  platform::MeshRenderer::Add(*stage, platform::ProceduralMeshes::Cylinder(1.3f, 0.3f, 40),
                              platform::Material::Create(Palette::Get("white"), "menu/stage"));
  bg->SetLayerRecursively(Layers::kPreview);
  ui.background = bg;

  // The nesting keeps the two animators off each other's transforms. The container's animator
  // writes the height of "Character", while the dancer sits one level lower on the skin root.
  GameObject* container = s.CreateObject("PlayerContainer", &set->transform());
  container->AddComponent<MainMenu_PlayerContainer_AnimatorEvents>();
  GameObject* character = s.CreateObject("Character", &container->transform());
  GameObject* skin = s.CreateObject("SkinRoot", &character->transform());
  platform::BuildHumanoidSkeleton(s, skin->transform());
  auto* dancer = skin->AddComponent<platform::Animator>();
  dancer->SetController(platform::HumanoidClips::CharacterController());
  // Comes after the skeleton is built, so that the bones under the skin root get the preview layer
  // too.
  container->SetLayerRecursively(Layers::kPreview);
  auto* containerAnimator = container->AddComponent<platform::Animator>();
  containerAnimator->SetController(ContainerController());
  ui.playerContainerAnimator = containerAnimator;
  ui.m_PlayerAnimator = dancer;

  ui.m_ApplySkinRotatingBackground = RevealBackground(s, set->transform());
  platform::Transform* skinRoot = &skin->transform();

  GameObject* fireworksAt = s.CreateObject("FireworksSpawn", &set->transform());
  fireworksAt->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
  ui.m_MainMenuVictoryFireworksSpawnPosition = &fireworksAt->transform();
  ui.m_MainMenuVictoryFireworksPrefab = FireworksTemplate();
  return skinRoot;
}

// ---- the main menu ----

MenuScreens::Buttons BuildMainMenu(platform::Scene& s, UIManager& ui, Countries& countries) {
  // The parts are created from back to front and top to bottom, and the ones that slide are
  // collected at the end in `menu->rects`.
  RectTransform* root = CanvasKit::Root(s, "MainMenuCanvas", 5);
  auto* menu = root->gameObject().AddComponent<MainMenuCanvas>();
  menu->countries = &countries;

  // Title over the preview.
  RectTransformLerp* title = CanvasKit::Slider(s, root, "Title", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -230),
                                               Vec2(0, 400), Vec2(1000, 200), true);
  platform::Text* word =
      CanvasKit::Label(s, &CanvasKit::RectOf(*title), "TUMBLEMATES", 130, Palette::Get("butter"), 14.0f);
  // Lets the size of the title give way if the word doesn't fit its box at 130.
  word->bestFit = true;

  // Nickname and flag: the player's tag as the lobby and the course will show it.
  RectTransformLerp* tag = CanvasKit::Slider(s, root, "NicknameRow", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -450),
                                             Vec2(0, 300), Vec2(860, 140), true);
  RectTransform& row = CanvasKit::RectOf(*tag);
  // The flag is pinned to the left end of the row and the nickname field to the right. Their
  // widths of 170 and 670 leave a gap of 20 in the row's 860.
  RectTransform* flagButton =
      CanvasKit::Rect(s, "FlagButton", &row, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0, 0), Vec2(170, 130));
  platform::Image* flagFrame = CanvasKit::Panel(*flagButton, Vec4(1, 1, 1, 0.95f));
  auto* flag = flagButton->gameObject().AddComponent<platform::Button>();
  flag->targetGraphic = flagFrame;
  // Starts without a picture; the menu gets the image so that the flag can be filled in later.
  menu->playerCountryImg = CanvasKit::Icon(s, flagButton, nullptr, Vec2(0.5f), Vec2(0), Vec2(130, 88));
  RectTransform* field =
      CanvasKit::Rect(s, "NicknameField", &row, Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0, 0), Vec2(670, 130));
  CanvasKit::Panel(*field, Vec4(1, 1, 1, 0.95f));
  auto* input = field->gameObject().AddComponent<platform::InputField>();
  // Behind the text: the selection an edit starts with.
  RectTransform* selection = CanvasKit::Rect(s, "Selection", field, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(0));
  input->selectionHighlight = CanvasKit::Panel(*selection, Vec4(Vec3(Palette::Get("sky")), 0.55f));
  // Starts switched off. With raycasts off as well, a touch on the highlight goes through to the
  // field beneath, as it does for the caret.
  input->selectionHighlight->SetEnabled(false);
  input->selectionHighlight->raycastTarget = false;
  platform::Text* text = CanvasKit::Label(s, field, "", 58, CanvasKit::kInk, 0.0f);
  text->rectTransform().Stretch(Vec2(24, 0), Vec2(24, 0));  // clear of the rounded ends
  input->textComponent = text;
  // The hint uses the same font size and insets as the typed text, so a name appears just where
  // the hint stood. Its colour is see-through at 0.4.
  platform::Text* placeholder = CanvasKit::Label(s, field, "", 58, Vec4(0.16f, 0.13f, 0.32f, 0.4f), 0.0f);
  CanvasKit::Say(placeholder, "menu.namePlaceholder");
  placeholder->rectTransform().Stretch(Vec2(24, 0), Vec2(24, 0));
  input->placeholder = placeholder;
  // Created after both texts, so the caret draws over them.
  RectTransform* caret = CanvasKit::Rect(s, "Caret", field, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(4, 60));
  input->caret = CanvasKit::Panel(*caret, CanvasKit::kInk);
  input->caret->SetEnabled(false);
  input->caret->raycastTarget = false;
  // The limit comes from the menu canvas, so the field and the menu's own code can't drift apart.
  // The lobby's name label is sized for names of 20 letters, so a longer limit needs a look at
  // Slot as well.
  input->characterLimit = MainMenuCanvas::kNicknameLimit;
  menu->nicknameInput = input;

  // Play, and the skins (their screen is still to come: shown, but switched off).
  RectTransformLerp* bottom = CanvasKit::Slider(s, root, "BottomBar", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 120),
                                                Vec2(0, -500), Vec2(1000, 300), true);
  RectTransform& bar = CanvasKit::RectOf(*bottom);
  // The button is made with empty text, and Say then gives it its words by id.
  platform::Button* play = CanvasKit::Say(CanvasKit::TextButton(s, &bar, "PlayButton", "", Vec2(0.62f, 0.5f), Vec2(0),
                                                                Vec2(560, 220), Palette::Get("green"), 110),
                                          "menu.play");
  auto* pulse = play->gameObject().AddComponent<UIPulsation>();
  pulse->rectTransform = play->gameObject().GetComponent<RectTransform>();
  pulse->ignoreOriginalPos = true;
  // The curve rises from 0 to 1 at half time and falls back to 0. Both ends are equal, so a repeat
  // joins without a jump.
  pulse->scaleCurve = platform::AnimationCurve::Smooth({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, true);
  pulse->amplitudeScale = 0.04f;
  platform::Button* skins = CanvasKit::Say(CanvasKit::TextButton(s, &bar, "SkinsButton", "", Vec2(0.14f, 0.5f), Vec2(0),
                                                                 Vec2(250, 220), Palette::Get("lilac"), 60),
                                           "menu.skins");
  ui.mainMenuPlayButton = play;

  // The title has to stay first: PauseScreens takes `rects[0]` as the panel that stands for the
  // menu. Its gear is appended at the back, which leaves this order intact.
  menu->rects = {title, tag, bottom};
  ui.mainMenuCanvas = menu;
  // The order follows the fields of Buttons, skins before flag. Both are Button pointers, so
  // swapping them would still compile. The skin root stays null here until Build fills it in.
  return {skins, flag};
}

// ---- the matchmaking lobby ----

SearchPlayerItem* Slot(platform::Scene& s, RectTransform* grid, bool own) {
  // Makes one lobby cell. The parts of both looks, waiting and found, are always created, and
  // `own` decides which of them are active at the start.
  RectTransform* r = platform::CreateUIObject(s, own ? "LocalPlayer" : "Opponent", grid);
  r->gameObject().SetLayer(Layers::kUI);
  CanvasKit::Panel(*r, own ? Palette::Get("butter") : Vec4(1, 1, 1, 0.9f))->raycastTarget = false;
  auto* item = r->gameObject().AddComponent<SearchPlayerItem>();
  // The spinner and the picture share one anchor, so the picture takes the spinner's place when a
  // player is found.
  platform::Image* spinner = CanvasKit::Icon(s, r, UISprites::Ring(), Vec2(0.5f, 0.6f), Vec2(0), Vec2(110, 110));
  spinner->color = Palette::Get("lilac");
  auto* spin = spinner->gameObject().AddComponent<UIAutoRotate>();
  spin->m_Speed = Vec3(0.0f, 0.0f, -240.0f);
  // A gap in the ring makes its turning visible.
  platform::Image* gap = CanvasKit::Icon(s, spinner->gameObject().GetComponent<RectTransform>(), UISprites::Circle(),
                                         Vec2(0.5f, 1.0f), Vec2(0, -6), Vec2(34, 34));
  // The gap is a child of the spinner, so it turns with the ring and disappears with it.
  gap->color = Vec4(1, 1, 1, 1);
  item->searchRotatingIcon = &spinner->gameObject();
  platform::Image* picture = CanvasKit::Icon(s, r, nullptr, Vec2(0.5f, 0.6f), Vec2(0), Vec2(150, 150));
  item->playerPreview = picture;
  platform::Image* flag = CanvasKit::Icon(s, r, nullptr, Vec2(0.82f, 0.87f), Vec2(0), Vec2(54, 36));
  item->playerCountryIcon = flag;
  RectTransform* nameRect =
      CanvasKit::Rect(s, "Nickname", r, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 12), Vec2(220, 50));
  platform::Text* name = CanvasKit::Label(s, nameRect, own ? "" : "...", 30, CanvasKit::kInk, 0.0f);
  name->minFontSize = 9.0f;  // room for 20 of the widest letters; a usual name stays far larger
  item->nicknameTxt = name;
  // An opponent starts as a turning ring over "...", without picture or flag. The human's own slot
  // is known from the start, so it starts the other way round, with the ring off.
  if (!own) {
    picture->gameObject().SetActive(false);
    flag->gameObject().SetActive(false);
  } else {
    spinner->gameObject().SetActive(false);
  }
  return item;
}

void BuildLobby(platform::Scene& s, UIManager& ui, int slots) {
  RectTransform* root = CanvasKit::Root(s, "SearchPlayersCanvas", 6);
  auto* search = root->gameObject().AddComponent<SearchPlayersCanvas>();
  RectTransformLerp* panel = CanvasKit::Slider(s, root, "Lobby", Vec2(0.5f), Vec2(0.5f), Vec2(0, -40), Vec2(0, -2000),
                                               Vec2(1020, 1500), false, 0.5f);
  RectTransform& lobby = CanvasKit::RectOf(*panel);
  // Shrinks the tall panel to fit when the screen is wide.
  lobby.gameObject().AddComponent<FitInParent>()->m_Rect = &lobby;
  CanvasKit::Panel(lobby, Vec4(0.16f, 0.13f, 0.32f, 0.82f))->raycastTarget = false;
  RectTransform* head =
      CanvasKit::Rect(s, "Title", &lobby, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -40), Vec2(940, 110));
  CanvasKit::Say(CanvasKit::Label(s, head, "", 76, Vec4(1.0f), 8.0f), "lobby.finding");
  RectTransform* countRect =
      CanvasKit::Rect(s, "Count", &lobby, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -150), Vec2(600, 80));
  platform::Text* count = CanvasKit::Label(s, countRect, "", 56, Palette::Get("butter"), 6.0f);

  RectTransform* grid =
      CanvasKit::Rect(s, "Slots", &lobby, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -250), Vec2(980, 1200));
  // Four columns take 4 * 230 + 3 * 12 = 956 of the 980 width. Sixteen slots make four rows, 4 *
  // 280 + 3 * 14 = 1162 of the 1200 height. A fifth row would need 1456 and run past the
  // rectangle, so more than 16 slots call for smaller cells.
  auto* layout = grid->gameObject().AddComponent<platform::GridLayoutGroup>();
  layout->cellSize = Vec2(230, 280);
  layout->spacing = Vec2(12, 14);
  layout->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 4;
  layout->childAlignment = platform::TextAnchor::UpperCenter;
  // The human's slot is created first and so takes the first cell. The loop starts at 1 because
  // that slot already counts: 16 slots give 15 opponents.
  search->localPlayerItem = Slot(s, grid, true);
  for (int i = 1; i < slots; ++i) search->botsItems.emplace_back(Slot(s, grid, false));
  auto* counter = root->gameObject().AddComponent<LobbyCount>();
  counter->search = search;
  counter->label = count;
  // Uses the same number as the slots above, so the total in the count line matches the cells on
  // show.
  counter->total = slots;
  search->rects = {panel};
  ui.searchPlayersCanvas = search;
}

}  // namespace

// Has to run before PauseScreens::Build, which looks up the menu and lobby canvases in `ui` and
// leaves out their extras when they are not there.
MenuScreens::Buttons MenuScreens::Build(platform::Scene& scene, UIManager& ui, Countries& countries, int players) {
  platform::Transform* previewSkinRoot = BuildPreview(scene, ui);
  Buttons buttons = BuildMainMenu(scene, ui, countries);
  buttons.previewSkinRoot = previewSkinRoot;
  BuildLobby(scene, ui, players);
  return buttons;
}

}  // namespace game
