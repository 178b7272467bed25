/*
 * Turns an assets folder into the playable scene and joins its parts. Build reads the course files
 * and the stage table before it makes any object, then installs the texts and puts the directors
 * on one "Directors" object. The helpers after that fill the directors' fields with cameras,
 * courses, prefabs and sounds, and the screen builders follow, some using what an earlier one
 * returned. WireDirectors connects everything through event listeners, so it needs the screens and
 * the countdown to exist. The course checks started early on are run as the last step.
 */
#include "content/GameScene.h"

#include <algorithm>

#include "characters/Player.h"
#include "content/CharacterTemplates.h"
#include "content/ContentError.h"
#include "content/CourseBuilder.h"
#include "content/CourseVisuals.h"
#include "content/FlagCatalogue.h"
#include "content/GameCanvas.h"
#include "content/JsonFile.h"
#include "content/Layers.h"
#include "content/MenuScreens.h"
#include "content/NicknameList.h"
#include "content/PauseScreens.h"
#include "content/PodiumBuilder.h"
#include "content/SelectionScreens.h"
#include "content/SkinCatalogue.h"
#include "content/StageTable.h"
#include "content/TextTables.h"
#include "content/UISprites.h"
#include "cosmetics/SkinsManager.h"
#include "courses/Location.h"
#include "courses/ShadowDistance.h"
#include "feedback/AudioSourcesPool.h"
#include "feedback/NicknameTags.h"
#include "feedback/PlayerCountryAndNicknameIndicator.h"
#include "feedback/PlayerIndicator.h"
#include "feedback/Podium.h"
#include "feedback/SoundManager.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SearchPlayersCanvas.h"
#include "frontend/SelectSkinCanvas.h"
#include "frontend/Texts.h"
#include "frontend/UIManager.h"
#include "match/BeginGameCountDown.h"
#include "match/BotNicknames.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"

namespace game {

namespace fs = std::filesystem;
using platform::GameObject;
using platform::Vec3;

namespace {

// The clip's name serves twice: it names the new child object and looks the sound up in the bank.
// The bus defaults to Effects, so music has to ask for the Music bus.
platform::Ref<platform::AudioSource> Sound(platform::Scene& scene, GameObject& parent, const char* clip, float volume,
                                           platform::AudioBus bus = platform::AudioBus::Effects) {
  GameObject* go = scene.CreateObject(clip, &parent.transform());
  platform::AudioSource::Settings settings;
  // Looping is a property of the clip in the bank, so a caller cannot make the same clip loop in
  // one place and play once in another.
  settings.loop = platform::SoundBank::IsLoop(clip);
  settings.volume = volume;
  settings.bus = bus;
  return go->AddComponent<platform::AudioSource>(platform::SoundBank::Get(clip), settings);
}

}  // namespace

// A folder counts only if it holds stages.json, so an unrelated "assets" folder is passed over.
// For a program at /opt/game/bin/run the places tried are /opt/game/bin/assets, then
// /opt/game/assets, then the path fixed at build time.
fs::path GameScene::AssetsFolder() {
  // With an error code the filesystem calls report trouble through `ec` instead of throwing, and a
  // place that cannot be read simply counts as not there.
  std::error_code ec;
#ifdef __EMSCRIPTEN__
  // The page carries the assets in its data; the game under node reads the build's folder.
  if (fs::exists("/assets/stages.json", ec)) return "/assets";
  // A web build ends here at the latest; the search beside the program is for native builds.
  return TUMBLEMATES_ASSETS_DIR;
#endif
  // This link is how Linux names the running binary. Where it cannot be read, `exe` stays empty,
  // the search is skipped and the warning below says "the program" instead of a folder.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
      if (fs::exists(candidate / "stages.json", ec)) return candidate;
  }
  // A copied or moved binary would otherwise run on the build's data without a word.
  const fs::path built(TUMBLEMATES_ASSETS_DIR);
  platform::Log::Warning("assets: none beside " +
                         (exe.empty() ? std::string("the program") : exe.parent_path().string()) + "; using " +
                         built.string());
  // Returned without a look inside: if the folder is gone, CourseFiles finds no course there and
  // Build stops with its error.
  return built;
}

// Lower numbers run earlier in a frame. The follow camera at 50 has its turn before both kinds of
// marker at 100, so they run when the camera has already moved.
void GameScene::Configure(platform::Engine& engine) {
  Layers::ApplyCollisionMatrix(engine.Service<platform::PhysicsWorld>());
  platform::ExecutionOrder::Set<SoundManager>(-100);
  platform::ExecutionOrder::Set<platform::FollowCamera>(50);
  platform::ExecutionOrder::Set<PlayerIndicator>(100);
  platform::ExecutionOrder::Set<PlayerCountryAndNicknameIndicator>(100);
}

// Looks only at the top level of "courses" and takes the files whose extension is exactly ".json".
std::vector<fs::path> GameScene::CourseFiles(const fs::path& assets) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder gives an empty walk rather than a filesystem exception, so it ends in the
  // same ContentError as an empty one.
  for (const auto& e : fs::directory_iterator(assets / "courses", ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order differs between systems; sorting makes courses build in the same order
  // everywhere. The order is by text, so "course10.json" comes before "course2.json".
  std::sort(files.begin(), files.end());
  if (files.empty()) throw ContentError("courses", "folder", "holds no course file");
  return files;
}

namespace {

// Stages name courses by id: the ids are the ones the course files carry.
StageTable LoadStages(const fs::path& assets, const std::vector<fs::path>& courseFiles, int firstCourse) {
  // Gathers each id once. With a duplicate, the stage that names the id could mean either course,
  // so the load stops and names the second file.
  std::vector<int> courseIds;
  for (const fs::path& file : courseFiles) {
    // The loaded document is a temporary that lives until the end of this statement, which is
    // enough because Int returns a plain number and not a reference into it.
    const int id = JsonFile::Int(file.filename().string(), JsonFile::Load(file), "id", "course");
    if (std::find(courseIds.begin(), courseIds.end(), id) != courseIds.end())
      throw ContentError(file.filename().string(), "course",
                         "'id' " + std::to_string(id) + " is used by another course");
    courseIds.push_back(id);
  }
  StageTable stages = StageTable::Load(assets / "stages.json", courseIds);
  // 0 means "keep the table's choice", so a course whose id is 0 cannot be asked for this way.
  if (firstCourse != 0) {
    // Checked here because BuildCourses later looks for the course with this id; an unknown one
    // would match nothing and leave the match without a current location.
    if (std::find(courseIds.begin(), courseIds.end(), firstCourse) == courseIds.end())
      throw ContentError("courses", "folder", "no course has the id " + std::to_string(firstCourse));
    // Only the opening stage changes; later stages keep the courses the table gives them.
    stages.stages.front().m_LocationId = firstCourse;
  }
  return stages;
}

// `players` includes the human, so one name fewer is needed: 20 players take at least 19
// nicknames. A shorter list stops the load.
void AddNicknames(GameObject& directors, const fs::path& assets, int players) {
  auto* nicknames = directors.AddComponent<BotNicknames>();
  nicknames->nicknamesAsset = NicknameList::Load(assets / "nicknames.txt");
  // Parsing works on the asset set just above, and the count below is only meaningful after it.
  nicknames->ParseNicknames();
  // The size is cast to int so that the comparison is signed; as unsigned, a `players` of 0 would
  // turn -1 into a huge number.
  if (static_cast<int>(nicknames->nicknames.size()) < players - 1)
    throw ContentError(
        "nicknames.txt", "file",
        std::to_string(nicknames->nicknames.size()) + " nicknames for " + std::to_string(players - 1) + " bots");
}

// Keeps two sets of flags: the whole catalogue with its weights, and a smaller list picked from it
// for the languages.
Countries& AddCountries(GameObject& directors, const fs::path& assets) {
  const FlagCatalogue flags = FlagCatalogue::Load(assets / "countries.json");
  auto* countries = directors.AddComponent<Countries>();
  countries->allSprites = flags.sprites;
  countries->m_CountriesWeights = flags.weights;
  // The entries are positions in `flags.sprites`, and their order is kept: {4, 0} gives the fifth
  // flag, then the first. The lookup does not check them, so they must lie within the catalogue.
  for (int index : flags.languageFlags)
    countries->countriesSprites.push_back(flags.sprites[static_cast<size_t>(index)]);
  return *countries;
}

// The race camera, the sun and how far its shadows reach.
void BuildCameraAndLight(platform::Scene& scene, GameManager& gm) {
  GameObject* cameraObject = scene.CreateObject("MainCamera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 60.0f;
  // Everything except the preview and interface layers, so objects on those two do not appear in
  // the race view.
  camera->cullingMask = ~(Layers::Bit(Layers::kPreview) | Layers::Bit(Layers::kUI));
  auto* follow = cameraObject->AddComponent<platform::FollowCamera>();
  // Only the course layer is in the camera's collision mask; runners on other layers do not count
  // for it.
  follow->m_CollisionLayerMask = Layers::Bit(Layers::kCourse);
  cameraObject->transform().SetPositionAndRotation(Vec3(0, 7, -6), platform::Euler(32, 0, 0));
  // The scene opens on the menu: the race camera waits until the lobby has filled.
  camera->SetEnabled(false);
  gm.mainCamera = camera;
  gm.m_CameraController = follow;
  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetRotation(platform::Euler(50.0f, 35.0f, 0.0f));
  sun->AddComponent<platform::Light>();
  // Shadows over the stretch of course a portrait view shows; farther ones would blur.
  scene.CreateObject("ShadowDistance")->AddComponent<ShadowDistance>()->shadowDistance = 60.0f;
}

// Only the first stage's course is shown; the others wait hidden for their stage. Their
// navigation builds on worker threads while the rest of the scene is made; `checks` holds
// the test that each can end.
void BuildCourses(platform::Scene& scene, GameManager& gm, const std::vector<fs::path>& courseFiles,
                  const StageTable& stages, CourseBuilder::PendingChecks& checks) {
  // Made once and passed to each course, so they all share the same visuals.
  const CourseBuilder::Visuals visuals = CourseVisuals::Make();
  for (const fs::path& file : courseFiles) {
    Location* l = CourseBuilder::Build(scene, file, stages.initialPlayersCount, visuals, &checks);
    gm.m_Locations.emplace_back(l);
    // Compares with the first stage as LoadStages left it, so a `firstCourse` given to Build is
    // already taken into account.
    if (l->m_LocationId == stages.stages.front().m_LocationId) gm.m_CurrentLocation = l;
  }
  // A second pass, because the current course may come anywhere in the file order. With courses 1,
  // 2 and 3 and a first stage on 2, courses 1 and 3 are hidden.
  for (auto& l : gm.m_Locations)
    if (l.Get() != gm.m_CurrentLocation.Get()) l->m_RootGameObject->SetActive(false);
}

// Hands the match its character prefabs and the numbers of the stage table. The player count must
// be the one that the courses, the podium, the lobby and the nickname check get too, which is why
// they all read it from `stages`.
void ConfigureMatch(GameManager& gm, const StageTable& stages) {
  gm.m_PlayerPrefab = CharacterTemplates::Human();
  gm.botPrefab = CharacterTemplates::Bot();
  gm.m_BotWithoutRagdoll = CharacterTemplates::BotWithoutRagdoll();
  gm.m_BotPrefab_OriginalScale = CharacterTemplates::BotOriginalScale();
  gm.m_GameStages = stages.stages;
  gm.m_InitialPlayersCount = stages.initialPlayersCount;
  gm.m_DefaultPlayerSpeed = stages.playerSpeed;
  gm.m_DefaultBotSpeed = stages.botSpeed;
  gm.m_DefaultNoRagdollBotSpeed = stages.noRagdollBotSpeed;
}

// The marker is an empty parent that carries the behaviour, with the visible arrow as its child.
PlayerIndicator& BuildPlayerMarker(platform::Scene& scene) {
  GameObject* marker = scene.CreateObject("PlayerIndicator");
  auto* indicator = marker->AddComponent<PlayerIndicator>();
  // On the stepped podium a tall marker would hover over the tier behind: keep it low and small.
  indicator->m_PodiumOffset = Vec3(0.0f, 1.5f, 0.0f);
  indicator->m_PodiumScale = Vec3(0.7f);
  GameObject* arrow = scene.CreateObject("Arrow", &marker->transform());
  // This scale is on the child, so one put on the marker multiplies it: 0.7 on the marker shows
  // the arrow at 0.42.
  arrow->transform().SetLocalScale(Vec3(0.6f));
  auto* arrowSprite = arrow->AddComponent<platform::SpriteRenderer>();
  arrowSprite->sprite = UISprites::DownArrow();
  arrowSprite->color = platform::Vec4(1.0f, 0.82f, 0.2f, 1.0f);
  return *indicator;
}

// Effects sit above the music.
void BuildSounds(platform::Scene& scene, SoundManager& sound) {
  // Music and interface sounds get one source each; effects that several runners can set off get a
  // pool.
  GameObject* audio = scene.CreateObject("Sounds");
  sound.m_MainMenuMusic = Sound(scene, *audio, platform::SoundBank::kMenuMusic, 0.6f, platform::AudioBus::Music);
  sound.m_GameMusic = Sound(scene, *audio, platform::SoundBank::kRaceMusic, 1.0f, platform::AudioBus::Music);
  sound.m_ButtonSound = Sound(scene, *audio, platform::SoundBank::kButtonClick, 1.0f);
  sound.m_SpeedTriggerSound = Sound(scene, *audio, platform::SoundBank::kSpeedWhoosh, 1.0f);
  sound.m_BeginGameCountdownSound = Sound(scene, *audio, platform::SoundBank::kCountdownBeep, 1.0f);
  sound.m_BeginGameCountdownGOSound = Sound(scene, *audio, platform::SoundBank::kCountdownGo, 1.0f);
  // Jumps of several runners at once are the busiest: more copies for them.
  struct EffectKind {
    // Names the pool's object and is its key in `m_Effects`, so whoever plays the effect must
    // spell it the same way.
    const char* kind;
    const char* clip;
    // Goes to the pool and to each of its sources, which keeps the two equal.
    float volume;
    // How many sources the pool holds, and so how many plays of the effect can overlap on sources
    // of their own.
    int copies;
  };
  const EffectKind effects[] = {
      {"jump", platform::SoundBank::kJumpBoing, 0.55f, 4},
      {"knockout", platform::SoundBank::kKnockoutWhistle, 0.8f, 3},
      {"respawn", platform::SoundBank::kRespawnSparkle, 0.7f, 3},
      {"finish", platform::SoundBank::kFinishJingle, 0.9f, 3},
      {"door_bump", platform::SoundBank::kDoorKnock, 0.9f, 3},
      {"tile_fall", platform::SoundBank::kTileCrack, 0.6f, 4},
      {"ball_hit", platform::SoundBank::kBallBonk, 0.8f, 3},
      {"coins", platform::SoundBank::kCoinsChime, 0.8f, 6},  // a chime a step of the count
  };
  // Each row becomes one object with a pool, and its sources hang below it. "jump", for example,
  // gets four sources of the same clip at volume 0.55.
  for (const EffectKind& e : effects) {
    GameObject* go = scene.CreateObject(e.kind, &audio->transform());
    auto* pool = go->AddComponent<AudioSourcesPool>();
    pool->m_Volume = e.volume;
    for (int i = 0; i < e.copies; ++i) pool->m_AudioSources.push_back(Sound(scene, *go, e.clip, e.volume));
    sound.m_Effects[e.kind] = pool;
  }
  // Unlike the sounds above, this one is only a recipe: the source is added when the function runs
  // on a new object. It sets no volume, so the default of the settings applies.
  sound.m_VictoryMusicPrefab = {"VictoryMusic", [](GameObject& root) {
                                  platform::AudioSource::Settings s;
                                  s.loop = true;
                                  s.bus = platform::AudioBus::Music;
                                  root.AddComponent<platform::AudioSource>(
                                      platform::SoundBank::Get(platform::SoundBank::kVictoryMusic), s);
                                }};
}

// One music at a time: the menu tune fades out as the lobby slides away before the countdown,
// and a victory tune still playing over the menu ends, with its fireworks and dance, at PLAY.
void BindMusicToScreens(UIManager& ui, SoundManager& sound) {
  // The listeners keep Refs and ask for the object when they fire, so one that is gone by then is
  // skipped.
  platform::Ref<SoundManager> soundRef(&sound);
  platform::Ref<UIManager> uiRef(&ui);
  // Listening to the first panel alone is enough to stop the tune once. Without a lobby screen or
  // panels, nothing is bound.
  if (SearchPlayersCanvas* search = ui.searchPlayersCanvas.Get(); search && !search->rects.empty())
    if (RectTransformLerp* first = search->rects[0].Get())
      first->onHideLerpEnded.AddPersistentListener([soundRef] {
        if (SoundManager* s = soundRef.Get()) s->StopMainMenuMusic();
      });
  if (platform::Button* play = ui.mainMenuPlayButton.Get())
    play->onClick.AddPersistentListener([soundRef, uiRef] {
      // Comes before the interface is looked up, so the tune stops even if the screens are gone.
      if (SoundManager* s = soundRef.Get()) s->StopVictoryMusic();
      UIManager* u = uiRef.Get();
      if (!u) return;
      u->MainMenu_StopFireworks();
      // The tune is still fading out, which would keep the dance going: end it here.
      if (platform::Animator* dance = u->m_PlayerAnimator.Get()) dance->SetBool("Dance", false);
    });
}

// The directors above the match follow it through its events; the podium goes first, so its
// bodies stand before anyone reads the finished stage.
void WireDirectors(GameManager& gm, UIManager& ui, SoundManager& sound, SkinsManager& skins, Podium& podium,
                   NicknameTags& tags, BeginGameCountDown& countdown) {
  // Listeners are added once each, so calling this twice for the same match would double the
  // reactions.
  podium.Listen(gm);
  sound.Listen(gm);
  sound.Listen(countdown);
  sound.Listen(ui);
  skins.Listen(gm);
  tags.Listen(gm);
  ui.Listen(gm);
  platform::Ref<GameManager> gmRef(&gm);
  // Passes the end of the countdown on to the match, which gets no other word of it from here.
  countdown.onFinished.AddPersistentListener([gmRef] {
    if (GameManager* g = gmRef.Get()) g->BeginGameCountdownFinished();
  });
  BindMusicToScreens(ui, sound);
  // The screen is read from `ui` once, now; one set later would never have its current skin marked
  // by this listener.
  if (SelectSkinCanvas* screen = ui.selectSkinCanvas.Get()) {
    platform::Ref<SelectSkinCanvas> screenRef(screen);
    skins.onCurrentSkinLoaded.AddPersistentListener([screenRef](int skin) {
      if (SelectSkinCanvas* s = screenRef.Get()) s->MarkCurrent(skin);
    });
  }
}

}  // namespace

// The order of steps matters: several builders need what an earlier one made or wrote into `ui`.
void GameScene::Build(platform::Scene& scene, const fs::path& assets, int firstCourse) {
  // Both reads come before the first object is created, so a faulty stage table or a doubled
  // course id stops the load with the scene untouched.
  const std::vector<fs::path> courseFiles = CourseFiles(assets);
  const StageTable stages = LoadStages(assets, courseFiles, firstCourse);
  // The words first: every screen below is labelled as it is built.
  Texts::Install(TextTables::Load(assets / "texts"));
  Texts::SetCurrent(Texts::Chosen());

  GameObject* directors = scene.CreateObject("Directors");
  auto* gm = directors->AddComponent<GameManager>();
  auto* ui = directors->AddComponent<UIManager>();
  auto* sound = directors->AddComponent<SoundManager>();
  AddNicknames(*directors, assets, stages.initialPlayersCount);
  Countries& countries = AddCountries(*directors, assets);
  SkinsManager& skins = SkinCatalogue::AddTo(*directors, assets);

  BuildCameraAndLight(scene, *gm);
  // Lives here, outside BuildCourses, because the checks are collected there and run only at the
  // very end.
  CourseBuilder::PendingChecks courseChecks;
  BuildCourses(scene, *gm, courseFiles, stages, courseChecks);
  ConfigureMatch(*gm, stages);
  // Made before the podium, which takes a pointer to it.
  PlayerIndicator& marker = BuildPlayerMarker(scene);
  BuildSounds(scene, *sound);

  // Filled in by the podium builder, so it can be given to the match only after that call.
  platform::Camera* podiumCamera = nullptr;
  Podium* podium = PodiumBuilder::Build(scene, stages.initialPlayersCount, &marker, podiumCamera);
  gm->m_PodiumCamera = podiumCamera;

  // Has to precede the selection screens: they are attached to the skin and flag buttons returned
  // here.
  const MenuScreens::Buttons menu = MenuScreens::Build(scene, *ui, countries, stages.initialPlayersCount);
  skins.mainMenu_PlayerPreview_SkinRoot = menu.previewSkinRoot;
  SelectionScreens::Build(scene, *ui, skins, countries, assets, *menu.skins, *menu.flag);
  BeginGameCountDown* countdown = GameCanvas::Build(scene, *ui, podium);
  gm->beginGameCountDown = countdown;
  // Read after GameCanvas::Build, which makes the joystick.
  gm->m_Joystick = ui->m_JoystickComponent;
  auto* tags = directors->AddComponent<NicknameTags>();
  tags->m_CountryAndNicknameIndicatorPrefab = CharacterTemplates::NicknameTag();
  // Waits until the screens are in `ui`, since a screen missing at this point gets no listeners.
  WireDirectors(*gm, *ui, *sound, skins, *podium, *tags, *countdown);
  PauseScreens::Build(scene, *ui, *gm, *sound);
  // Left to the end so the worker threads can use the time taken by all the steps above.
  courseChecks.Run();
}
}  // namespace game
