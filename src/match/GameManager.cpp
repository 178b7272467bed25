/*
 * Runs a match from roster to podium and raises an event at each turn. CreatePlayersInfo fills the
 * roster, SpawnPlayerAndBots puts the current stage's entries on the course, BeginGameCountdown
 * opens the stage and StartGame sets the racers running. PlayerFinished ends the race when the
 * human crosses or the places are full; the delayed removal of the human then calls FinalizeStage,
 * which picks the qualifiers. A knockout replaces a racer's body, so the lists hold PlayerInfo
 * rather than characters.
 */
#include "match/GameManager.h"

#include <algorithm>
#include <charconv>

#include "characters/AICharacterInput.h"
#include "characters/Bot.h"
#include "characters/BotControlPoint.h"
#include "characters/CharacterMobileJoystickInput.h"
#include "characters/Joystick.h"
#include "characters/Player.h"
#include "characters/RespawnPoint.h"
#include "courses/Location.h"
#include "courses/NavRebuilds.h"
#include "match/BeginGameCountDown.h"
#include "match/BotNicknames.h"
#include "match/Countries.h"
#include "match/StoredKeys.h"
#include "match/Utilities.h"
#include "platform/analytics/Analytics.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePhases.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/render/AppPause.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Ref;
using platform::Settings;
using platform::Transform;

// ---- creation and first frame ----

void GameManager::Awake() {
  Instance = this;
  for (auto& location : m_Locations)
    if (Location* l = location.Get()) l->Init();
}

// A destroyed director must not stay reachable: its memory is gone with it.
void GameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  SetPaused(false);  // the hold on time belongs to this match
}

void GameManager::Start() {
  m_TotalGames = Settings::GetInt(StoredKeys::kTotalGames, 0);
  m_CurrentCoins = std::max(0, Settings::GetInt(StoredKeys::kCoins, 0));  // a hand-edited negative is none
  m_CurrentTrophys = std::max(0, Settings::GetInt(StoredKeys::kTrophys, 0));
  onTrophysChanged.Invoke(m_CurrentTrophys, false);
  onCoinsChanged.Invoke(m_CurrentCoins, false);
}

// ---- stages ----

bool GameManager::IsPlayerQualified() const {
  // m_PlayerPlaceInList must lie inside the roster, or at() throws. The answer means something
  // once FinalizeStage has filled the qualifiers.
  return m_AllPlayersInfos.at(static_cast<size_t>(m_PlayerPlaceInList)).ContainsIn(m_QualifiedPlayersInfos);
}

// Narrows the field for the next stage. Call it after FinalizeStage and before StartNextStage,
// whose spawning reads m_CurrentStagePlayersInfos; without it the same racers would line up again.
void GameManager::QualifiedPlayerInfosToCurrentStage() { m_CurrentStagePlayersInfos = m_QualifiedPlayersInfos; }

void GameManager::StartGame() {
  NavRebuilds::FinishPending();  // the course's spread rebuilds are in place before anyone runs
  if (Player* p = player.Get()) p->StartEndlessRunning();
  for (auto& bot : bots)
    if (Bot* b = bot.Get()) b->StartGame();
  onRaceStarted.Invoke();
  // Set last, so listeners of onRaceStarted still see the race as not started; from here on
  // PlayerFinished may call FinishGame.
  m_IsGameStarted = true;
}

void GameManager::FinishGame() {
  // Cleared first because PlayerFinished calls back here while it is set. When bots took the last
  // place the human is still unfinished: onRaceEnded gets false, and the human is then entered
  // behind them, which also starts the removal that leads to FinalizeStage.
  m_IsGameStarted = false;
  onRaceEnded.Invoke(m_IsPlayerFinished);
  if (!m_IsPlayerFinished) PlayerFinished(player.Get());
}

void GameManager::FinalizeStage() {
  DestroyAllBots();
  // Racers already in m_FinishedPlayers keep their places, since AddFinishedPlayer ignores
  // repeats; the others are added behind them in random order. With 16 racers, 8 places and 5
  // finishers, 11 are appended and the first 3 of those qualify too.
  std::vector<PlayerInfo> copy = m_CurrentStagePlayersInfos;
  std::vector<PlayerInfo> shuffled;
  while (!copy.empty()) {
    const int k = platform::Random::Range(0, static_cast<int>(copy.size()));
    shuffled.push_back(copy[static_cast<size_t>(k)]);
    copy.erase(copy.begin() + k);
  }
  for (const PlayerInfo& info : shuffled) AddFinishedPlayer(info);
  // Clamped at both ends: a negative m_LeftPlayers would turn into a huge size_t, and one above
  // the finisher count would copy past the end.
  const size_t left =
      std::min(m_FinishedPlayers.size(), static_cast<size_t>(std::max(0, CurrentGameStage().m_LeftPlayers)));
  m_QualifiedPlayersInfos.assign(m_FinishedPlayers.begin(), m_FinishedPlayers.begin() + static_cast<long>(left));

  if (platform::Camera* cam = mainCamera.Get()) cam->SetEnabled(false);
  if (platform::Camera* cam = m_PodiumCamera.Get()) cam->SetEnabled(true);
  m_IsStageRunning = false;
  onStageFinalized.Invoke();
}

// ---- pause and leaving ----

void GameManager::SetPaused(bool paused) {
  // Just the start of a pause is tested, so a release still gets through once the stage is over. A
  // repeated request stops at the next line, which keeps holds and releases in pairs.
  if (paused && !CanPause()) return;
  if (paused == m_IsPaused) return;
  m_IsPaused = paused;
  scene().engine().Service<platform::AppPause>().Hold(paused);
  onPauseChanged.Invoke(paused);
}

bool GameManager::LeaveMatch() {
  if (m_HasLeft || !m_IsStageRunning) return false;
  SetPaused(false);
  // Set before the rewards go out: listeners of the coin and trophy events then find CanPause
  // false, and a second call returns at the top without paying again.
  m_HasLeft = true;
  m_IsGameStarted = false;
  const GameStage& stage = CurrentGameStage();
  AddCoins(stage.m_LoseCoins, false);
  AddTrophys(stage.m_LoseTrophys, false);
  platform::Analytics::Of(scene().engine())
      .GameFinished(std::to_string(m_CurrentGameStageIdx), false, stage.m_LoseTrophys);
  onMatchLeft.Invoke();
  return true;
}

void GameManager::StartNextStage() {
  platform::FramePhases::Scope phase(platform::FramePhase::StageChange, platform::FramePhases::Scope::Measure::Exact);
  onNextStageStarting.Invoke();
  // The index moves first, since the choice of location and the spawning below read
  // CurrentGameStage; going past the last stage makes its at() throw.
  ++m_CurrentGameStageIdx;
  const int id = CurrentGameStage().m_LocationId;
  for (auto& location : m_Locations) {
    Location* l = location.Get();
    if (!l) continue;
    platform::GameObject* root = l->m_RootGameObject.Get();
    if (l->m_LocationId == id) {
      if (root) root->SetActive(true);
      m_CurrentLocation = l;
    } else if (root) {
      root->SetActive(false);
    }
  }
  if (platform::Camera* cam = m_PodiumCamera.Get()) cam->SetEnabled(false);
  if (platform::Camera* cam = mainCamera.Get()) cam->SetEnabled(true);
  SpawnPlayerAndBots();
  BeginGameCountdown();
  m_FinishedPlayers.clear();
  m_KnockoutPlayers.clear();
  if (Location* l = m_CurrentLocation.Get()) l->ResetLocation();
}

// ---- roster ----

void GameManager::CreatePlayersInfo() {
  m_AllPlayersInfos.clear();
  Countries* countries = Countries::Instance;
  for (int i = 0; i < m_InitialPlayersCount; ++i) {
    PlayerInfo info;
    if (i == m_PlayerPlaceInList) {
      info.m_Nickname = Settings::GetString(StoredKeys::kNickname, "player");
      info.m_CountryIdx = countries ? countries->currentPlayerCountry : 0;
      info.m_Id = 1;
    } else {
      info.m_Nickname = BotNicknames::Instance ? BotNicknames::Instance->GetRandomNickname() : std::string();
      info.m_CountryIdx = countries ? Utilities::GetValidWeightedIndex(countries->m_CountriesWeights) : 0;
      // The offset keeps bot ids clear of the human's 1 wherever the human stands: with the human
      // at place 2, the bots get 2, 3, 5, 6 and so on.
      info.m_Id = i + 2;
      info.m_Profile = BotProfile::Draw();
    }
    // The bot's skin is drawn after its nickname and flag, as the roster has always drawn them.
    onPlayerInfoCreated.Invoke(info);
    m_AllPlayersInfos.push_back(info);
  }
  m_CurrentStagePlayersInfos = m_AllPlayersInfos;
}

// ---- spawning, respawn and removal ----

void GameManager::SpawnPlayerAndBots() {
  Location* location = m_CurrentLocation.Get();
  std::vector<Transform*> freeSpawns;
  for (auto& s : location->m_SpawnPoints) freeSpawns.push_back(s.Get());

  // The human's start slot is its roster place, so the location needs a spawn point at that index.
  // Erasing it below keeps the bots off it.
  Transform* humanSpawn = freeSpawns[static_cast<size_t>(m_PlayerPlaceInList)];
  SpawnPlayer(*humanSpawn);
  freeSpawns.erase(freeSpawns.begin() + m_PlayerPlaceInList);
  if (Player* p = player.Get()) onCompetitorSpawned.Invoke(*p);

  // Drops the references alone; removing the previous stage's bots is the work of DestroyAllBots.
  bots.clear();
  // The first r entries of the stage list get botPrefab, and the human's entry counts among them.
  // With a limit of 10, 16 entries and the human at 0, nine bots use it and six use
  // m_BotWithoutRagdoll. Spawns are handed out nearest first, so the botPrefab bots stand closest
  // to the human.
  const int r = std::min(CurrentGameStage().m_SpawnLimit, static_cast<int>(m_CurrentStagePlayersInfos.size()));
  const platform::Vec3 humanSpawnPosition = humanSpawn->position();
  for (size_t i = 0; i < m_CurrentStagePlayersInfos.size(); ++i) {
    const PlayerInfo& e = m_CurrentStagePlayersInfos[i];
    if (e.m_Id <= 1) continue;
    const int c = Utilities::GetNearestTransformIdx(humanSpawnPosition, freeSpawns);
    Transform* s = freeSpawns[static_cast<size_t>(c)];
    int group = 0;
    const std::string& groupName = s->parent()->gameObject().name;
    // A parent named "3" selects group 3; a name that does not begin with a number leaves the
    // group at 0. The number indexes m_BotInitialControlPoints unchecked, so the scene's names
    // must stay inside that list.
    std::from_chars(groupName.data(), groupName.data() + groupName.size(), group);

    const platform::Template& tpl = static_cast<int>(i) < r ? botPrefab : m_BotWithoutRagdoll;
    Bot* bot = CreateBot(tpl, s->position(), s->rotation(), e);
    Player* character = bot->playerComponent.Get();
    const auto& firsts = location->m_BotInitialControlPoints[static_cast<size_t>(group)].m_BotsInitialControlPoints;
    bot->currentControlPoint = firsts[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(firsts.size())))];
    SetBotSpeed(*character);
    bots.emplace_back(bot);
    // Taken out so that the next bot gets the next nearest point. The location therefore needs one
    // spawn point for each bot besides the human's.
    freeSpawns.erase(freeSpawns.begin() + c);
    onCharacterSpawned.Invoke(*character);
    onCompetitorSpawned.Invoke(*character);
  }
  onCompetitorsSpawned.Invoke();
}

Bot* GameManager::CreateBot(const platform::Template& tpl, const platform::Vec3& position,
                            const platform::Quat& rotation, const PlayerInfo& info) {
  Bot* bot = scene().Instantiate<Bot>(tpl, position, rotation);
  Player* character = bot->playerComponent.Get();
  if (platform::PuppetBehaviour* puppet = character->ragdollBehaviour.Get())
    puppet->SetNormalMode(platform::NormalMode::Kinematic);
  character->m_CurrentPlayerInfo = info;
  return bot;
}

void GameManager::SetBotSpeed(Player& character) {
  // Read from the body, not from the template: a bot that began as m_BotWithoutRagdoll comes back
  // from botPrefab after a knockout, and its speed follows the new body.
  character.m_DefaultSpeed = character.ragdollRig ? m_DefaultBotSpeed : m_DefaultNoRagdollBotSpeed;
  if (auto* controller = character.movementController.Get()) controller->SetSpeed(character.m_DefaultSpeed);
}

void GameManager::SpawnPlayer(Transform& _spawnPoint) { SpawnPlayer(_spawnPoint.position(), _spawnPoint.rotation()); }

void GameManager::SpawnPlayer(const platform::Vec3& position, const platform::Quat& rotation) {
  Player* p = scene().Instantiate<Player>(m_PlayerPrefab, position, rotation);
  player = p;
  if (platform::PuppetBehaviour* puppet = p->ragdollBehaviour.Get())
    puppet->SetNormalMode(platform::NormalMode::Kinematic);
  p->m_CurrentPlayerInfo = m_AllPlayersInfos.at(static_cast<size_t>(m_PlayerPlaceInList));
  Joystick* stick = m_Joystick.Get();
  if (auto* input = p->characterMobileJoystickInput.Get()) input->joystick = stick;
  p->m_DefaultSpeed = m_DefaultPlayerSpeed;
  if (auto* controller = p->movementController.Get()) {
    if (platform::Camera* cam = mainCamera.Get()) controller->SetCameraTransform(&cam->transform());
    controller->SetSpeed(m_DefaultPlayerSpeed);
  }
  if (stick) {
    // The listeners keep a Ref and look the player up at each press, so a press that comes after
    // this body is gone does nothing.
    Ref<Player> ref(p);
    stick->onPointerDown.AddListener([ref] {
      if (Player* q = ref.Get()) q->OnJoystickPointerDown();
    });
    stick->onPointerClick.AddListener([ref] {
      if (Player* q = ref.Get()) q->OnJoystickPointerClick();
    });
  }
  if (platform::FollowCamera* follow = m_CameraController.Get()) follow->SetTarget(p->m_CameraTarget.Get());
  onCharacterSpawned.Invoke(*p);
}

// A respawn point is one spot, and a loose door lying on it or a racer who came back there a
// moment ago would share space with the new body: bodies pushed apart from inside each other
// fly. The new racer takes the first free spot along the point's row, its own spot first.
platform::Vec3 GameManager::FreeSpotAt(const platform::Transform& point) {
  constexpr float kRadius = 0.45f;  // a racer's reach around its middle
  constexpr float kStep = 1.0f;
  constexpr int kSteps = 6;  // either side
  platform::PhysicsWorld& world = scene().engine().Service<platform::PhysicsWorld>();
  const platform::Vec3 at = point.position(), across = point.right();
  for (int i = 0; i <= 2 * kSteps; ++i) {
    // Alternates outwards from the point: i = 0 gives 0, then 1, -1, 2, -2 and so on up to 6 and
    // -6, 13 spots in all.
    const float side = (i % 2 ? 1.0f : -1.0f) * static_cast<float>((i + 1) / 2) * kStep;
    const platform::Vec3 spot = at + across * side;
    platform::RaycastHit ground;
    // The ray starts 0.5 above the spot and runs 1 down, so ground up to half a unit higher or
    // lower is accepted and a spot over a drop is not.
    const bool onGround = world.Raycast(spot + platform::kUp * 0.5f, -platform::kUp, 1.0f, ~0u, ground);
    // The two spheres cover heights from 0.05 to 1.75, a standing body. The gap at the bottom
    // keeps level ground from counting as an obstacle.
    const bool free = world.OverlapSphere(spot + platform::kUp * 0.5f, kRadius, ~0u).empty() &&
                      world.OverlapSphere(spot + platform::kUp * 1.3f, kRadius, ~0u).empty();
    if (onGround && free) return spot;
  }
  // With no free spot in the row, the racer comes back at the point itself even if something is
  // there.
  return at;
}

Bot* GameManager::SpawnBot(const PlayerInfo& _playerInfo, RespawnPoint& _respawnPoint) {
  Bot* bot =
      scene().Instantiate<Bot>(botPrefab, FreeSpotAt(_respawnPoint.transform()), _respawnPoint.transform().rotation());
  Player* character = bot->playerComponent.Get();
  character->m_CurrentPlayerInfo = _playerInfo;
  bot->currentControlPoint = _respawnPoint.GetRandomControlPoint();
  SetBotSpeed(*character);
  bots.emplace_back(bot);
  onCharacterSpawned.Invoke(*character);
  return bot;
}

// Where a character stands: its movement controller's position (the same object's transform).
static platform::Vec3 CharacterPosition(Player& p) {
  platform::CharacterMovementController* c = p.movementController.Get();
  return c ? c->transform().position() : p.transform().position();
}

static RespawnPoint* NearestRespawnPoint(Location& location, const platform::Vec3& position) {
  std::vector<RespawnPoint*> points;
  for (auto& r : location.m_ReSpawnPoints)
    if (RespawnPoint* p = r.Get()) points.push_back(p);
  return points.empty() ? nullptr : Utilities::GetNearestRespawnPoint(position, points);
}

void GameManager::RespawnMainPlayerOnNearestRespawnPoint() {
  Player* p = player.Get();
  if (!p) return;
  // Looked up while the old body still exists, since the search starts from its position. Without
  // a respawn point the old body stays in play.
  RespawnPoint* point = NearestRespawnPoint(*m_CurrentLocation, CharacterPosition(*p));
  if (!point) return;
  DestroyPlayer();
  SpawnPlayer(FreeSpotAt(point->transform()), point->transform().rotation());
  if (Player* fresh = player.Get()) {
    fresh->StartEndlessRunning();
    onCharacterRespawned.Invoke(*fresh);
  }
}

void GameManager::RespawnBot(Player* _bot) {
  if (!_bot) return;
  RespawnPoint* point = NearestRespawnPoint(*m_CurrentLocation, CharacterPosition(*_bot));
  if (!point) return;
  // The replacement comes first because it copies the old body's PlayerInfo. SpawnBot appends it
  // to the bot list, where the old entry remains; the walks over that list skip references whose
  // object is gone.
  Bot* fresh = SpawnBot(_bot->m_CurrentPlayerInfo, *point);
  fresh->StartGame();
  scene().Destroy(&_bot->gameObject());
  if (Player* character = fresh->playerComponent.Get()) onCharacterRespawned.Invoke(*character);
}

void GameManager::DestroyPlayer() {
  Player* p = player.Get();
  if (!p) return;
  if (Joystick* stick = m_Joystick.Get()) {
    stick->onPointerDown.RemoveAllListeners();
    stick->onPointerClick.RemoveAllListeners();
  }
  scene().Destroy(&p->gameObject());
}

// Takes the Ref by value, so the coroutine keeps its own copy across the waits, and looks it up
// again after each one because the character may have been removed meanwhile. PlayerFinished
// passes 2 seconds, so removal comes 2.5 seconds in.
platform::Routine GameManager::DelayedPlayerDestroy(Ref<Player> _player, float _delay) {
  bool wasPlayer = false;
  if (Player* p = _player.Get()) {
    p->aboutToDestroy = true;
    // Remembered now, since the last step needs it when the character no longer exists.
    wasPlayer = p->isPlayer;
  }
  if (platform::FollowCamera* follow = m_CameraController.Get()) {
    Player* p = _player.Get();
    // The camera is released only while it still follows this character, so another one's view is
    // left alone.
    if (p && follow->target.Get() == p->m_CameraTarget.Get()) follow->SetTarget(nullptr);
  }
  co_await platform::WaitForSeconds(0.5f);
  if (Player* p = _player.Get()) {
    if (p->isPlayer)
      if (auto* input = p->characterMobileJoystickInput.Get()) input->forceInput.y = 0.2f;
    if (p->isBot)
      if (Bot* b = p->bot.Get())
        if (auto* input = b->characterInput.Get()) input->forceToWalkForward = true;
  }
  co_await platform::WaitForSeconds(_delay);
  if (Player* p = _player.Get()) {
    if (p == player.Get()) {
      // The human goes through DestroyPlayer so that the stick's listeners are removed along with
      // the body.
      DestroyPlayer();
    } else {
      scene().Destroy(&p->gameObject());
    }
  }
  if (wasPlayer && m_IsPlayerFinished) FinalizeStage();
}

void GameManager::DestroyAllBots() {
  for (auto& ref : bots) {
    Bot* b = ref.Get();
    if (!b) continue;
    Player* character = b->playerComponent.Get();
    // A bot that has finished is left to its own DelayedPlayerDestroy, which removes it after its
    // run-out.
    if (character && character->aboutToDestroy) continue;
    scene().Destroy(&b->gameObject());
  }
  bots.clear();
}

// ---- finish and knockout ----

void GameManager::PlayerFinished(Player* _player) {
  if (!_player || _player->IsLeaving()) return;
  // Ids start at 1, so such a character has no roster entry: it is removed without taking a place.
  if (_player->m_CurrentPlayerInfo.m_Id <= 0) {
    scene().Destroy(&_player->gameObject());
    return;
  }
  AddFinishedPlayer(_player);
  onCharacterFinished.Invoke(*_player);
  if (_player->isPlayer) {
    m_IsPlayerFinished = true;
    // The human's finish ends the race even with places left, and FinishGame clears
    // m_IsGameStarted, so the check below cannot end it twice. If the eighth of 8 places goes to a
    // bot instead, that check ends the race and the human is entered ninth.
    if (m_IsGameStarted) FinishGame();
  }
  if (static_cast<int>(m_FinishedPlayers.size()) == CurrentGameStage().m_LeftPlayers && m_IsGameStarted) FinishGame();
  if (!_player->aboutToDestroy) StartRoutine(DelayedPlayerDestroy(Ref<Player>(_player), 2.0f));
}

void GameManager::PlayerKnockout(Player* _player) {
  if (!_player || _player->IsLeaving()) return;
  if (_player->m_CurrentPlayerInfo.m_Id <= 0) {
    scene().Destroy(&_player->gameObject());
    return;
  }
  // A knockout costs no place in the stage: the racer is noted once, however often it falls, and
  // comes back at a respawn point.
  AddKnockoutPlayer(_player);
  onPlayerKnockedOut.Invoke(_player->m_CurrentPlayerInfo);
  onCharacterKnockedOut.Invoke(*_player);
  if (_player == player.Get()) {
    RespawnMainPlayerOnNearestRespawnPoint();
    return;
  }
  if (_player->bot) {
    RespawnBot(_player);
    return;
  }
  scene().Destroy(&_player->gameObject());
}

void GameManager::FixedUpdate() { KnockoutPlayersOutOfBounds(); }

void GameManager::KnockoutPlayersOutOfBounds() {
  const Location* location = m_CurrentLocation.Get();
  if (!location) return;
  // Held as Refs because a listener or an earlier knockout in the loop below may remove a racer
  // still waiting its turn.
  std::vector<Ref<Player>> strays;
  auto check = [&](Player* p) {
    if (p && !p->IsLeaving() && !location->IsInBounds(CharacterPosition(*p))) strays.emplace_back(p);
  };
  check(player.Get());
  for (auto& ref : bots)
    if (Bot* b = ref.Get()) check(b->playerComponent.Get());
  // Knocked out after the walk: a respawn adds to the bot list.
  for (auto& ref : strays)
    if (Player* p = ref.Get()) {
      onPlayerOutOfBounds.Invoke(p->m_CurrentPlayerInfo);
      PlayerKnockout(p);
    }
}

void GameManager::AddFinishedPlayer(Player* _player) { AddFinishedPlayer(_player->m_CurrentPlayerInfo); }

void GameManager::AddFinishedPlayer(const PlayerInfo& _playerInfo) {
  // The first entry stands, so the list's order is the finishing order; FinalizeStage relies on
  // this when it adds the whole field.
  if (!_playerInfo.ContainsIn(m_FinishedPlayers)) m_FinishedPlayers.push_back(_playerInfo);
}

void GameManager::AddKnockoutPlayer(Player* _player) {
  if (!_player->m_CurrentPlayerInfo.ContainsIn(m_KnockoutPlayers))
    m_KnockoutPlayers.push_back(_player->m_CurrentPlayerInfo);
}

// ---- rewards ----

void GameManager::AddCoins(int _coins, bool _handleUi) {
  // Unlike AddTrophys, an amount of zero still saves and raises onCoinsChanged.
  m_CurrentCoins = platform::SaturatingAdd(m_CurrentCoins, _coins);
  Settings::SetInt(StoredKeys::kCoins, m_CurrentCoins);
  Settings::Save();
  onCoinsChanged.Invoke(m_CurrentCoins, _handleUi);
}

void GameManager::AddTrophys(int _trophys, bool _handleUi) {
  if (_trophys == 0) return;
  m_CurrentTrophys = platform::SaturatingAdd(m_CurrentTrophys, _trophys);
  Settings::SetInt(StoredKeys::kTrophys, m_CurrentTrophys);
  Settings::Save();
  onTrophysChanged.Invoke(m_CurrentTrophys, _handleUi);
}

// ---- countdown ----

void GameManager::BeginGameCountdown() {
  m_IsStageRunning = true;
  if (BeginGameCountDown* countdown = beginGameCountDown.Get()) countdown->Play();
  // Tested before the count goes up: a stored 0 sends true and is saved as 1. Each stage's
  // countdown counts, so the second stage of a first match already sends false.
  onCountdownStarted.Invoke(m_TotalGames <= 0);
  m_TotalGames = platform::SaturatingAdd(m_TotalGames, 1);
  Settings::SetInt(StoredKeys::kTotalGames, m_TotalGames);
  Settings::Save();
}

}  // namespace game
